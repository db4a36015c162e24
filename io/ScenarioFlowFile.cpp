#include "io/ScenarioFlowFile.h"

#include "core/FenlowDoc.h"
#include "core/Messages.h"
#include "io/ScenarioFile.h"
#include "io/TomlText.h"
#include "stream/FlowRegime.h"

#include <fmt/format.h>

#include <filesystem>

namespace qb {

bool IsInsideResults(const std::string& path) {
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    if (normal.empty() || normal.has_root_path() || !normal.has_filename()) return false;
    auto part = normal.begin();
    if (part == normal.end() || *part != "results") return false;
    return ++part != normal.end();
}

bool CheckGeneratedFlowFile(const ScenarioOutcome& outcome, const std::string& scenarioPath, const CFenlowDoc& doc,
                            bool flowFileOnCommandLine) {
    if (doc.m_FlowType != kGeneratedFlow || !outcome.namesFlow || flowFileOnCommandLine) return true;
    if (IsInsideResults(doc.m_FlowFileName)) return true;
    ShowError(fmt::format("{}:{}: environment.flow_file: generated flows are written to the flow file, and a "
                          "scenario may only name one inside results/ (\"{}\" is not); name it with --flow-file to "
                          "write it elsewhere",
                          scenarioPath, outcome.flowLine, TomlComment(doc.m_FlowFileName)),
              "Scenario Error");
    return false;
}

}  // namespace qb

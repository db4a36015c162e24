#include "io/InputFileAt.h"

#include "core/FenlowDoc.h"

#include <filesystem>
#include <system_error>

namespace qb {

namespace fs = std::filesystem;

namespace {

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error) && !error;
    // Not there (yet): compare the spelled-out paths.
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, error), error);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, error), error);
    return ca == cb;
}

}  // namespace

std::optional<std::string> InputFileAt(const CFenlowDoc& doc, const std::string& basinPath, const std::string& path) {
    if (!basinPath.empty() && SameFile(basinPath, path)) return basinPath;
    for (const std::string& input : doc.m_InputFilesRead)
        if (SameFile(input, path)) return input;
    // The flow file a run reads is an input too, read or not yet.
    if (doc.m_FlowType == 1 && !doc.m_FlowFileName.empty() && SameFile(doc.m_FlowFileName, path))
        return doc.m_FlowFileName;
    return std::nullopt;
}

}  // namespace qb

// Fuzzes a whole basin: one input holds a basin file and the tree kill,
// reach log, flow and initial forest files it names, which are opened,
// checked and run for a few years, with the forest model on or off. A run
// that writes NaN or infinity into a result file is a failure too.
//
// Input layout: an optional first line "run YEARS FOREST" (years 0..5,
// FOREST odd for the forest model, which runs at most 2 years and only on
// basins of at most 1000 m of reach, on banks 50 m wide; default 3 years,
// forest model off), then
// parts, each a line "== NAME" followed by the file's text. The first part
// is the basin; a part named *.flo is read as the flow file (flow type 1);
// parts named *.ini are initial forest files given to the sub-zones of every
// reach's banks in turn. Names are kept to letters, digits, ".", "-", "_".
#include "FuzzSupport.h"

#include "cli/BasinInventory.h"
#include "core/FenlowDoc.h"
#include "forest/RiparianForest.h"
#include "io/BasinFile.h"
#include "io/InputReadAhead.h"
#include "stream/FlowRegime.h"
#include "stream/Reach.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Part {
    std::string name;
    std::string text;
};

bool IsSpeciesFile(const std::string& name) {
    return name == "psme.ini" || name == "tshe.ini" || name == "thpl.ini" || name == "alru.ini";
}

std::string SafeName(const std::string& raw) {
    std::string name;
    for (const char c : raw)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') name += c;
    if (name.size() > 40) name.resize(40);
    if (name.empty() || name == "." || name == ".." || name == "results" || IsSpeciesFile(name)) return {};
    return name;
}

bool EndsWith(const std::string& text, const char* tail) {
    const std::string end(tail);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// True when `text` holds "nan" or "inf" (any case) as a word of its own, as
// printf renders a value that is not finite.
bool HoldsNonFinite(const std::string& text) {
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        std::string word = text.substr(i, 3);
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word != "nan" && word != "inf") continue;
        if ((i == 0 || !letter(text[i - 1])) && (i + 3 == text.size() || !letter(text[i + 3]))) return true;
    }
    return false;
}

void AbortOnNonFinite(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (HoldsNonFinite(text.str())) {
            std::fprintf(stderr, "a value that is not finite in %s\n", entry.path().c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qb::fuzz::EnterScratchDirectory();
    const std::string input(reinterpret_cast<const char*>(data), size);

    // Leftovers of the previous input: every file but the species files.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error))
        if (!IsSpeciesFile(entry.path().filename().string())) std::filesystem::remove_all(entry.path(), error);

    int years = 3;
    int forest = 0;
    std::size_t at = 0;
    if (input.rfind("run ", 0) == 0) {
        std::sscanf(input.c_str(), "run %d %d", &years, &forest);
        if (years < 0 || years > 5) years = 3;
        at = input.find('\n');
        at = at == std::string::npos ? input.size() : at + 1;
    }
    std::vector<Part> parts;
    while (at < input.size()) {
        const std::size_t start = input.compare(at, 3, "== ") == 0 ? at : std::string::npos;
        if (start == std::string::npos) {
            // Text before the first header is the basin.
            if (!parts.empty()) break;
            parts.push_back({"basin.bsn", {}});
        } else {
            const std::size_t end = input.find('\n', at);
            const std::string name = SafeName(input.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3));
            parts.push_back({name.empty() ? "part" + std::to_string(parts.size()) : name, {}});
            at = end == std::string::npos ? input.size() : end + 1;
        }
        const std::size_t next = input.find("\n== ", at);
        const std::size_t stop = next == std::string::npos ? input.size() : next + 1;
        parts.back().text = input.substr(at, stop - at);
        at = stop;
    }
    if (parts.empty()) return 0;
    std::vector<std::string> flowFiles, forestFiles;
    for (const Part& part : parts) {
        qb::fuzz::WriteInput(part.name.c_str(), reinterpret_cast<const std::uint8_t*>(part.text.data()),
                             part.text.size());
        if (EndsWith(part.name, ".flo")) flowFiles.push_back(part.name);
        if (EndsWith(part.name, ".ini")) forestFiles.push_back(part.name);
    }
    std::filesystem::create_directories("results/stream", error);
    std::filesystem::create_directories("results/forest", error);

    qb::CFenlowDoc doc;
    // Small limits keep every input fast; the limits' own handling is the same.
    doc.m_MaxInputTrees = 5000;
    doc.m_MaxInputLogs = 5000;
    doc.m_MaxLogsInPlay = 20000;
    if (!qb::OpenBasinFile(doc, parts.front().name)) return 0;
    doc.m_Years = years;
    doc.m_PrintInterval = 1;
    doc.m_UseForestModel = forest % 2 != 0 ? 1 : 0;
    // The forest model's cost grows with the plots along the reaches and the
    // years: a basin of more than a kilometre of reach runs without it, and
    // with it at most two years, to keep every input fast.
    double reachLength = 0.0;
    for (const auto& reach : doc.m_Reaches) reachLength += reach->m_Length;
    if (reachLength > 1000.0) doc.m_UseForestModel = 0;
    if (doc.m_UseForestModel == 1 && doc.m_Years > 2) doc.m_Years = 2;
    if (!flowFiles.empty()) {
        doc.m_FlowType = qb::kFileFlow;
        doc.m_FlowFileName = flowFiles.front();
    }
    std::size_t next = 0;
    int number = 0;
    for (auto& reach : doc.m_Reaches) {
        // A name that reads as "nan" or "inf" would look like a value in the results.
        ++number;
        if (HoldsNonFinite(reach->m_Name)) reach->m_Name = "R" + std::to_string(number);
        for (qb::RiparianForest* bank : {&reach->m_LeftForest, &reach->m_RightForest}) {
            for (auto& name : bank->m_InitialForestFiles)
                if (!forestFiles.empty()) name = forestFiles[next++ % forestFiles.size()];
            // Two rows of plots instead of three: the same steps at two thirds of the cost.
            bank->m_TotalWidth = 50.0f;
        }
    }
    // Checked as --check checks it: the inputs the run reads ahead, then the inventory.
    qb::ReadInputsAhead(doc);
    if (std::FILE* nowhere = std::fopen("/dev/null", "w")) {
        qb::cli::PrintInventory(nowhere, doc, {}, 0);
        std::fclose(nowhere);
    }
    doc.RunSingle(doc.m_Years);
    AbortOnNonFinite("results");
    return 0;
}

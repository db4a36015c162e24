// Reading the initial forest plot files, and gathering the files that the
// sub-zones of every simulated bank forest name, each once.

#include "forest/InitialForest.h"

#include "core/CLocaleScope.h"
#include "core/Messages.h"
#include "forest/ForestSetUp.h"
#include "forest/RiparianForest.h"
#include "forest/SimulatedForests.h"
#include "forest/Species.h"
#include "forest/SpeciesList.h"
#include "forest/Tree.h"
#include "io/FieldRanges.h"
#include "io/InputLimits.h"
#include "io/InputLines.h"
#include "stream/Reach.h"

#include <algorithm>
#include <cstdio>

namespace qb {

namespace {

// Bytes read per line, line end and terminator included.
constexpr int kLineBuffer = 100;

// Comment and section lines: they begin with a tab, a line end, a blank,
// ";" or "[".
bool IsSkipped(const char* line) {
    const char c = line[0];
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';' || c == '[';
}

// Reads the next line (or its next 99 characters) into `line`; false at the
// end of the file, where `line` keeps what it held.
bool ReadLine(char* line, std::FILE* file) { return std::fgets(line, kLineBuffer, file) != nullptr; }

}  // namespace

int ReadInitialForestFile(CFenlowDoc& doc, InitialForest& entry, std::size_t treesElsewhere) {
    InputFile file(entry.fileName);
    if (file.NotRegular()) {
        ShowError(file.OpenErrorText(), "File Error");
        return 0;
    }
    if (!file) {
        ShowFileError("Can't read tree.ini file.", entry.fileName);
        return 0;
    }
    CLocaleScope cLocale;

    // At the end of the file the buffer keeps the last line read.
    char line[kLineBuffer] = {};
    while (ReadLine(line, file.get()))
        if (!IsSkipped(line)) break;
    int count = 0;
    if (!ScanCountLine(line, count)) {
        ShowFileError("Buffer in loading forest initial plot file didn't meet correct count.", entry.fileName);
        return 0;
    }

    // Room for the trees the count line promises, up to the trees that may
    // still be read.
    const std::size_t held = InputTreeCount(doc) + treesElsewhere;
    const std::size_t allowed = held < doc.m_MaxInputTrees ? doc.m_MaxInputTrees - held : 0;
    if (count > 0) entry.trees.Reserve(static_cast<std::uint32_t>(std::min<std::size_t>(std::size_t(count), allowed)));

    int read = 0;
    for (int k = 1; k <= count; ++k) {
        // A missing line repeats the previous one (and so fails its number).
        ReadLine(line, file.get());
        long long number = 0;
        char acronym[kLineBuffer] = {};
        float dbh = 0.0f;
        float distToBank = 0.0f;
        float distDownStream = 0.0f;
        const int fields =
            std::sscanf(line, "%lli=%99[^ ,],%f,%f,%f", &number, acronym, &dbh, &distToBank, &distDownStream);
        if (fields != 5 || number != k) {
            ShowFileError("Trouble reading in trees in forest INI plot.", entry.fileName);
            break;
        }
        // Any loaded species may stand in an initial forest.
        Species* species = FindSpeciesByAcronym(doc.m_SpeciesList, acronym);
        if (species == nullptr) {
            ShowFileError("Trouble matching species in forest INI plot.", entry.fileName);
            break;
        }
        FieldChecks checks;
        checks.Check("DBH", dbh, limits::kDiameter)
            .Check("distance to bank", distToBank, limits::kDistance)
            .Check("distance downstream", distDownStream, limits::kDistance);
        if (!checks.Ok()) {
            ShowFileError("Trouble reading in trees in forest INI plot. " + checks.Problem(), entry.fileName);
            break;
        }
        if (InputTreeCount(doc) + treesElsewhere >= doc.m_MaxInputTrees) {
            ShowError(TooManyTreesText(doc, entry.fileName), "File Error");
            break;
        }
        auto* tree = new Tree;
        tree->m_DBH = dbh;
        tree->m_DistToBank = distToBank;
        tree->m_DistDownStream = distDownStream;
        tree->species = acronym;
        tree->m_pSpecies = species;
        tree->m_SpeciesNumber = species->SpeciesNumber;
        entry.trees.Add(tree);
        ++read;
    }
    return read;
}

int FindInitialForest(const CFenlowDoc& doc, const std::string& name) {
    for (std::size_t i = 0; i < doc.m_InitialForests.size(); ++i)
        if (doc.m_InitialForests[i].fileName == name) return static_cast<int>(i);
    return -1;
}

void CollectInitialForestFiles(CFenlowDoc& doc) {
    std::vector<std::string>& names = doc.m_InitialForestFileNames;
    ForEachSimulatedForest(doc, [&names](RiparianForest& forest) {
        for (int r = 0; r < forest.m_Rows && r < kSubZones; ++r) {
            const std::string& name = forest.m_InitialForestFiles[static_cast<std::size_t>(r)];
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    });
}

void LoadInitialForests(CFenlowDoc& doc) {
    const std::size_t files = doc.m_InitialForestFileNames.size();
    for (std::size_t i = files; i < doc.m_InitialForests.size(); ++i) {
        for (Tree* tree : doc.m_InitialForests[i].trees) delete tree;
        doc.m_InitialForests[i].trees.Clear();
    }
    doc.m_InitialForests.resize(files);
    for (std::size_t i = 0; i < files; ++i) {
        doc.m_InitialForests[i].fileName = doc.m_InitialForestFileNames[i];
        ReadInitialForestFile(doc, doc.m_InitialForests[i]);
    }
}

}  // namespace qb

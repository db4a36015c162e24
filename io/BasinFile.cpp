#include "io/BasinFile.h"

#include "core/CLocaleScope.h"
#include "core/FenlowDoc.h"
#include "core/Messages.h"
#include "core/ModelContext.h"
#include "io/FieldRanges.h"
#include "io/InputLines.h"
#include "io/InputLimits.h"
#include "io/ReachLogFile.h"
#include "io/TreeKillFile.h"
#include "stream/Reach.h"
#include "stream/Section.h"
#include "stream/SectionTree.h"

#include <fmt/format.h>

#include <cctype>

namespace qb {

namespace {

constexpr int kFieldSize = kMaxLinePiece + 1;

// Result codes of the section readers.
constexpr int kRead = 1;
constexpr int kInvalid = 0;
constexpr int kPrematureEnd = -1;

// What tells the sections apart in messages.
struct SectionKind {
    const char* header;
    const char* prematureEnd;
    const char* invalidEntry;  // formatted with the position read
};

const SectionKind kTreeFiles{"[treeFiles]", "Premature End of File reading file: [treeFiles] ",
                             "Invalid section description read TreeFile {}"};
const SectionKind kLogFiles{"[logFile]", "Premature End of File reading file: [logFile] ",
                            "Invalid section description read LogFiles {}"};
const SectionKind kSections{"[section]", "Premature End of File reading Section [section]: ",
                            "Invalid section description read section {}"};
const SectionKind kReaches{"[reaches]", "Premature End of File reading Section: [reaches]",
                           "Invalid section description reading reach {}"};

void FileError(const std::string& text) { ShowError(text, "File Error"); }

// Reads the count line; on failure shows the message and returns false.
bool ReadCount(std::FILE* file, const SectionKind& kind, int& count) {
    std::string line;
    if (!ReadDataLine(file, line)) line.clear();
    if (!ScanCountLine(line, count)) {
        FileError(std::string("Invalid Count reading Section: ") + kind.header + ", Line:  " + line);
        return false;
    }
    return true;
}

// Calls `entry` (line, position) for each of the counted entry lines; the
// entry returns the position it read, or a value other than the expected
// position when the line is invalid.
template <class Entry>
int ReadEntries(std::FILE* file, const SectionKind& kind, Entry entry) {
    int count = 0;
    if (!ReadCount(file, kind, count) || count < 0) return kInvalid;
    std::string line;
    for (int i = 1; i <= count; ++i) {
        if (!ReadDataLine(file, line)) {
            FileError(kind.prematureEnd);
            return kPrematureEnd;
        }
        const int result = entry(line, i);
        if (result != kRead) return result;
    }
    return kRead;
}

int ReadFileNames(std::FILE* file, const SectionKind& kind, std::vector<std::string>& names) {
    return ReadEntries(file, kind, [&](const std::string& line, int i) {
        long long position = 0;
        char name[kFieldSize] = {};
        if (std::sscanf(line.c_str(), "%lli=%254s", &position, name) != 2 || position != i) {
            FileError(fmt::format(fmt::runtime(kind.invalidEntry), position));
            return kInvalid;
        }
        names.emplace_back(name);
        return kRead;
    });
}

int ReadSections(std::FILE* file, CFenlowDoc& doc) {
    return ReadEntries(file, kSections, [&](const std::string& line, int i) {
        long long position = 0;
        long long id = 0;
        float r1 = 0, r2 = 0, r3 = 0;
        long long i2 = 0, i3 = 0, i1 = 0;
        long long downstream = 0;
        if (std::sscanf(line.c_str(), "%lli=%lli,%f,%f,%f,%lli,%lli,%lli,%lli", &position, &id, &r1, &r2, &r3, &i2,
                        &i3, &i1, &downstream) != 9 ||
            position != i) {
            FileError(fmt::format(fmt::runtime(kSections.invalidEntry), position));
            return kInvalid;
        }
        FieldChecks checks;
        checks.Check("section id", id, limits::kInt)
            .Check("reserved value 1", r1, limits::kFinite)
            .Check("reserved value 2", r2, limits::kFinite)
            .Check("reserved value 3", r3, limits::kFinite)
            .Check("reserved integer 2", i2, limits::kInt)
            .Check("reserved integer 3", i3, limits::kInt)
            .Check("reserved integer 1", i1, limits::kInt)
            .Check("downstream section id", downstream, limits::kInt);
        if (!checks.Ok()) {
            FileError(fmt::format(fmt::runtime(kSections.invalidEntry), position) + checks.Suffix());
            return kInvalid;
        }
        if (doc.m_SectionTree.Count() >= doc.m_MaxSections) {
            FileError(fmt::format("Too many sections in the basin file: more than {} (the limit of sections)",
                                  doc.m_MaxSections));
            return kInvalid;
        }
        auto section = std::make_unique<Section>();
        section->m_Id = static_cast<int>(id);
        section->m_ReservedReals = {r1, r2, r3};
        section->m_ReservedInts = {static_cast<int>(i1), static_cast<int>(i2), static_cast<int>(i3)};
        SectionNode* parent = doc.m_SectionTree.FindById(static_cast<int>(downstream));
        doc.m_SectionTree.Insert(parent, std::move(section));
        return kRead;
    });
}

int ReadReaches(std::FILE* file, CFenlowDoc& doc) {
    return ReadEntries(file, kReaches, [&](const std::string& line, int i) {
        long long position = 0;
        long long sectionId = 0;
        char name[kFieldSize] = {};
        float length = 0, width = 0, widthSd = 0;
        long long forestType = 0, elevation = 0, region = 0, treeFile = 0, logFile = 0;
        const int fields = std::sscanf(line.c_str(), "%lli=%lli,%254[^,],%f,%f,%f,%lli,%lli,%lli,%lli,%lli", &position,
                                       &sectionId, name, &length, &width, &widthSd, &forestType, &elevation,
                                       &region, &treeFile, &logFile);
        // A file number must name an entry already listed.
        const bool filesKnown = treeFile <= static_cast<long long>(doc.m_TreeFileNames.size()) &&
                                logFile <= static_cast<long long>(doc.m_LogFileNames.size());
        if (fields != 11 || position != i || !filesKnown) {
            FileError(fmt::format(fmt::runtime(kReaches.invalidEntry), position));
            return kInvalid;
        }
        FieldChecks checks;
        checks.Check("section id", sectionId, limits::kInt)
            .Check("length", length, limits::kReachLength)
            .Check("width", width, limits::kReachWidth)
            .Check("width SD", widthSd, limits::kReachWidth)
            .Check("forest type", forestType, limits::kInt)
            .Check("elevation", elevation, limits::kElevation)
            .Check("region", region, limits::kRegion)
            .Check("tree file", treeFile, limits::kInt)
            .Check("log file", logFile, limits::kInt);
        if (!checks.Ok()) {
            FileError(fmt::format(fmt::runtime(kReaches.invalidEntry), position) + checks.Suffix());
            return kInvalid;
        }
        if (doc.m_Reaches.size() >= doc.m_MaxReaches) {
            FileError(fmt::format("Too many reaches in the basin file: more than {} (the limit of reaches)",
                                  doc.m_MaxReaches));
            return kInvalid;
        }
        auto reach = std::make_unique<Reach>();
        reach->m_Length = length;
        reach->m_Width = width;
        reach->m_WidthSd = widthSd;
        reach->m_Elevation = static_cast<int>(elevation);
        reach->m_Name = name;
        reach->SetForestType(static_cast<int>(forestType));
        reach->m_TreeFileNumber = treeFile > 0 ? static_cast<int>(treeFile) : 0;
        reach->m_LogFileNumber = logFile > 0 ? static_cast<int>(logFile) : 0;
        BasinWide().GeographicRegion = static_cast<int>(region);

        SectionNode* node = doc.m_SectionTree.FindById(static_cast<int>(sectionId));
        if (node == nullptr) {
            ShowError(fmt::format("Unable to locate section in reach description... Section ID = {}", sectionId),
                      "Section Error");
            return kInvalid;
        }
        Reach& added = *reach;
        node->m_Section->m_Reaches.push_back(&added);
        doc.m_Reaches.push_back(std::move(reach));
        if (treeFile > 0) ReadTreeKillFile(doc, doc.m_TreeFileNames[static_cast<std::size_t>(treeFile - 1)], added);
        if (logFile > 0) ReadReachLogFile(doc, doc.m_LogFileNames[static_cast<std::size_t>(logFile - 1)], &added);
        return kRead;
    });
}

}  // namespace

bool OpenBasinFile(CFenlowDoc& doc, const std::string& path) {
    InputFile file(path);
    if (!file) {
        FileError(file.OpenErrorText());
        return false;
    }
    CLocaleScope cLocale;
    std::string line;
    while (ReadDataLine(file.get(), line)) {
        if (line[0] != '[') {
            FileError("OnOpenDoc::Unexpected leading character reading file: " + path);
            return false;
        }
        const char letter =
            line.size() > 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(line[1]))) : '\0';
        switch (letter) {
            case 'l': ReadFileNames(file.get(), kLogFiles, doc.m_LogFileNames); break;
            case 'r': ReadReaches(file.get(), doc); break;
            case 's': ReadSections(file.get(), doc); break;
            case 't': ReadFileNames(file.get(), kTreeFiles, doc.m_TreeFileNames); break;
            default: FileError("Invalid Section reading section:  " + line); break;
        }
    }
    return true;
}

}  // namespace qb

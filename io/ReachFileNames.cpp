/*
 * Gives reaches distinct file stems in two passes: the first collects the safe form of each name,
 * the second walks the reaches in basin order and adds a suffix where a stem is already taken. The
 * stem is stored in the reach, where NoteReachFileStems and ReachFileStem read it; both treat an
 * empty one as not assigned.
 */
#include "io/ReachFileNames.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "core/RunLog.h"
#include "io/SafeFileName.h"
#include "stream/Reach.h"

#include <fmt/format.h>

#include <set>
#include <vector>

namespace qb {

namespace {

std::string Folded(const std::string& name) {
    std::string folded = name;
    // Only the letters A to Z are folded, whatever the locale; other bytes must match exactly.
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

}  // namespace

void AssignReachFileStems(CFenlowDoc& doc) {
    // Every name a reach gives by itself: a suffixed stem never takes one, so
    // a later reach keeps its own name.
    std::vector<std::string> safeNames;
    std::set<std::string> ownNames;
    for (const auto& reach : doc.m_Reaches) {
        safeNames.push_back(SafeFileName(reach->m_Name));
        ownNames.insert(Folded(safeNames.back()));
    }

    std::set<std::string> taken;
    for (std::size_t i = 0; i < doc.m_Reaches.size(); ++i) {
        Reach* reach = doc.m_Reaches[i].get();
        const std::string& safe = safeNames[i];
        if (taken.insert(Folded(safe)).second) {
            reach->m_FileStem = safe;
            continue;
        }
        std::string stem;
        // With the safe names Oak, oak and oak_2, the second reach finds oak_2 in ownNames and
        // gets oak_3, so the third keeps oak_2.
        for (int suffix = 2;; ++suffix) {
            stem = fmt::format("{}_{}", safe, suffix);
            const std::string folded = Folded(stem);
            if (taken.count(folded) == 0 && ownNames.count(folded) == 0) break;
        }
        taken.insert(Folded(stem));
        reach->m_FileStem = stem;
    }
}

void NoteReachFileStems(const CFenlowDoc& doc) {
    int position = 0;
    for (const auto& reach : doc.m_Reaches) {
        ++position;
        if (reach->m_FileStem.empty() || reach->m_FileStem == SafeFileName(reach->m_Name)) continue;
        TheRunLog().AddLine(fmt::format("Reach {} (reach {} of the basin file) writes its result files as {}: "
                                        "an earlier reach already writes under that name",
                                        reach->m_Name, position, reach->m_FileStem));
    }
}

std::string ReachFileStem(const Reach& reach) {
    return reach.m_FileStem.empty() ? SafeFileName(reach.m_Name) : reach.m_FileStem;
}

}  // namespace qb

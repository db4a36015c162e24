// The report blocks of a bank forest's statistics, each opening the report
// file itself: block 1 replaces it, the others append to it.

#include "core/Messages.h"
#include "io/RunOutput.h"
#include "reports/DataObj.h"
#include "reports/ForestReportBlocks.h"

#include <string_view>

namespace qb {

namespace {

// Writes `text` to the file in `mode` ("wb" or "ab"); 0 after the warning
// when the file cannot be opened or written.
int WriteBlock(const std::string& path, const char* mode, const std::string& text) {
    const WriteMode how = std::string_view(mode) == "ab" ? WriteMode::Append : WriteMode::Replace;
    if (!WriteWholeFile(path, text, how)) {
        ShowWarning("DataObj: Couldn't open file " + path);
        return 0;
    }
    return 1;
}

}  // namespace

int DataObj::WriteSimulationSummary(const std::string& path, const Reach& reach) const {
    return WriteBlock(path, "wb", SimulationSummaryBlock(*this, reach));
}

int DataObj::WriteLongSummary(const std::string& path, const SpeciesLabels& species) const {
    return WriteBlock(path, "ab", LongSummaryBlock(*this, species));
}

int DataObj::WriteBasalAreaBySpecies(const std::string& path, const SpeciesLabels& species) const {
    return WriteBlock(path, "ab", BasalAreaBySpeciesBlock(*this, species));
}

int DataObj::WriteLiveSizeClasses(const std::string& path, const SpeciesLabels& species) const {
    return WriteBlock(path, "ab", SizeClassBlock(*this, SizeClassKind::Live, species));
}

int DataObj::WriteBasalAreaSizeClasses(const std::string& path, const SpeciesLabels& species) const {
    return WriteBlock(path, "ab", SizeClassBlock(*this, SizeClassKind::BasalArea, species));
}

int DataObj::WriteDeadSizeClasses(const std::string& path, const SpeciesLabels& species) const {
    return WriteBlock(path, "ab", SizeClassBlock(*this, SizeClassKind::Dead, species));
}

int DataObj::WriteMeanAnnualDbh(const std::string& path) const {
    return WriteBlock(path, "ab", MeanAnnualDbhBlock(*this));
}

int DataObj::WriteMortality(const std::string& path) const { return WriteBlock(path, "ab", MortalityBlock(*this)); }

}  // namespace qb

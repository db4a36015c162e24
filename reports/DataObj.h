#pragma once
// The statistics of one bank forest over the iterations of a run. At year 0
// and at every print year of every iteration it samples the forest: stand
// values (stems, basal area, leaf area, biomass of live trees >= 10 cm DBH)
// by zone and by species, tallies by 10 cm DBH class, and the mean DBH and
// mortality of living and dying trees by zone. At the end of the run it
// turns them into means and standard deviations across the iterations,
// which the forest summary report of the bank writes.

#include "reports/ForestReportSwitches.h"
#include "reports/PairTable.h"
#include "reports/SizeClasses.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qb {

class Reach;
class RiparianForest;

// What one iteration recorded in a forest's statistics, before it went to
// the running means: whether anything was recorded, and each table's
// totals (short and long summary, mean DBH, mortality, then the live, dead
// and basal-area size classes; empty for a table not kept).
struct ForestIterationValues {
    bool recorded = false;
    std::vector<std::vector<double>> totals;
};

// Pairs of a short or long summary group: stems/ha, basal area m2/ha, leaf
// area m2/m2, biomass t/ha.
inline constexpr int kStandQuantities = 4;
// Pairs of a mean-DBH zone: live all, conifer, deciduous; dead all, conifer, deciduous.
inline constexpr int kMeanDbhCategories = 6;
// Pairs of a mortality zone: all, conifer, deciduous.
inline constexpr int kMortalityCategories = 3;

// Column labels of the four species columns: the acronyms of the first four
// species of the document's list (a missing entry is labelled by its number).
using SpeciesLabels = std::array<std::string, kSpeciesColumns>;

class DataObj {
public:
    explicit DataObj(RiparianForest& forest);
    virtual ~DataObj();
    DataObj(const DataObj&) = delete;
    DataObj& operator=(const DataObj&) = delete;

    // --- a run ---
    // Takes the run's iterations, years and print interval, then PrepareTables.
    void SetUpRun(int iterations, int years, int printInterval);
    // Zones from the management mark (5 when managed), then every table
    // whose switch is on, zeroed, for the run's print rows.
    void PrepareTables();
    // Every collection whose switch is on, for print row `row` of `year`.
    void Record(int year, int row);
    void CollectShortSummary(int year, int row);
    void CollectLongSummary(int year, int row);
    void CollectSizeClasses(int year, int row);
    void CollectDbhAndMortality(int year, int row);
    // After each iteration: its totals go to the running means.
    void EndIteration();
    // The iteration recorded since the last EndIteration, and taking one
    // that another forest's statistics of the same layout recorded (a
    // worker's copy of this forest) as this forest's running iteration.
    ForestIterationValues IterationValues() const;
    void TakeIterationValues(const ForestIterationValues& values);
    // Means and SDs over the iterations (ends an iteration still open).
    void FinishStatistics();

    // --- the finished statistics ---
    int PrintRows() const { return m_PrintRows; }
    // The year of a print row: row x interval, the run's years in a last, shorter row.
    int YearOfRow(int row) const;
    std::string ZoneTitle(int zone) const;

    // --- the report blocks; each returns 1 when written, 0 when the file
    // could not be opened (after the warning) ---
    // Block 1, replacing the file: the settings of the run, reach and forest, and the short summary.
    int WriteSimulationSummary(const std::string& path, const Reach& reach) const;
    // Blocks 2 to 8, appended.
    int WriteLongSummary(const std::string& path, const SpeciesLabels& species) const;
    int WriteBasalAreaBySpecies(const std::string& path, const SpeciesLabels& species) const;
    int WriteLiveSizeClasses(const std::string& path, const SpeciesLabels& species) const;
    int WriteBasalAreaSizeClasses(const std::string& path, const SpeciesLabels& species) const;
    int WriteDeadSizeClasses(const std::string& path, const SpeciesLabels& species) const;
    int WriteMeanAnnualDbh(const std::string& path) const;
    int WriteMortality(const std::string& path) const;

    RiparianForest* m_Forest;                            // the forest sampled (not owned)
    std::unique_ptr<PairTable> m_ShortSummary;           // [row][zone][quantity]
    std::unique_ptr<PairTable> m_LongSummary;            // [row][species column][quantity]
    std::unique_ptr<SizeClassTable> m_LiveSizeClasses;   // trees/ha, all live trees, by DBH class
    std::unique_ptr<SizeClassTable> m_DeadSizeClasses;   // trees/ha that died in the print year, not cut
    std::unique_ptr<SizeClassTable> m_BasalAreaSizeClasses;  // m2/ha of all live trees, by DBH class
    std::unique_ptr<PairTable> m_MeanDbh;                // cm: [row][zone][category]
    std::unique_ptr<PairTable> m_Mortality;              // percent per year: [row][zone][category]
    std::int32_t m_NumQuantities = 2 * kStandQuantities;  // floats of a summary group: 4 pairs
    std::int32_t m_NumSpecies = kSpeciesColumns;         // species columns
    std::int32_t m_NumDbhClasses = kDbhClasses;          // DBH classes
    std::int32_t m_Managed = 0;                          // 1 when the forest has a management regime
    std::int32_t m_NumZones = 0;                         // zones Z of the tables
    ForestReportSwitches m_Reports;                      // tables kept and blocks written
    int m_Iterations = 1;                                // iterations of the run
    int m_Years = 0;                                     // years N of the run
    int m_PrintInterval = 10;                            // print interval of the run, years
    int m_PrintRows = 0;                                 // print rows P of the run

private:
    // m2: area of the forest's plots, plots per row x rows x 625 (0 without plots).
    double PlotArea() const;

    bool m_IterationOpen = false;  // values were recorded since the last EndIteration
};

}  // namespace qb

// Handing one iteration's recorded totals from a forest's statistics to
// another's: a worker runs the iteration on its own copy of the basin, and
// the run's statistics take it before their EndIteration.

#include "reports/DataObj.h"

namespace qb {

namespace {

// The tables in the order of ForestIterationValues::totals.
template <class Stats, class F>
void ForEachTable(Stats& stats, F f) {
    f(stats.m_ShortSummary.get());
    f(stats.m_LongSummary.get());
    f(stats.m_MeanDbh.get());
    f(stats.m_Mortality.get());
    f(stats.m_LiveSizeClasses.get());
    f(stats.m_DeadSizeClasses.get());
    f(stats.m_BasalAreaSizeClasses.get());
}

}  // namespace

ForestIterationValues DataObj::IterationValues() const {
    ForestIterationValues values;
    values.recorded = m_IterationOpen;
    ForEachTable(*this, [&values](const auto* table) {
        values.totals.push_back(table != nullptr ? table->IterationTotals() : std::vector<double>{});
    });
    return values;
}

void DataObj::TakeIterationValues(const ForestIterationValues& values) {
    m_IterationOpen = values.recorded;
    std::size_t k = 0;
    ForEachTable(*this, [&values, &k](auto* table) {
        if (table != nullptr && k < values.totals.size()) table->SetIterationTotals(values.totals[k]);
        ++k;
    });
}

}  // namespace qb

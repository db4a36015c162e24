#include "reports/RunResults.h"

#include "core/FenlowDoc.h"
#include "core/PrintRows.h"

namespace qb {

void CreateRunResultTables(CFenlowDoc& /*doc*/) {}
void CollectOutput(CFenlowDoc& /*doc*/, int /*year*/, int /*row*/) {}

void CreateMonteCarloTables(CFenlowDoc& doc) {
    doc.m_PrintRowCount = PrintRowCount(doc.m_Years, doc.m_PrintInterval);
}

void AccumulateIteration(CFenlowDoc& /*doc*/, int /*iteration*/) {}
void FinishMonteCarloTables(CFenlowDoc& /*doc*/, int /*iterations*/) {}

}  // namespace qb

/*
 * Builds the default variable list, whose order also decides the column order of the result
 * tables.
 */
#include "reports/ResultVariable.h"

namespace qb {

std::vector<ResultVariable> MakeResultVariables() {
    return {
        {0, "NuChLog", 1}, {1, "NuToLog", 1}, {2, "ChanVol", 1}, {3, "Tot_Vol", 1},
        {4, "DrChCnt", 0}, {5, "DrToCnt", 0}, {6, "DrChVol", 0}, {7, "DrToVol", 0},
    };
}

}  // namespace qb

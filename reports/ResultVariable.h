#pragma once
// One per-reach result variable sampled at every print row.

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

struct ResultVariable {
    std::int32_t m_Id;    // 0..7, selects how the value is computed
    std::string m_Name;   // column label
    std::uint8_t m_On;    // 1: collected
};

// The eight variables in their fixed order: counts and volumes on,
// change rates off.
std::vector<ResultVariable> MakeResultVariables();

}  // namespace qb

#pragma once
// A growable list of owned strings: the column labels of a TMatrix.

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

class LabelList {
public:
    void Append(const std::string& text) { m_Items.push_back(text); }
    // Replaces the string at `index` and returns 1; for an index at or past
    // the end, first pads with empty strings up to the index, then appends
    // the text and returns 0.
    int SetAt(std::uint32_t index, const std::string& text);
    // The string at `index`, or null when the index is not below the count.
    const std::string* Get(std::uint32_t index) const;
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_Items.size()); }

private:
    std::vector<std::string> m_Items;
};

}  // namespace qb

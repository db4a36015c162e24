/*
 * Keeps labels by position, so a write past the end fills the gap first and positions stay equal
 * to indexes.
 */
#include "reports/LabelList.h"

namespace qb {

int LabelList::SetAt(std::uint32_t index, const std::string& text) {
    if (index < Count()) {
        m_Items[index] = text;
        return 1;
    }
    while (Count() < index) m_Items.emplace_back();
    m_Items.push_back(text);
    return 0;
}

// The pointer refers into the vector, so a later append can leave it dangling.
const std::string* LabelList::Get(std::uint32_t index) const {
    return index < Count() ? &m_Items[index] : nullptr;
}

}  // namespace qb

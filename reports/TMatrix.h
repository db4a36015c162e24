#pragma once
// A bounds-checked table of 32-bit floats with a title and column labels.
// (Shape only for now; the checked access and writer come with the tables.)

#include <string>
#include <vector>

namespace qb {

class TMatrix {
public:
    TMatrix(int rows, int columns, std::string title)
        : m_Rows(rows), m_Columns(columns), m_Title(std::move(title)),
          m_Cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0f) {}

    int m_Rows;
    int m_Columns;
    std::string m_Title;
    std::vector<float> m_Cells;  // row-major
};

}  // namespace qb

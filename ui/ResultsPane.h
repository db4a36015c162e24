#pragma once
// The upper right pane until the results view takes its place: it keeps the
// tables it is handed and names them, with the same two operations the
// results view has (show a set of tables, drop every table).

#include <QLabel>

#include <vector>

namespace qb {
class TMatrix;
}

namespace qb::ui {

class CResultsPane : public QLabel {
    Q_OBJECT
public:
    explicit CResultsPane(QWidget* parent = nullptr);

    // Forgets the tables it had, takes these and repaints at once.
    void ShowTables(const std::vector<const qb::TMatrix*>& tables);
    // Forgets every table; nothing reads one after this.
    void DropTables();
    const std::vector<const qb::TMatrix*>& Tables() const { return m_Tables; }

private:
    std::vector<const qb::TMatrix*> m_Tables;
};

}  // namespace qb::ui

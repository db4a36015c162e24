#include "ui/ResultsPane.h"

#include "reports/TMatrix.h"

namespace qb::ui {

CResultsPane::CResultsPane(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("resultsPane"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    DropTables();
}

void CResultsPane::ShowTables(const std::vector<const qb::TMatrix*>& tables) {
    m_Tables = tables;
    QStringList names;
    for (const qb::TMatrix* table : m_Tables)
        names << QStringLiteral("%1 (%2 rows)").arg(QString::fromStdString(table->m_Title)).arg(table->RowCount());
    setText(names.isEmpty() ? QStringLiteral("No results") : QStringLiteral("Results:\n") + names.join(u'\n'));
    repaint();
}

void CResultsPane::DropTables() {
    m_Tables.clear();
    setText(QStringLiteral("No results"));
}

}  // namespace qb::ui

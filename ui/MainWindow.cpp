#include "ui/MainWindow.h"

#include <QLabel>
#include <QStatusBar>

namespace qb::ui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Quillbrook"));
    auto* placeholder = new QLabel(QStringLiteral("No basin open"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(900, 600);
}

}  // namespace qb::ui

#include "ui/framework/FrameworkMessage.h"

#include <QApplication>
#include <QMessageBox>

namespace qb::ui {

void ShowFrameworkMessage(QWidget* owner, const QString& text) {
    if (owner == nullptr) owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, kAppTitle, text, QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace qb::ui

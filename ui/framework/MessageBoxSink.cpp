#include "ui/framework/MessageBoxSink.h"

#include "ui/framework/FrameworkMessage.h"

#include <QApplication>
#include <QMessageBox>

namespace qb::ui {

void MessageBoxSink::Show(const Message& message) {
    const bool fileError = message.kind == MessageKind::FileError;
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) owner = QApplication::activeWindow();
    if (owner == nullptr) owner = m_MainWindow;
    if (fileError) owner = nullptr;
    const QString caption = message.caption.empty() ? kAppTitle : QString::fromStdString(message.caption);
    QMessageBox box(fileError ? QMessageBox::NoIcon : QMessageBox::Warning, caption,
                    QString::fromStdString(message.text), QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace qb::ui

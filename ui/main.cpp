// quillbrook: the desktop program. It reads no command line: it opens
// "quillbrook.bsn" from the working directory, or starts empty.

#include "ui/FileLocale.h"
#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbrook"));
    QApplication::setOrganizationName(QStringLiteral("Vellmark"));
    qb::ui::UseCLocaleForNumbers();
    qb::ui::MainWindow window;
    window.StartUp();
    window.show();
    return QApplication::exec();
}

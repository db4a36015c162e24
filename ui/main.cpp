#include "ui/FileLocale.h"
#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qb::ui::UseCLocaleForNumbers();
    qb::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}

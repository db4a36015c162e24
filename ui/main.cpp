#include "ui/MainWindow.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Qt sets the process locale from the environment; files are read and
    // written in the C locale whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    qb::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}

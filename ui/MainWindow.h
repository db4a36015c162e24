#pragma once
// The main window of the desktop program (an empty frame for now).

#include <QMainWindow>

namespace qb::ui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace qb::ui

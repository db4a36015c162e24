#pragma once
// The about box, and the application's icon.

#include <QDialog>
#include <QIcon>

namespace qb::ui {

// A log lying in a stream, drawn at 32 by 32.
QIcon AppIcon();

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);
};

}  // namespace qb::ui

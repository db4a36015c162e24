#pragma once
// The results print-interval dialog of Results > "Set Results...".

#include "ui/dialogs/BoundDialog.h"

namespace qb::ui {

class CResultsSetupDlg : public BoundDialog {
    Q_OBJECT
public:
    enum Id { kPrintInterval = 1034, kPrintIntervalSpin = 1006 };

    explicit CResultsSetupDlg(QWidget* parent = nullptr);

    int m_PrintInterval = 10;  // years
};

}  // namespace qb::ui

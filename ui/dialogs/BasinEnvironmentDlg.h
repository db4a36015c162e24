#pragma once
// The Basin Environment dialog: the wood-dynamics switches, the log size
// limits, the temperature growth index and the flow regime of the basin.
// The opener (ParameterDialogs.h) loads the members, runs the dialog and
// writes them back on OK.

#include "ui/dialogs/BoundDialog.h"

#include <string>

class QPushButton;
class QRadioButton;

namespace qb::ui {

class CBasinEnvironmentDlg : public BoundDialog {
    Q_OBJECT
public:
    enum Id {
        kBreakage = 1026,
        kDecomposition = 1027,
        kUseForestModel = 1023,
        kMovement = 1025,
        kRegion = 1024,
        kMinLogLength = 1020,
        kMinLogLengthSpin = 1118,
        kMinTopDiameter = 1019,
        kMinTopDiameterSpin = 1009,
        kTgiMean = 1021,
        kTgiMeanSpin = 1117,
        kTgiSd = 1028,
        kTgiSdSpin = 1116,
        kFlow = 1022,
        kFlowSpin = 1119,
        kMoversK = 1038,
        kMoversKSpin = 1006,
        kAutomaticFlow = 1033,
        kUserFlow = 1034,
        kConstantFlow = 1036,
        kSaveFileName = 1037,
        kLoadFileName = 1035,
        kTreeSpecies = 1062,
        kEnableSnags = 1059,
    };

    explicit CBasinEnvironmentDlg(QWidget* parent = nullptr);

    int m_BreakageOn = 1;
    int m_DecompositionOn = 1;
    int m_UseForestModel = 0;
    int m_MovementOn = 1;
    int m_GeographicRegion = 0;  // list index
    float m_MinLogLength = 1.0f;
    float m_MinTopDiameter = 10.0f;
    float m_TgiMean = 1100.0f;
    float m_TgiSd = 100.0f;
    float m_Flow = 10.0f;
    float m_MoversK = 0.1f;  // shown only: neither loaded nor stored
    int m_FlowType = 2;      // 0 automatic, 1 user defined, 2 constant
    std::string m_FlowFileName = "default.flo";

protected:
    void InitDialog() override;

private:
    void EnableGrowthIndex(bool on);
    void FlowTypeClicked(int type);
    void ChooseFlowFile(bool save);

    QRadioButton* m_FlowButtons[3];
    QPushButton* m_SaveFileName;
    QPushButton* m_LoadFileName;
};

}  // namespace qb::ui

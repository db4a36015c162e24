#pragma once
// The Reach Environment dialog: a reach's length, width, elevation, mover's
// K and log files, and for each bank its tree-fall criteria and total
// riparian width. The opener (ParameterDialogs.h) loads the members from the
// reach and writes them back on OK. Its initial-conditions buttons open the
// Initial Conditions dialog for one bank or both; what that dialog confirms
// is in the forests at once, whatever this dialog does afterwards.

#include "ui/dialogs/BoundDialog.h"

#include <string>

class QPushButton;
class QRadioButton;

namespace qb {
class Reach;
class RiparianForest;
}

namespace qb::ui {

class CReachEnvironmentDlg : public BoundDialog {
    Q_OBJECT
public:
    enum Id {
        kLeftRandomFallDistance = 1090,
        kLeftFallSd = 1089,
        kElevation = 1099,
        kLength = 1083,
        kWidth = 1085,
        kStreamOrder = 1084,
        kProvideInitialLogs = 1088,
        kSaveFinalLogs = 1087,
        kWidthSd = 1086,
        kMoversK = 1034,
        kRightFallSd = 1035,
        kRightRandomFallDistance = 1036,
        kBothWidth = 1038,
        kRightTotalWidth = 1037,
        kLeftTotalWidth = 1098,
        kLeftFallMean = 1039,
        kRightFallMean = 1040,
        kLeftRandom = 1055,
        kLeftDirectional = 1056,
        kLeftBoth = 1057,
        kRightRandom = 1058,
        kRightDirectional = 1137,
        kRightBoth = 1138,
        kSaveLogFile = 1093,
        kLoadLogFile = 1094,
        kLoadTreeSource = 1095,
        kBothSides = 1096,
        kLeftSideOnly = 1062,
        kRightSideOnly = 1060,
    };

    CReachEnvironmentDlg(Reach& reach, bool forestModelInUse, QWidget* parent = nullptr);

    // The members from the reach and its forests, and back, in the dialog's orders.
    void LoadFrom(const Reach& reach);
    void StoreInto(Reach& reach) const;

    float m_LeftRandomFallDistance = 0.0f;
    float m_LeftFallSd = 45.0f;
    int m_Elevation = 0;
    float m_Length = 500.0f;
    float m_Width = 0.0f;
    int m_StreamOrder = 3;  // shown only
    int m_ProvideInitialLogs = 0;
    int m_SaveFinalLogs = 0;
    float m_WidthSd = 0.0f;
    float m_MoversK = 0.1f;
    float m_RightFallSd = 45.0f;
    float m_RightRandomFallDistance = 0.0f;
    float m_BothWidth = 50.0f;  // shown only
    float m_RightTotalWidth = 50.0f;
    float m_LeftTotalWidth = 50.0f;
    float m_LeftFallMean = 180.0f;
    float m_RightFallMean = 180.0f;

    int m_LeftFallRegime = 0;  // 0 random, 1 directional, 2 both
    int m_RightFallRegime = 0;
    int m_ForestModelFlag = 0;
    std::string m_LoadLogFile = "logA_L.RLF";
    std::string m_SaveLogFile = "logA_S.RLF";
    std::string m_TreeSourceFile = "treekillA.TKF";  // kept by the dialog only

protected:
    void InitDialog() override;

private:
    struct FallControls {
        QRadioButton* buttons[3];  // random, directional, both
        int mean, sd, distance;    // field ids
        int meanLabel, sdLabel, distanceLabel;
    };
    void ShowFallRegime(const FallControls& side, int regime);
    void FallClicked(const FallControls& side, int* regime, int clicked);
    void EditInitialConditions(int which);  // 0 both sides, 1 left only, 2 right only
    void ChooseLogFile(bool save);
    void ChooseTreeSource();

    Reach& m_Reach;
    bool m_ForestModelInUse;
    FallControls m_LeftFall{};
    FallControls m_RightFall{};
    QPushButton* m_SaveLog;
    QPushButton* m_LoadLog;
    QPushButton* m_TreeSource;
    QPushButton* m_InitialButtons[3];  // both, left only, right only
};

}  // namespace qb::ui

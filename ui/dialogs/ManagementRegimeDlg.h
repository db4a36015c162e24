#pragma once
// The Riparian Forest Management Regime dialog: the clear-cut, thinning and
// planting settings of a bank forest's Riparian Management Area (RMA) and of
// the forest beyond it (the RIP zone). Opened from the Initial Conditions
// dialog, which loads it from the forest and writes it back on OK.

#include "ui/dialogs/BoundDialog.h"

#include <string>

namespace qb {
class RiparianForest;
}

namespace qb::ui {

class CManagementRegimeDlg : public BoundDialog {
    Q_OBJECT
public:
    enum Id {
        kRipCutBasalArea = 1047,
        kRipThinBasalArea = 1053,
        kRipSpeciesToPlant = 1051,
        kRipWidth = 1045,
        kRipCutInterval = 1046,
        kRipThinInterval = 1052,
        kRipCutLeaveTrees = 1048,
        kRipThinLeaveTrees = 1054,
        kRipPlantPerHa = 1050,
        kRmaCutBasalArea = 1037,
        kRmaThinBasalArea = 1043,
        kRmaLeaveDbh = 1039,
        kRmaCutLeaveTrees = 1038,
        kRmaThinLeaveTrees = 1044,
        kRmaPlantPerHa = 1040,
        kNoCutWidth = 1035,
        kRmaSpeciesToPlant = 1041,
        kRmaWidth = 1034,
        kRmaCutInterval = 1036,
        kRmaThinInterval = 1042,
        kRipLeaveDbh = 1049,
    };

    explicit CManagementRegimeDlg(QWidget* parent = nullptr);

    // The members from a forest, and back into one, in the dialog's order.
    void LoadFrom(const RiparianForest& forest);
    void StoreInto(RiparianForest& forest) const;

    float m_RipCutBasalArea = 0.0f;
    float m_RipThinBasalArea = 0.0f;
    std::string m_RipSpeciesToPlant = "PSME";  // shown only
    float m_RipWidth = 0.0f;
    int m_RipCutInterval = 0;
    int m_RipThinInterval = 0;
    int m_RipCutLeaveTrees = 0;
    int m_RipThinLeaveTrees = 0;
    int m_RipPlantPerHa = 0;
    float m_RmaCutBasalArea = 0.0f;
    float m_RmaThinBasalArea = 0.0f;
    float m_RmaLeaveDbh = 0.0f;
    int m_RmaCutLeaveTrees = 0;
    int m_RmaThinLeaveTrees = 0;
    int m_RmaPlantPerHa = 0;
    float m_NoCutWidth = 0.0f;
    std::string m_RmaSpeciesToPlant = "PSME";  // shown only
    float m_RmaWidth = 0.0f;
    int m_RmaCutInterval = 0;
    int m_RmaThinInterval = 0;
    float m_RipLeaveDbh = 0.0f;
};

}  // namespace qb::ui

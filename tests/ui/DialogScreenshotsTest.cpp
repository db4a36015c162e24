// Every parameter dialog shown on the example basin, as its opener loads it:
// each must fit a 1280 x 800 screen, and with QUILLBROOK_SCREENSHOTS set its
// picture is saved there (dialog-*.png) to look at beside its control table.

#include "BasinTestSupport.h"

#include "core/FenlowDoc.h"
#include "forest/Species.h"
#include "stream/Reach.h"
#include "ui/dialogs/BasinEnvironmentDlg.h"
#include "ui/dialogs/InitialConditionsDlg.h"
#include "ui/dialogs/ManagementRegimeDlg.h"
#include "ui/dialogs/ReachEnvironmentDlg.h"
#include "ui/dialogs/ResultsSetupDlg.h"
#include "ui/dialogs/SpeciesDlg.h"

#include <QLineEdit>
#include <QtTest/QtTest>

using namespace qb::ui;

namespace {

void Shoot(QDialog& dialog, const char* name) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.adjustSize();
    const QString folder = qEnvironmentVariable("QUILLBROOK_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/dialog-%1.png").arg(QLatin1String(name))));
    }
    const QSize size = dialog.size();
    QVERIFY2(size.width() <= 1280 && size.height() <= 800,
             qPrintable(QStringLiteral("%1 is %2 x %3").arg(name).arg(size.width()).arg(size.height())));
    // No field is cut: every edit is wide enough for its text.
    QStringList cut;
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->fontMetrics().horizontalAdvance(edit->text()) + 8 > edit->width())
            cut << edit->objectName() + " '" + edit->text() + "'";
    QVERIFY2(cut.isEmpty(), qPrintable(QLatin1String(name) + ": " + cut.join(", ")));
}

}  // namespace

class DialogScreenshotsTest : public QObject {
    Q_OBJECT
private slots:
    void everyDialog() {
        qb::test::ExampleDocument basin;
        QVERIFY(basin.Open());
        qb::CFenlowDoc& doc = *basin.doc;
        {
            CBasinEnvironmentDlg d;
            d.m_TgiMean = 1500;
            d.m_Flow = doc.m_Flow;
            Shoot(d, "basin-environment");
        }
        {
            std::vector<qb::Species*> species;
            for (const auto& s : doc.m_SpeciesList) species.push_back(s.get());
            CSpeciesDlg d(species, 1);
            Shoot(d, "species-parameters");
        }
        {
            CResultsSetupDlg d;
            d.m_PrintInterval = doc.m_PrintInterval;
            Shoot(d, "results-setup");
        }
        qb::Reach& reach = *doc.m_Reaches.front();
        reach.m_LeftForest.m_FallRegime = 2;
        reach.m_RightForest.m_FallRegime = 1;
        {
            CReachEnvironmentDlg d(reach, true);
            d.LoadFrom(reach);
            Shoot(d, "reach-environment");
        }
        {
            CInitialConditionsDlg d(reach.m_LeftForest, reach.m_RightForest, false, QStringLiteral("60"));
            d.LoadFrom(reach.m_LeftForest);
            d.m_StartForested[0] = 1;
            Shoot(d, "initial-conditions");
        }
        {
            CManagementRegimeDlg d;
            d.LoadFrom(reach.m_LeftForest);
            Shoot(d, "management-regime");
        }
    }
};

QTEST_MAIN(DialogScreenshotsTest)
#include "DialogScreenshotsTest.moc"

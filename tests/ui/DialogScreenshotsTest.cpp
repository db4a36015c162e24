// Every parameter dialog shown on the example basin, as its opener loads it:
// each must fit a 1280 x 800 screen with no value cut and show its texts as
// spelled, and with QUILLBROOK_SCREENSHOTS set its picture is saved there
// (dialog-*.png) to look at beside its control table.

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

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QtTest/QtTest>

using namespace qb::ui;

namespace {

// The texts a dialog shows: its title, labels, buttons and group boxes.
QSet<QString> Texts(QDialog& dialog) {
    // Being a set, it tells whether a text appears, not how often or where. Mnemonic marks are
    // kept, so a button is found as "&Apply" and not as "Apply".
    QSet<QString> texts{dialog.windowTitle()};
    // findChildren searches the whole tree below the dialog, so labels inside group boxes are
    // found too.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) texts << button->text();
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) texts << box->title();
    return texts;
}

// The spellings of the Part that a tidy-up could lose: double and trailing
// blanks, misspellings, mnemonics.
void ExpectTexts(QDialog& dialog, const QStringList& expected) {
    // The match is exact, which makes "Random Fall " and "Random Fall" two different texts that
    // must both be present. The quotes in the failure message make a missing trailing blank
    // visible.
    const QSet<QString> shown = Texts(dialog);
    for (const QString& text : expected) QVERIFY2(shown.contains(text), qPrintable("'" + text + "'"));
}

// Shows the dialog, saves its picture if asked, then measures it. The picture comes before the
// size checks so that a dialog that fails them can still be looked at. A failed check returns from
// this function only; the caller goes on, with the test marked as failed.
void Shoot(QDialog& dialog, const char* name) {
    // show() returns at once, whereas exec() would block here until someone closed the dialog.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Brings the dialog to the size its layout asks for before it is grabbed and measured.
    dialog.adjustSize();
    // The variable reads as empty when it is not set, and then no file is written.
    const QString folder = qEnvironmentVariable("QUILLBROOK_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // Creates missing parent folders too, and does nothing if the folder is already there.
        QDir().mkpath(folder);
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/dialog-%1.png").arg(QLatin1String(name))));
    }
    const QSize size = dialog.size();
    // The limits themselves still pass: a dialog of exactly 1280 x 800 fits.
    QVERIFY2(size.width() <= 1280 && size.height() <= 800,
             qPrintable(QStringLiteral("%1 is %2 x %3").arg(name).arg(size.width()).arg(size.height())));
    // No field is cut: every edit is wide enough for its text.
    QStringList cut;
    // An edit counts as cut when its text in its own font plus 8 pixels is wider than the edit, so
    // a text of 50 pixels needs at least 58. All cut fields are collected first, so that one
    // failure names each of them.
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->fontMetrics().horizontalAdvance(edit->text()) + 8 > edit->width())
            cut << edit->objectName() + " '" + edit->text() + "'";
    QVERIFY2(cut.isEmpty(), qPrintable(QLatin1String(name) + ": " + cut.join(", ")));
}

}  // namespace

// All dialogs share one test and one document. As a failed check inside the helpers does not stop
// the test function, one bad dialog does not keep the later ones from being shown.
class DialogScreenshotsTest : public QObject {
    Q_OBJECT
private slots:
    void everyDialog() {
        qb::test::ExampleDocument basin;
        // The dialogs below take values from the document, so nothing after this would mean much
        // if the basin did not open.
        QVERIFY(basin.Open());
        qb::CFenlowDoc& doc = *basin.doc;
        {
            // Each dialog lives in a block of its own and is destroyed before the next one is
            // built, so only one is on screen at a time.
            CBasinEnvironmentDlg d;
            d.m_TgiMean = 1500;
            // The members are filled before Shoot, since the fields are to be measured with the
            // basin's values in them.
            d.m_Flow = doc.m_Flow;
            Shoot(d, "basin-environment");
            ExpectTexts(d, {"Basin Environment", "General Specifications", "Primary Functions for  Wood Dynamics ",
                            "Temperature Growth Index", "Define Flow Regime", "Breakage", "Decomposition",
                            "Use Forest Model", "Movement", "Geographic Region", "Log's Minimum Length (m)",
                            "Log's Minimum Top Diameter (cm)", "Mean TGI", "TGI SD", "Mover's K ( BFW units)",
                            "Automatically Calculate Flow", "User Defined Flow", "Set Constant Flow",
                            "Save File Name...", "Load File Name...", "Forest Model Tree Species", "Enable Snags",
                            "OK", "Cancel"});
        }
        {
            // These pointers are borrowed: the document's list keeps owning the species, so it
            // must stay unchanged while the dialog exists.
            std::vector<qb::Species*> species;
            for (const auto& s : doc.m_SpeciesList) species.push_back(s.get());
            CSpeciesDlg d(species, 1);
            Shoot(d, "species-parameters");
            ExpectTexts(d, {"Species Parameters", "Species:", "Common Name:", "Parameters", "Aquatic Decay Rate",
                            "Log Break Factor A", "Log Break Factor B", "Terrestrial Decay Rate", "Degree-day Minimum",
                            "Degree-day Maximum", "Elevation Maximum (m)", "Elevation Minimum (m)", "G",
                            "Maximum Age ", "Maximum Diameter (cm)", "LSR", "Maximum Number of Saplings ",
                            "Sapling Lag Time (yr)", "Shade Tolerance Index", "&Apply"});
        }
        {
            CResultsSetupDlg d;
            d.m_PrintInterval = doc.m_PrintInterval;
            Shoot(d, "results-setup");
            // The title is compared as the dialog spells it, so correcting the spelling in one
            // place only makes this fail.
            ExpectTexts(d, {"Setup Resullts of Simuation", "Results Print Interval"});
        }
        // front() needs at least one reach, which the example basin supplies. The reference is
        // used by the remaining dialogs, so the changes below reach them as well; they are made to
        // the document in memory.
        qb::Reach& reach = *doc.m_Reaches.front();
        // The two banks get different values, so the dialog is shown with its left and right sides
        // set apart.
        reach.m_LeftForest.m_FallRegime = 2;
        reach.m_RightForest.m_FallRegime = 1;
        {
            CReachEnvironmentDlg d(reach, true);
            // The constructor receives the reach too, but the fields are loaded by this separate
            // call, which must come before the dialog is shown.
            d.LoadFrom(reach);
            Shoot(d, "reach-environment");
            ExpectTexts(d, {"Reach Environment", "Reach Definition", "Upstream Left Riparian Forest Tree Fall Criteria",
                            "Upstream Right Riparian Forest Tree Fall Criteria",
                            "Upstream Left Riparian Forest Initial Conditions",
                            "Upstream Right Riparian Forest Initial Conditions",
                            "Dist to Bank that Random Fall Starts (m)", "Fall SD", "Fall Mean", "Mean Elevation ( m )",
                            "Reach &Length ( m )", "Reach Width ( m )", "Stream Order",
                            "Provide Initial Log Conditions", "Save Final Log Conditions", "Reach Width SD ( m )",
                            "Mover's K (bfw units)", "Both Riparian Forest 's Total Width (m)",
                            "Total Riparian Forest Width", "Riparian Forest Total Width ( m )", "Random Fall ",
                            "Random Fall", "Directional Fall", "Both", "Save Log File...", "Load Log File... ",
                            "Load Tree Source File, Forest Model Not in Use... ",
                            "Same Forest Model Initial Conditions for Both Riparian Zones...",
                            "Set Forest Model Initial Conditions for Left Side Only...",
                            "Set Forest Model Initial Conditions for Right Side Only... "});
        }
        {
            CInitialConditionsDlg d(reach.m_LeftForest, reach.m_RightForest, false, QStringLiteral("60"));
            d.LoadFrom(reach.m_LeftForest);
            // Set after LoadFrom, so that loading cannot replace it, and before Shoot, so that the
            // picture shows it.
            d.m_StartForested[0] = 1;
            Shoot(d, "initial-conditions");
            ExpectTexts(d, {"Initial Conditions For the Riparian Forest Model ",
                            "Grow a Riparian Forest From 0 to 25 m from Stream Bank",
                            "Grow a Riparian Forest From 26 to 50 m from Stream Bank",
                            "Grow a Riparian Forest From 51 to 75 m from Stream Bank",
                            "Grow a Riparian Forest From 76 to 100 m from Stream Bank", "Start With a Forested Plot",
                            "Select Initial Forest Plot File...", "PMS", "Maximum Biomass t / ha", "Maximum Trees / ha",
                            "Site Class", "Define a Riparian Forest Management Regime...",
                            "Set Initial Forest Conditions for Each Riparian Sub-Zone"});
        }
        {
            CManagementRegimeDlg d;
            // Uses the left forest of the same reach, including the value changed above.
            d.LoadFrom(reach.m_LeftForest);
            Shoot(d, "management-regime");
            // Several entries differ only in their blanks, such as "Min  DBH of Leave Trees (cm)"
            // and "Min DBH of Leave Trees (cm)". Both spellings have to be on the dialog, so
            // making them alike breaks the test.
            ExpectTexts(d, {"Riparian Forest Management Regime", "Riparian Management Area (RMA)",
                            "Riparian Forest Outside of RMA", "Min Basal Area (m^2 / ha)  for Cut",
                            "Min Basal Area (m^2 / ha) for Thin", "Species to Plant ",
                            "Riparian Width (outside of RMA) (m)", "Years Between Cut", "Years Between Thinning",
                            "Min Num of  Leave Trees  for Cut / ha", "Min Num of  Leave Trees  for Thin / ha",
                            "Min Num to Plant / ha", "Min  DBH of Leave Trees (cm)",
                            "Min  Num of Leave Trees  for Cut / ha", "Min Num of Leave Trees for Thin / ha",
                            "No - Cut Width (m)", "Total RMA Width (m)", "Min DBH of Leave Trees (cm)"});
        }
    }
};

// The test needs the full QApplication this macro creates, because it opens real windows and waits
// for them to be exposed.
QTEST_MAIN(DialogScreenshotsTest)
#include "DialogScreenshotsTest.moc"

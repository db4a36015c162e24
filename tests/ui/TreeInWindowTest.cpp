// The basin tree in the main window: built after every open attempt, replaced
// by a second open, opening its dialogs from the window; Results > "Set
// Results..."; and dialog edits followed by a run from the Run menu giving
// the files that quillbrook-run gives with a scenario saved from them.

#include "DialogDriver.h"
#include "ModalAnswer.h"

#include "core/FenlowDoc.h"
#include "stream/Reach.h"
#include "ui/MainWindow.h"
#include "ui/dialogs/BasinEnvironmentDlg.h"
#include "ui/dialogs/InitialConditionsDlg.h"
#include "ui/dialogs/ManagementRegimeDlg.h"
#include "ui/dialogs/ReachEnvironmentDlg.h"
#include "ui/dialogs/ResultsSetupDlg.h"
#include "ui/dialogs/SimulationSetupDlg.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/CommandRouter.h"
#include "ui/framework/Document.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest/QtTest>

using namespace qb::ui;
using qb::test::Click;
using qb::test::ClickOk;
using qb::test::Type;
using qb::test::WhenModal;

namespace {

CFenlowTreeView* TreeOf(MainWindow& w) { return qobject_cast<CFenlowTreeView*>(w.TreePane()); }

QTreeWidgetItem* Find(CFenlowTreeView& tree, const QStringList& path) {
    QTreeWidgetItem* item = tree.topLevelItem(0);
    for (const QString& text : path) {
        tree.expandItem(item);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; item && i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == text) next = item->child(i);
        item = next;
    }
    return item;
}

void DoubleClick(CFenlowTreeView& tree, const QStringList& path) {
    QTreeWidgetItem* item = Find(tree, path);
    QVERIFY2(item, qPrintable(path.join(" > ")));
    tree.scrollToItem(item);
    const QPoint at = tree.visualItemRect(item).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
}

bool OnlyRootExpanded(CFenlowTreeView& tree) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->isExpanded() != ((*it)->parent() == nullptr)) return false;
    return true;
}

// Every result file (stream tables and forest reports) under `root`/results.
QMap<QString, QByteArray> ResultFiles(const QString& root) {
    QMap<QString, QByteArray> files;
    for (const char* folder : {"/results/stream", "/results/forest"}) {
        QDirIterator it(root + QLatin1String(folder), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) files.insert(QDir(root).relativeFilePath(path), file.readAll());
        }
    }
    return files;
}

}  // namespace

class TreeInWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Start-up builds the tree of the example basin; File New and runs leave
    // it; a second open replaces it (only the root expanded); a file that cannot be opened rebuilds it
    // over the basin still open, under its title.
    void theTreeFollowsEveryOpen() {
        ScratchBasin dir;
        MainWindow w(dir.SettingsFile());
        CFenlowTreeView* tree = TreeOf(w);
        QVERIFY(tree);
        QCOMPARE(tree->topLevelItemCount(), 0);
        w.StartUp();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("quillbrook.bsn"));
        QVERIFY(OnlyRootExpanded(*tree));
        QVERIFY(Find(*tree, {"Sections", "Section: 3", "Reaches", "Reach: SF-2", "Environment"}));
        // File New and a run leave the tree as it is (still all expanded).
        tree->expandAll();
        const QTreeWidgetItem* firstRoot = tree->topLevelItem(0);
        w.Commands().Run(cmd::FileNew);
        ModalAnswer<CSimulationSetupDlg> answer([](CSimulationSetupDlg& d) {
            d.Bindings().Edit(CSimulationSetupDlg::kYears)->setText(QStringLiteral("5"));
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        });
        w.Commands().Run(cmd::RunModel);
        QCOMPARE(answer.answered, 1);
        QCOMPARE(tree->topLevelItem(0), firstRoot);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) QVERIFY((*it)->isExpanded() || (*it)->childCount() == 0);

        qb::test::WriteFile("small.bsn", "[treeFiles]\ncount=0\n[logFile]\ncount=0\n[section]\ncount=1\n"
                                         "1=1,0,0,0,0,0,0,0\n[reaches]\ncount=1\n1=1,Spring,120,1.5,0,1,500,0,0,0\n");
        QVERIFY(w.OpenFile(dir.Path("small.bsn")));
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("small.bsn"));
        QVERIFY(OnlyRootExpanded(*tree));
        QVERIFY(Find(*tree, {"Sections", "Section: 1", "Reaches", "Reach: Spring"}));
        QVERIFY(!Find(*tree, {"Sections", "Section: 2"}));
        const int records = tree->RecordCount();

        MessageBoxWatcher boxes;
        tree->expandAll();
        QVERIFY(!w.OpenFile(dir.Path("missing.bsn")));
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("small.bsn"));
        QCOMPARE(tree->RecordCount(), records);
        QVERIFY(OnlyRootExpanded(*tree));
    }

    // The window's tree opens the dialogs on its document; Results > "Set
    // Results..." opens the print interval.
    void dialogsOpenFromTheWindow() {
        ScratchBasin dir;
        MainWindow w(dir.SettingsFile());
        w.StartUp();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        qb::CFenlowDoc& doc = w.Document().Model();
        auto done = WhenModal<CBasinEnvironmentDlg>([](CBasinEnvironmentDlg* d) {
            Click(d, CBasinEnvironmentDlg::kDecomposition);
            ClickOk(d);
        });
        DoubleClick(*TreeOf(w), {"Environment"});
        QVERIFY(*done);
        QCOMPARE(doc.m_DecompositionOn, 0);
        done = WhenModal<CResultsSetupDlg>([](CResultsSetupDlg* d) {
            Type(d, CResultsSetupDlg::kPrintInterval, "20");
            ClickOk(d);
        });
        QVERIFY(w.Commands().Action(cmd::ResultsSetResults)->isEnabled());
        w.Commands().Run(cmd::ResultsSetResults);
        QVERIFY(*done);
        QCOMPARE(doc.m_PrintInterval, 20);
    }

    // Mover's K, the flow and a management regime edited in the dialogs, then
    // the first run from the Run menu: the same stream tables and forest
    // reports as quillbrook-run, in a fresh process, with the scenario saved
    // from those settings.
    void dialogEditsRunAsTheRunnerRunsTheirScenario() {
        ScratchBasin dir;
        MainWindow w(dir.SettingsFile());
        w.StartUp();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        CFenlowTreeView& tree = *TreeOf(w);
        qb::CFenlowDoc& doc = w.Document().Model();

        // Basin Environment: the forest model on, a constant flow of 8.
        auto done = WhenModal<CBasinEnvironmentDlg>([](CBasinEnvironmentDlg* d) {
            Click(d, CBasinEnvironmentDlg::kUseForestModel);
            Type(d, CBasinEnvironmentDlg::kFlow, "8");
            ClickOk(d);
        });
        DoubleClick(tree, {"Environment"});
        QVERIFY(*done);
        // Reach Environment of Main-1: mover's K up five steps (0.10 to
        // 0.15), and a management regime on both banks.
        using R = CReachEnvironmentDlg;
        done = WhenModal<R>([](R* d) {
            for (int i = 0; i < 5; ++i) qb::test::StepSpin(d, 1006, +1);
            WhenModal<CInitialConditionsDlg>([](CInitialConditionsDlg* ic) {
                WhenModal<CManagementRegimeDlg>([](CManagementRegimeDlg* m) {
                    Type(m, CManagementRegimeDlg::kRmaWidth, "30");
                    Type(m, CManagementRegimeDlg::kNoCutWidth, "10");
                    Type(m, CManagementRegimeDlg::kRmaCutInterval, "12");
                    Type(m, CManagementRegimeDlg::kRmaThinInterval, "6");
                    Type(m, CManagementRegimeDlg::kRipCutInterval, "15");
                    ClickOk(m);
                });
                Click(ic, CInitialConditionsDlg::kManagementRegime);
                ClickOk(ic);
            });
            Click(d, R::kBothSides);
            ClickOk(d);
        });
        DoubleClick(tree, qb::test::TreeBench::ReachEnvironment("1", "Main-1"));
        QVERIFY(*done);
        const qb::Reach* main1 = nullptr;
        for (const auto& r : doc.m_Reaches)
            if (r->m_Name == "Main-1") main1 = r.get();
        QCOMPARE(main1->m_MoversK, 0.15f);
        QCOMPARE(main1->m_RightForest.m_RmaCutInterval, 12);
        QCOMPARE(doc.m_Flow, 8.0f);

        // Run > Model: a single run of 30 years.
        ModalAnswer<CSimulationSetupDlg> answer([](CSimulationSetupDlg& d) {
            d.Bindings().Edit(CSimulationSetupDlg::kYears)->setText(QStringLiteral("30"));
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        });
        w.Commands().Run(cmd::RunModel);
        QCOMPARE(answer.answered, 1);
        QVERIFY(w.SaveAs(dir.Path("edited.toml")));
        const QMap<QString, QByteArray> program = ResultFiles(dir.Path("."));
        QVERIFY(program.contains("results/forest/Main-1ForSumL.out"));
        QVERIFY(program.contains("results/stream/Main-1.out"));
        // The regime edited for both banks is the one the run used (the right
        // bank mirrors the left one, which alone is grown).
        for (const char* bank : {"results/forest/Main-1ForSumL.out"}) {
            const QByteArray report = program.value(QLatin1String(bank));
            QVERIFY2(report.contains("RMA Management Regime: 0 = none, 1 = cut, 2= cut and thin: 2"), bank);
            QVERIFY2(report.contains("Years between clearcut: 12"), bank);
        }
        const QByteArray scenario = dir.Bytes("edited.toml");
        QVERIFY(scenario.contains("movers_k = 0.15"));
        QVERIFY(scenario.contains("flow = 8"));

        ScratchBasin runnerDir;
        QVERIFY(QFile::copy(dir.Path("edited.toml"), runnerDir.Path("edited.toml")));
        QProcess runner;
        runner.setWorkingDirectory(runnerDir.Path("."));
        runner.start(QStringLiteral(QUILLBROOK_RUNNER), {"--scenario", "edited.toml", "--quiet"});
        QVERIFY(runner.waitForFinished(300000));
        QCOMPARE(runner.exitCode(), 0);
        const QMap<QString, QByteArray> cli = ResultFiles(runnerDir.Path("."));
        QCOMPARE(cli.keys(), program.keys());
        for (const QString& file : program.keys()) QVERIFY2(cli.value(file) == program.value(file), qPrintable(file));
    }
};

QTEST_MAIN(TreeInWindowTest)
#include "TreeInWindowTest.moc"

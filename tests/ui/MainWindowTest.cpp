// The desktop program's main window, driven offscreen.

#include "ui/FileLocale.h"
#include "ui/MainWindow.h"

#include <QtTest/QtTest>

#include <clocale>
#include <cstdio>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsTitle() {
        qb::ui::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillbrook"));
        const QPixmap shot = window.grab();
        QVERIFY(!shot.isNull());
        const QString out = qEnvironmentVariable("QUILLBROOK_SCREENSHOTS");
        if (!out.isEmpty()) QVERIFY(shot.save(out + QStringLiteral("/main-window.png")));
    }

    void numbersUseTheCLocaleAfterStartUp() {
        qb::ui::UseCLocaleForNumbers();
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", 1.5);
        QCOMPARE(QString::fromLatin1(text), QStringLiteral("1.50"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

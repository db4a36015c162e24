// The model's three kinds of message as message boxes.

#include "MessageBoxWatcher.h"
#include "core/Messages.h"
#include "ui/framework/MessageBoxSink.h"

#include <QtTest/QtTest>

class MessageBoxSinkTest : public QObject {
    Q_OBJECT
private slots:
    // Shows one message of each kind through a sink owned by the window, then checks what the
    // watcher recorded, in the order the boxes opened.
    void eachKindHasItsIconAndOwner() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        qb::ui::MessageBoxSink sink(&window);
        // Has to exist before the first Show: its timer closes each box from inside that box's own
        // event loop.
        MessageBoxWatcher boxes;
        sink.Show({qb::MessageKind::Error, "bad value", "Section Error"});
        sink.Show({qb::MessageKind::Warning, "odd value", "Warning"});
        sink.Show({qb::MessageKind::FileError, "cannot read in x.tkf", "File Error"});
        // A failed QCOMPARE returns from the test, so a missing box stops here before the indexing
        // below reads past the end.
        QCOMPARE(boxes.shown.size(), std::size_t(3));
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("Section Error"));
        QCOMPARE(boxes.shown[0].icon, QMessageBox::Warning);  // the exclamation icon
        QCOMPARE(boxes.shown[0].owner, &window);
        QCOMPARE(boxes.shown[1].icon, QMessageBox::Warning);
        QCOMPARE(boxes.shown[1].owner, &window);
        QCOMPARE(boxes.shown[2].text, QStringLiteral("cannot read in x.tkf"));
        QCOMPARE(boxes.shown[2].icon, QMessageBox::NoIcon);
        // A file error's box has no parent, although the sink was given the window.
        QCOMPARE(boxes.shown[2].owner, nullptr);
    }
};

// Supplies a main with a QApplication, which the widgets need.
QTEST_MAIN(MessageBoxSinkTest)
#include "MessageBoxSinkTest.moc"

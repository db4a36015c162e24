// The dialog layer: a dialog declared as a table of bindings, driven with
// real widgets and synthetic key and mouse events.

#include "MessageBoxWatcher.h"
#include "ui/dialogs/BoundDialog.h"
#include "ui/dialogs/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest/QtTest>

#include <clocale>
#include <string>

using namespace qb::ui;

namespace {

// One row of every kind, in a fixed exchange order.
class TableDialog : public BoundDialog {
public:
    // The table holds the addresses of this object's members, so each value is read and written in
    // place. A test may set a member after construction and still see it in the control, as long
    // as it does so before showing the dialog.
    TableDialog() {
        // Ids 10 to 17 name the rows, 21 to 23 their up-downs, and each radio button has an id of
        // its own. Spin() takes the row's id, not the up-down's: Spin(12) is the one declared with
        // id 22.
        m_Bindings.SetTable(this, {
            {.kind = Kind::StaticText, .id = 10, .label = "Common Name:", .value = &name},
            {.kind = Kind::IntEdit, .id = 11, .label = "&Count", .value = &count, .range = {0, 500},
             .spin = {.id = 21, .lo = 0, .hi = 500}},
            {.kind = Kind::FloatEdit, .id = 12, .label = "&Flow", .value = &flow, .range = {0.1, 100},
             .digitsOnly = true, .spin = {.id = 22, .lo = 1, .hi = 1000, .scale = 10, .format = "%3.1f"}},
            {.kind = Kind::FloatEdit, .id = 13, .label = "&Rate", .value = &rate, .range = {0, 1},
             .spin = {.id = 23, .lo = 0, .hi = 10000, .scale = 10000, .format = "%3.4f"}, .disabled = true},
            {.kind = Kind::Check, .id = 14, .label = "&Breakage", .value = &breakage},
            {.kind = Kind::Radio, .id = 15, .value = &flowType, .items = {"Auto", "User", "Constant"},
             .itemIds = {1033, 1034, 1036}},
            {.kind = Kind::ComboIndex, .id = 16, .label = "Region", .value = &region, .items = {"North", "Coast"}},
            {.kind = Kind::TextEdit, .id = 17, .label = "&Name", .value = &text, .maxLength = 8},
        });
        // Rows start three grid rows apart, so id 17 begins at row 21 and the button box at row 30
        // stays below them all.
        auto* grid = new QGridLayout(this);
        for (int id = 10; id <= 17; ++id) m_Bindings.AddRow(grid, (id - 10) * 3, id);
        grid->addWidget(ButtonBox(), 30, 0, 1, 3);
    }
    QLineEdit* Edit(int id) { return m_Bindings.Edit(id); }

    // These starting values lie inside their rows' ranges, so an untouched dialog passes the
    // checks on OK. The tests compare against them to tell whether anything was written.
    std::string name = "Douglas-fir";
    int count = 150;
    float flow = 10.0f;
    float rate = 0.0279f;
    int breakage = 1;
    int flowType = 2;
    int region = 1;
    std::string text = "abc";
};

// Returns the outcome instead of checking it, because QVERIFY returns from the function it stands
// in. Callers wrap the call in QVERIFY so that their own test stops when the window never shows.
bool Opened(QWidget& w) {
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

}  // namespace

// Tests that need a dialog build their own, so edits and member values do not carry over from one
// test to the next.
class DialogBindingsTest : public QObject {
    Q_OBJECT
private slots:
    void conversions() {
        // Positions are value x scale truncated with a float product.
        QCOMPARE(SpinPosition(0.29f, 100), 29);
        // 0.29 has no exact binary form. The double product falls just short of 29 and truncates
        // to 28, while the float product rounds to exactly 29 before it is truncated.
        QCOMPARE(static_cast<int>(0.29 * 100), 28);  // the double product would give this
        QCOMPARE(SpinPosition(10.0f, 10), 100);
        QCOMPARE(SpinPosition(0.0279f, 10000), 279);
        // The shortest text that reads back to the same float.
        for (float v : {0.1f, 0.29f, 1100.0f, 3.4028235e38f, 1e-7f, 0.0279f, 12345.678f}) {
            // The values include 3.4028235e38, the largest finite float, where a text rounded
            // upwards would no longer read back as a float at all.
            float back = 0;
            QVERIFY(ParseFloat(ShortestFloatText(v), back));
            QCOMPARE(back, v);
        }
        // Reading back correctly is not enough to prove a text the shortest, since 0.100000001
        // gives the same float as 0.1. This pins the short form.
        QCOMPARE(ShortestFloatText(0.1f), QStringLiteral("0.1"));
        QCOMPARE(FormatReal("%3.1f", 10.1f), QStringLiteral("10.1"));
        QCOMPARE(FormatReal("%3.4f", 0.5), QStringLiteral("0.5000"));

        struct Case {
            const char* text;
            bool isInt;
            bool isFloat;
        };
        // The rows sit on the borders between the two parsers: 99999999999 is too big for a 32-bit
        // int but fits a float, 1e39 is beyond the float range, and nan and inf are refused
        // although the C library's strtof accepts them.
        const Case cases[] = {
            {"12", true, true},   {" 12 ", true, true}, {"+7", true, true},      {"-3", true, true},
            {"12a", false, false}, {"", false, false},  {"1.5", false, true},    {"1e3", false, true},
            {"nan", false, false}, {"inf", false, false}, {"99999999999", false, true}, {"1e39", false, false},
            {"1,5", false, false}, {"++1", false, false},
        };
        for (const Case& c : cases) {
            int i = 0;
            float f = 0;
            // Only the return value is compared here, and the text is passed as the message so
            // that a failure names its row.
            QVERIFY2(ParseInt(QString::fromLatin1(c.text), i) == c.isInt, c.text);
            QVERIFY2(ParseFloat(QString::fromLatin1(c.text), f) == c.isFloat, c.text);
        }
    }

    void loadShowsMembersAndAnUntouchedDialogWritesThemBack() {
        TableDialog dlg;
        dlg.flow = 0.29f;
        dlg.rate = 0.0279f;
        QVERIFY(Opened(dlg));
        QCOMPARE(dlg.Edit(11)->text(), QStringLiteral("150"));
        QCOMPARE(dlg.Edit(12)->text(), QStringLiteral("0.29"));
        QCOMPARE(qobject_cast<QLabel*>(dlg.Bindings().Control(10))->text(), QStringLiteral("Douglas-fir"));
        QVERIFY(qobject_cast<QRadioButton*>(dlg.Bindings().Control(1036))->isChecked());
        QCOMPARE(qobject_cast<QComboBox*>(dlg.Bindings().Control(16))->currentIndex(), 1);
        // Position 2 stands for 0.2, yet the edit above still reads 0.29. Loading must therefore
        // place the up-down without letting it rewrite the text, or the value would lose digits on
        // OK.
        QCOMPARE(dlg.Bindings().Spin(12)->Position(), 2);  // 0.29 x 10 truncated
        QCOMPARE(dlg.Bindings().Spin(13)->Position(), 279);
        // Change every member behind the controls' backs: OK writes the
        // controls' values, the disabled one included, bit for bit.
        dlg.flow = 5;
        // Each new value differs from the loaded one, so a field that OK failed to write back
        // would show up in the comparisons below.
        dlg.rate = 0.5f;
        dlg.count = 0;
        dlg.name.assign(1, 'x');  // not = "x", on which GCC 12 warns falsely (-Wrestrict)
        dlg.flowType = 0;
        dlg.region = 0;
        dlg.breakage = 0;
        dlg.text.clear();
        QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.flow, 0.29f);
        QCOMPARE(dlg.rate, 0.0279f);
        QCOMPARE(dlg.count, 150);
        // The static text is exchanged like the edits: its member too gets back what the label
        // shows.
        QCOMPARE(dlg.name, std::string("Douglas-fir"));
        QCOMPARE(dlg.flowType, 2);
        QCOMPARE(dlg.region, 1);
        QCOMPARE(dlg.breakage, 1);
        QCOMPARE(dlg.text, std::string("abc"));
    }

    void theFirstFailingFieldKeepsTheDialogOpenAndNothingIsWritten() {
        struct Case {
            int id;
            const char* text;
            const char* message;
        };
        // Each number that parses but is refused lies just or clearly outside its row's range,
        // such as 501 against 0 to 500. 1.5 is a valid float but fails in an integer field, and
        // gets the message without a range.
        const Case cases[] = {
            {11, "12a", "Please enter an integer."},
            {11, "501", "Please enter an integer between 0 and 500."},
            {11, "1.5", "Please enter an integer."},
            {12, "0.05", "Please enter a number between 0.1 and 100."},
            {12, "x", "Please enter a number."},
            {13, "2", "Please enter a number between 0 and 1."},  // disabled fields are checked too
        };
        for (const Case& c : cases) {
            TableDialog dlg;
            QVERIFY(Opened(dlg));
            dlg.Edit(c.id)->setText(QString::fromLatin1(c.text));
            dlg.Edit(17)->setText(QStringLiteral("changed"));  // a later, valid field
            // When row 12 or 13 fails, the valid change is in row 11, which comes earlier in the
            // table. Its member must still be 150 afterwards, so every field has to be checked
            // before the first one is written.
            dlg.Edit(11 == c.id ? 12 : 11)->setText(QStringLiteral("1"));  // another valid one
            // The watcher has to exist before the click, because the message comes up while the
            // click is being handled.
            MessageBoxWatcher boxes;
            QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
            QCOMPARE(boxes.shown.size(), std::size_t(1));
            QCOMPARE(boxes.shown[0].text, QString::fromLatin1(c.message));
            QCOMPARE(boxes.shown[0].caption, QStringLiteral("Quillbrook"));
            QCOMPARE(boxes.shown[0].icon, QMessageBox::Warning);
            QCOMPARE(boxes.shown[0].owner, &dlg);
            QVERIFY(dlg.isVisible());
            // Rejected is also the result a QDialog starts with, so this shows that OK has not
            // accepted the dialog.
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            // A disabled field is checked but cannot take the focus.
            if (dlg.Edit(c.id)->isEnabled()) QCOMPARE(dlg.focusWidget(), dlg.Edit(c.id));
            // The refused text is kept and selected whole, so typing replaces it. This holds for
            // the disabled field as well.
            QCOMPARE(dlg.Edit(c.id)->selectedText(), QString::fromLatin1(c.text));
            QCOMPARE(dlg.count, 150);
            QCOMPARE(dlg.flow, 10.0f);
            QCOMPARE(dlg.text, std::string("abc"));
        }
    }

    void upDownsStepTheirEdit() {
        TableDialog dlg;
        QVERIFY(Opened(dlg));
        // Integer display: the up-down sets the edit itself, and a number
        // typed into the edit is where it steps from.
        QLineEdit* count = dlg.Edit(11);
        QTest::mouseClick(dlg.Bindings().Spin(11)->UpButton(), Qt::LeftButton);
        QCOMPARE(count->text(), QStringLiteral("151"));
        // With the old text selected, the typed digits replace it. The first Up then goes from 499
        // to 500 and the second stays there.
        count->selectAll();
        QTest::keyClicks(count, "499");
        QTest::keyClick(count, Qt::Key_Up);
        QTest::keyClick(count, Qt::Key_Up);  // clamped at the top of the range
        QCOMPARE(count->text(), QStringLiteral("500"));

        // A real up-down writes position / scale in its format on each step
        // but the end-of-scroll notification.
        UpDown* flowSpin = dlg.Bindings().Spin(12);
        QLineEdit* flow = dlg.Edit(12);
        QCOMPARE(flow->text(), QStringLiteral("10"));
        // Flow 10 is position 100 at scale 10. One step up gives 101, and 101 / 10 in the format
        // %3.1f reads 10.1.
        QTest::mouseClick(flowSpin->UpButton(), Qt::LeftButton);
        QCOMPARE(flow->text(), QStringLiteral("10.1"));
        flow->setText(QStringLiteral("typed"));
        // The second argument marks the end of scrolling. An ordinary step would overwrite the
        // word in the edit, so its survival shows that the notification was ignored.
        emit flowSpin->scrolled(flowSpin->Position(), true);
        QCOMPARE(flow->text(), QStringLiteral("typed"));
        // From position 2 the first click goes to 1 and the second is stopped by the lower limit,
        // which is 1 / 10 = 0.1 in the edit.
        flowSpin->SetPosition(2);
        QTest::mouseClick(flowSpin->DownButton(), Qt::LeftButton);
        QTest::mouseClick(flowSpin->DownButton(), Qt::LeftButton);
        QCOMPARE(flowSpin->Position(), 1);  // never below 0.1
        QCOMPARE(flow->text(), QStringLiteral("0.1"));
        // Both fields now stand exactly on a limit of their range, 0.1 and 500, so OK must count
        // the limits as valid.
        QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
        QCOMPARE(dlg.flow, 0.1f);
        QCOMPARE(dlg.count, 500);
    }

    void typingIsFreeButDigitsOnlyRefusesNonDigits() {
        TableDialog dlg;
        QVERIFY(Opened(dlg));
        QLineEdit* flow = dlg.Edit(12);
        flow->clear();
        // The letter, the point and the minus sign are dropped one by one as they are typed,
        // leaving 1, 2 and 5.
        QTest::keyClicks(flow, "1a2.5-");
        QCOMPARE(flow->text(), QStringLiteral("125"));
        // Set text is not limited; an edit without the mark takes anything,
        // out of range too (no clamping: the range message comes on OK).
        flow->setText(QStringLiteral("12.5"));
        QTest::keyClick(flow, Qt::Key_End);
        QTest::keyClick(flow, Qt::Key_5);
        QCOMPARE(flow->text(), QStringLiteral("12.55"));
        QLineEdit* count = dlg.Edit(11);
        count->clear();
        QTest::keyClicks(count, "-9999x");
        QCOMPARE(count->text(), QStringLiteral("-9999x"));
    }

    void aMnemonicMovesTheFocusToItsControl() {
        TableDialog dlg;
        QVERIFY(Opened(dlg));
        // Shortcuts reach only the active window, so the key must not be sent before the window
        // system has activated the dialog.
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QTest::keyClick(&dlg, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), dlg.Edit(12));
        // The focus is known to be on row 12 by now, so this second move cannot pass by chance.
        QTest::keyClick(&dlg, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), dlg.Edit(11));
    }

    void aDecimalCommaLocaleChangesNoText() {
        // A null locale name only queries. The answer is copied because a later setlocale call may
        // overwrite the buffer it points to.
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        bool comma = false;
        // Systems spell locale names differently, so the first one that is installed and really
        // uses a comma is taken.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name) != nullptr && *std::localeconv()->decimal_point == ',') {
                comma = true;
                break;
            }
        if (!comma) {
            // Needed even when no comma was found, since a locale of the list may have been set
            // and then turned down.
            std::setlocale(LC_NUMERIC, previous.c_str());
            QSKIP("no decimal-comma locale on this machine");
        }
        float value = 0;
        const bool dot = ParseFloat(QStringLiteral("0.5"), value);
        const bool commaRead = ParseFloat(QStringLiteral("0,5"), value);
        const QString formatted = FormatReal("%3.1f", 10.1f);
        const QString shortest = ShortestFloatText(0.29f);
        TableDialog dlg;
        dlg.flow = 2.5f;
        QVERIFY(Opened(dlg));
        const QString shown = dlg.Edit(12)->text();
        QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
        std::setlocale(LC_NUMERIC, previous.c_str());
        // These results are compared after the old locale is back, because a failing check leaves
        // the function at once.
        QVERIFY(dot);
        QVERIFY(!commaRead);
        QCOMPARE(formatted, QStringLiteral("10.1"));
        QCOMPARE(shortest, QStringLiteral("0.29"));
        QCOMPARE(shown, QStringLiteral("2.5"));
        QCOMPARE(dlg.flow, 2.5f);
    }

    void applyWritesAndStaysOpen() {
        // The button is added by a member initialiser, which runs after the TableDialog
        // constructor, when the table and the layout are already in place.
        struct ApplyDialog : TableDialog {
            int applied = 0;
            QPushButton* apply = AddApplyButton();
            void Apply() override { ++applied; }
        } dlg;
        QVERIFY(Opened(dlg));
        dlg.Edit(11)->setText(QStringLiteral("42"));
        QTest::mouseClick(dlg.apply, Qt::LeftButton);
        QCOMPARE(dlg.count, 42);
        QCOMPARE(dlg.applied, 1);
        QVERIFY(dlg.isVisible());
        // -1 is below the range of 0 to 500, so Apply must show a message, leave the member at 42
        // and not call the override again.
        dlg.Edit(11)->setText(QStringLiteral("-1"));
        MessageBoxWatcher boxes;
        QTest::mouseClick(dlg.apply, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(dlg.count, 42);
        QCOMPARE(dlg.applied, 1);
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the private slots in order.
// The moc output is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(DialogBindingsTest)
#include "DialogBindingsTest.moc"

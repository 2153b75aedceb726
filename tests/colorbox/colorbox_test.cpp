// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "codepage/codepage.h"
#include "platform/application/application.h"
#include "platform/colorbox/colorbox.h"
#include "platform/colorbox/colorentry.h"

// Drives a colour box with simulated keys, clicks, wheel turns, input method commits and pixel
// checks, and compares its selection, change events and type-ahead text with expected values. Data
// tables feed most of the tests. The tests that show a window build a fresh one, so selection,
// clock and event count start anew each time. User actions mostly come as small scripts that a
// shared player turns into Qt events, with time moved on by hand instead of waited for. TColor is
// declared as a metatype here because the data tables carry it as a column type.
Q_DECLARE_METATYPE(TColor)

namespace {

// A window holding a colour box and a text field, with the box's clock in the test's hand and
// its change events counted. With `focusFieldOnChange` the change handler gives the field the
// focus, as the program's handler does.
struct Window {
    // Box and field go through the layout and so become children of `widget`, which deletes them;
    // the raw pointers own nothing. Both lambdas capture `this`, so the Window has to stay where
    // it was built for as long as the box lives.
    explicit Window(bool focusFieldOnChange = false) {
        auto* layout = new QVBoxLayout(&widget);
        box = new TColorBox;
        field = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(field);
        box->SetTickSource([this] { return now; });
        // The event is counted and its sender stored before the focus moves, so both are already
        // recorded when the focus change makes the box react.
        QObject::connect(box, &TColorBox::OnChange, box, [this, focusFieldOnChange](QObject* s) {
            ++changes;
            sender = s;
            if (focusFieldOnChange) {
                field->setFocus();
            }
        });
    }

    // A failed QVERIFY returns from this helper alone: the focus is then not set, and the calling
    // test runs on with the failure recorded.
    void Show() {
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        box->setFocus();
    }

    // A widget counts as visible only while its ancestors are too, so this turns false as soon as
    // the popup around the view is hidden, even though the view object lives on.
    bool ListOpen() const { return box->view()->isVisible(); }

    QWidget widget;
    TColorBox* box = nullptr;
    QLineEdit* field = nullptr;
    // Milliseconds. The box reads this instead of a real clock, so time stands still unless a test
    // adds to it, and the difference between 499 and 500 ms can be tested exactly.
    std::int64_t now = 1'000'000;
    int changes = 0;
    // Stays null until the first change event.
    QObject* sender = nullptr;
};

// The match is exact and case-sensitive and gives the first hit, or -1 when no entry has the
// label. Callers use the result as an index unchecked, so pass labels that exist.
int IndexOfLabel(const TColorBox& box, const QString& label) {
    return box.findText(label);
}

// A name missing from this table gives Key_unknown, so a misspelled script step sends a
// meaningless key instead of stopping the test.
Qt::Key NamedKey(const QString& name) {
    if (name == "<Up>")
        return Qt::Key_Up;
    if (name == "<Down>")
        return Qt::Key_Down;
    if (name == "<Home>")
        return Qt::Key_Home;
    if (name == "<End>")
        return Qt::Key_End;
    if (name == "<PgUp>")
        return Qt::Key_PageUp;
    if (name == "<PgDn>")
        return Qt::Key_PageDown;
    if (name == "<BS>")
        return Qt::Key_Backspace;
    if (name == "<Tab>")
        return Qt::Key_Tab;
    if (name == "<Esc>")
        return Qt::Key_Escape;
    if (name == "<Enter>")
        return Qt::Key_Return;
    return Qt::Key_unknown;
}

// The list has to be open. The entry is scrolled into view first because visualRect gives viewport
// coordinates, which lie outside the clickable area for an entry that is scrolled away. The
// pointer move must not count as a choice: "open click:Red" expects one change in all.
void ClickEntry(TColorBox& box, int row) {
    QAbstractItemView* view = box.view();
    const QModelIndex entry = box.model()->index(row, 0);
    view->scrollTo(entry);
    const QPoint point = view->visualRect(entry).center();
    QTest::mouseMove(view->viewport(), point);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
}

// The angle is in eighths of a degree, so 120 is one 15-degree notch, and a negative value turns
// the wheel down. sendEvent delivers at once, so the effect can be checked as soon as this
// returns.
void Wheel(QWidget* widget, int angle) {
    const QPointF point = QRectF(widget->rect()).center();
    QWheelEvent event(point, widget->mapToGlobal(point), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Plays a script of blank-separated steps: a character is typed (Hangul as a key that types
// it), <Name> presses a named key, +N lets N milliseconds pass, "open" opens the list (later
// keys go to it), click:Label clicks an entry of the open list, "wheel" turns the mouse wheel
// one step down over the box.
void Play(Window& window, const QString& script) {
    QWidget* target = window.box;
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        if (step == "open") {
            window.box->showPopup();
            // The target stays the list's view for the rest of the script, even after a step has
            // closed the list.
            target = window.box->view();
        } else if (step.startsWith(u'+')) {
            // "+499" becomes 499 and is added to the clock. Nothing waits, and the box notices the
            // time at its next key.
            window.now += step.mid(1).toLongLong();
        } else if (step.startsWith("click:")) {
            ClickEntry(*window.box, IndexOfLabel(*window.box, step.mid(6)));
        } else if (step == "wheel") {
            Wheel(window.box, -120);
        } else if (step.startsWith(u'<')) {
            QTest::keyClick(target, NamedKey(step));
        } else if (step.size() == 1 && step.at(0).unicode() < 0x80) {
            QTest::keyClick(target, step.at(0).toLatin1());
        } else {
            // Hangul has no key code of its own, so the character travels as the event's text,
            // with an unknown key.
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, step, Qt::NoModifier);
        }
    }
}

// Labels and type-ahead text are kept as code page bytes, so expectations are encoded the same
// way. Text the code page cannot hold makes value() throw.
std::string Cp949(const char* utf8) {
    return codepage::EncodeUtf8(utf8).value();
}

// A TColor keeps red in its lowest byte, while a QRgb keeps blue there: 0x0080FF, labelled
// "255,128,0" in these tests, has to become qRgb(255, 128, 0) before it can be compared with a
// pixel.
QRgb Rgb(TColor color) {
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

// Paints one entry through the list's delegate, without opening the list. Magenta goes down first
// so that a pixel the delegate leaves unpainted differs from the palette background the test
// expects there.
QImage RenderEntry(TColorBox& box, int row, bool selected) {
    QImage image(120, 16, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QStyleOptionViewItem option;
    // initFrom also fills in the rectangle and state of the view, so both have to be set after it
    // or they would be overwritten.
    option.initFrom(box.view());
    option.rect = image.rect();
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    QPainter painter(&image);
    box.view()->itemDelegate()->paint(&painter, option, box.model()->index(row, 0));
    return image;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name without that ending, which then runs once for each row.
class ColorBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void selectedBeforeAndAfterFilling_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<TColor>("written");
        QTest::addColumn<TColor>("afterFilling");
        QTest::addColumn<int>("indexAfterFilling");
        // Here `written` is not written at all; it holds the default the box must report by
        // itself.
        QTest::newRow("nothing written: black") << false << clBlack << clBlack << 0;
        QTest::newRow("a standard colour") << true << clRed << clRed << 9;
        // Before filling, the box reports the colour just as it was written. Filling then finds no
        // entry for it, and the selection falls to the no-entry value with index -1.
        QTest::newRow("a colour no entry holds")
            << true << TColor{0x0080FF} << clNoEntrySelected << -1;
        QTest::newRow("the no-entry value") << true << clNoEntrySelected << clNoEntrySelected << -1;
    }
    // Checks the selection on both sides of the filling that showing the window brings about. The
    // first Selected() runs on an empty list, so it can only give back the written or default
    // colour; the second must agree with the 16 entries. Filling is the program's doing and raises
    // no change event.
    void selectedBeforeAndAfterFilling() {
        QFETCH(bool, write);
        QFETCH(TColor, written);
        QFETCH(TColor, afterFilling);
        QFETCH(int, indexAfterFilling);
        Window window;
        QVERIFY(!window.box->Colors().Filled());
        QCOMPARE(window.box->count(), 0);
        if (write) {
            window.box->SetSelected(written);
        }
        QCOMPARE(window.box->Selected(), written);

        window.Show();

        QVERIFY(window.box->HandleAllocated());
        QCOMPARE(window.box->count(), 16);
        QCOMPARE(window.box->Selected(), afterFilling);
        QCOMPARE(window.box->currentIndex(), indexAfterFilling);
        QCOMPARE(window.changes, 0);
    }

    void handleNeededFillsOnceWithoutShowing() {
        Window window;
        window.box->SetSelected(clBlue);
        window.box->HandleNeeded();
        QVERIFY(window.box->Colors().Filled());
        QCOMPARE(window.box->currentIndex(), 12);
        QCOMPARE(window.box->currentText(), QString("Blue"));

        // The extra entry makes a second filling visible: if showing the window filled the list
        // anew, the count would not stay at 17 with Blue still selected.
        window.box->AddColor("255,128,0", 0x0080FF);
        window.Show();
        QCOMPARE(window.box->count(), 17);  // not filled again
        QCOMPARE(window.box->Selected(), clBlue);
    }

    // The colours live twice, in the ColorList with code page labels and in the combo box as text
    // plus a colour role. Each pair must match index by index, because a row number is used for
    // both.
    void itemsMirrorTheList() {
        Window window;
        window.Show();
        window.box->AddColor(Cp949("한글"), 0x123456);
        const ColorList& colors = window.box->Colors();
        QCOMPARE(window.box->count(), colors.Count());
        for (int i = 0; i < colors.Count(); ++i) {
            QCOMPARE(
                window.box->itemText(i),
                QString::fromStdU16String(codepage::Decode(colors.Entries()[i].label).value()));
            // The delegate and the list must agree on the colour of a row, so the item's copy is
            // checked as well as its text.
            QCOMPARE(window.box->itemData(i, kColorRole).toInt(), colors.Entries()[i].color);
        }
        QCOMPARE(window.box->itemText(16), QString("한글"));
    }

    void changesByTheProgramRaiseNoEvent_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<TColor>("selected");
        QTest::addColumn<int>("index");
        QTest::newRow("select a standard colour") << "select" << clRed << 9;
        QTest::newRow("select a colour no entry holds")
            << "select absent" << clNoEntrySelected << -1;
        // Appending on its own leaves Black selected at index 0.
        QTest::newRow("append") << "append" << clBlack << 0;
        // After the append the box has 17 entries, so "select" picks the new colour at index 16
        // instead of red.
        QTest::newRow("append, then select it") << "append select" << TColor{0x0080FF} << 16;
        // The appended colour is the very one asked for a step earlier, yet it must not become
        // selected when it arrives: the index stays -1.
        QTest::newRow("append while nothing is selected")
            << "select absent append" << clNoEntrySelected << -1;
    }
    // The action is a list of words run in order. "select" depends on what came before: clRed with
    // the 16 standard entries, the added colour once there are more. "absent" asks for 0x0080FF at
    // any time. None of this comes from the user, so the event count has to stay 0.
    void changesByTheProgramRaiseNoEvent() {
        QFETCH(QString, action);
        QFETCH(TColor, selected);
        QFETCH(int, index);
        Window window;
        window.Show();
        for (const QString& step : action.split(u' ')) {
            if (step == "select") {
                window.box->SetSelected(window.box->count() > 16 ? 0x0080FF : clRed);
            } else if (step == "absent") {
                window.box->SetSelected(0x0080FF);
            } else if (step == "append") {
                window.box->AddColor("255,128,0", 0x0080FF);
            }
        }
        QCOMPARE(window.box->Selected(), selected);
        QCOMPARE(window.box->currentIndex(), index);
        QCOMPARE(window.changes, 0);
    }

    // A plain QComboBox makes the first item put into an empty box current. Here the index must
    // stay -1, and the colour remembered for the later filling must stay black.
    void appendingBeforeFillingSelectsNothing() {
        Window window;
        window.box->AddColor("1,2,3", 0x030201);
        QCOMPARE(window.box->count(), 1);
        QCOMPARE(window.box->currentIndex(), -1);
        QCOMPARE(window.box->Selected(), clBlack);
    }

    void appendingToAFullListFailsAndKeepsTheEntries_data() {
        QTest::addColumn<TColor>("selectedBefore");
        QTest::newRow("black selected") << clBlack;
        // No entry holds this colour, so the index before the failed append is -1 and must still
        // be -1 after it.
        QTest::newRow("nothing selected") << TColor{0x0080FF};
    }
    // The capacity is cut to 16 only after the box was filled with 16 entries, so the next append
    // is the first to fail. List, combo box and selection must all look as they did before the
    // call, since a half-done append would leave the two copies out of step.
    void appendingToAFullListFailsAndKeepsTheEntries() {
        QFETCH(TColor, selectedBefore);
        Window window;
        window.Show();
        window.box->SetSelected(selectedBefore);
        const int indexBefore = window.box->currentIndex();
        window.box->SetCapacity(16);
        try {
            window.box->AddColor("255,128,0", 0x0080FF);
            // Reached only when AddColor returns normally; an exception skips it.
            QFAIL("AddColor did not fail");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString(error.what()), QString("Unable to insert a line"));
        }
        QCOMPARE(window.box->Colors().Count(), 16);
        QCOMPARE(window.box->count(), 16);
        QCOMPARE(window.box->currentIndex(), indexBefore);
        QCOMPARE(window.box->Selected(), window.box->Colors().Selected());
        QCOMPARE(window.changes, 0);
    }

    // Each row starts on the filled box with "Black" selected and the focus in the box.
    void userActions_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<bool>("listOpen");

        QTest::newRow("arrow down") << "<Down>" << 1 << "Maroon" << QByteArray() << false;
        QTest::newRow("arrow down twice")
            << "<Down> <Down>" << 2 << "Green" << QByteArray() << false;
        QTest::newRow("arrow up at the top") << "<Up>" << 0 << "Black" << QByteArray() << false;
        QTest::newRow("end") << "<End>" << 1 << "White" << QByteArray() << false;
        // End goes from Black to White and counts once. Down on the last entry changes nothing and
        // raises nothing.
        QTest::newRow("down at the end") << "<End> <Down>" << 1 << "White" << QByteArray() << false;
        QTest::newRow("home on the first") << "<Home>" << 0 << "Black" << QByteArray() << false;
        QTest::newRow("page down") << "<PgDn>" << 1 << "Gray" << QByteArray() << false;
        QTest::newRow("page up") << "<End> <PgUp>" << 2 << "Silver" << QByteArray() << false;
        QTest::newRow("wheel") << "wheel" << 1 << "Maroon" << QByteArray() << false;

        QTest::newRow("r") << "r" << 1 << "Red" << QByteArray("r") << false;
        QTest::newRow("capital R") << "R" << 1 << "Red" << QByteArray("R") << false;
        // A character that matches no label is not kept, so the prefix stays empty.
        QTest::newRow("h finds nothing") << "h" << 0 << "Black" << QByteArray() << false;
        // "b" finds Black, which is selected already, so there is no event. "br" finds nothing, so
        // the r is dropped and the prefix stays "b". The r must not start a search of its own
        // either, which would select Red.
        QTest::newRow("b r: own search only") << "b r" << 0 << "Black" << QByteArray("b") << false;
        QTest::newRow("first letter of the selected")
            << "b" << 0 << "Black" << QByteArray("b") << false;
        // "b" and "bl" both find Black, the first match and already selected. Only "blu" moves the
        // selection, hence one change for three keys.
        QTest::newRow("b l u") << "b l u" << 1 << "Blue" << QByteArray("blu") << false;
        // Both labels start with g; the earlier entry wins.
        QTest::newRow("g is Green, not Gray") << "g" << 1 << "Green" << QByteArray("g") << false;
        // "g" selects Green, "gr" still fits it, and "gra" moves on to Gray: two changes for three
        // keys.
        QTest::newRow("g r a") << "g r a" << 2 << "Gray" << QByteArray("gra") << false;
        // The pause is measured from the previous key, not from the first one: 998 ms pass in all,
        // yet neither gap reaches 500.
        QTest::newRow("499 ms keeps the prefix")
            << "b +499 l +499 u" << 1 << "Blue" << QByteArray("blu") << false;
        // The limit itself resets: after exactly 500 ms the l starts a new prefix and finds Lime,
        // not Black through "bl".
        QTest::newRow("500 ms resets the prefix")
            << "b +500 l" << 1 << "Lime" << QByteArray("l") << false;
        QTest::newRow("reset, then nothing found")
            << "b l +500 u" << 0 << "Black" << QByteArray() << false;
        // Down moves to Maroon and counts once. The l then extends the kept "b" to "bl" and goes
        // back to Black, the second change.
        QTest::newRow("arrows leave the prefix")
            << "b <Down> l" << 2 << "Black" << QByteArray("bl") << false;

        // Backspace raises a change event even with nothing to delete and the selection unmoved.
        QTest::newRow("backspace on empty") << "<BS>" << 1 << "Black" << QByteArray() << false;
        // Blue was the first change, the backspace the second. The shortened "bl" is not searched
        // again, or the selection would fall back to Black.
        QTest::newRow("backspace shortens")
            << "b l u <BS>" << 2 << "Blue" << QByteArray("bl") << false;
        QTest::newRow("backspace, then search")
            << "b l u <BS> a" << 3 << "Black" << QByteArray("bla") << false;
        // The pause clears "bl" before the backspace acts. Otherwise a "b" would be left, and it
        // would still be there after the u that finds nothing.
        QTest::newRow("backspace after a pause")
            << "b l +500 <BS> u" << 1 << "Black" << QByteArray() << false;
        QTest::newRow("tab does not search")
            << "r <Tab> e" << 1 << "Red" << QByteArray("re") << false;
        // Tab adds nothing to the prefix but restarts the pause: 600 ms lie between r and e, in
        // two gaps of 300.
        QTest::newRow("tab is timed")
            << "r +300 <Tab> +300 e" << 1 << "Red" << QByteArray("re") << false;
        // The prefix is dropped when a key arrives after the pause, and Tab is enough of a key for
        // that.
        QTest::newRow("tab after a pause resets")
            << "b l +500 <Tab>" << 0 << "Black" << QByteArray() << false;
        QTest::newRow("escape does not search")
            << "r <Esc> e" << 1 << "Red" << QByteArray("re") << false;
        QTest::newRow("enter finds nothing")
            << "r <Enter> e" << 1 << "Red" << QByteArray("re") << false;
        QTest::newRow("hangul finds nothing") << "한" << 0 << "Black" << QByteArray() << false;
        // The failed character leaves the earlier prefix as it was.
        QTest::newRow("hangul after a prefix") << "r 한" << 1 << "Red" << QByteArray("r") << false;

        QTest::newRow("open, click") << "open click:Red" << 1 << "Red" << QByteArray() << false;
        // Clicking the entry that is already selected still counts as a choice, so it raises one
        // event.
        QTest::newRow("open, click the selected")
            << "open click:Black" << 1 << "Black" << QByteArray() << false;
        QTest::newRow("open, arrow down") << "open <Down>" << 1 << "Maroon" << QByteArray() << true;
        QTest::newRow("open, arrow down twice")
            << "open <Down> <Down>" << 2 << "Green" << QByteArray() << true;
        QTest::newRow("open, arrow up at the top")
            << "open <Up>" << 0 << "Black" << QByteArray() << true;
        QTest::newRow("open, page down") << "open <PgDn>" << 1 << "Gray" << QByteArray() << true;
        QTest::newRow("open, end") << "open <End>" << 1 << "White" << QByteArray() << true;
        // The arrow counts once and Enter counts again when it confirms the same entry and closes
        // the list.
        QTest::newRow("open, down, enter")
            << "open <Down> <Enter>" << 2 << "Maroon" << QByteArray() << false;
        // Escape closes the list without an event.
        QTest::newRow("open, escape") << "open <Esc>" << 0 << "Black" << QByteArray() << false;
        QTest::newRow("open, r") << "open r" << 1 << "Red" << QByteArray("r") << true;
        QTest::newRow("open, h finds nothing") << "open h" << 0 << "Black" << QByteArray() << true;
        QTest::newRow("open, b r: own search only")
            << "open b r" << 0 << "Black" << QByteArray("b") << true;
        QTest::newRow("open, b l u") << "open b l u" << 1 << "Blue" << QByteArray("blu") << true;
        QTest::newRow("open, backspace")
            << "open b l u <BS>" << 2 << "Blue" << QByteArray("bl") << true;
        QTest::newRow("open, hangul") << "open 한" << 0 << "Black" << QByteArray() << true;
    }
    // Plays the row's script, then compares everything the user or the program could notice: event
    // count and sender, selected label and colour, collected prefix, and whether the list is still
    // open.
    void userActions() {
        QFETCH(QString, script);
        QFETCH(int, changes);
        QFETCH(QString, selected);
        QFETCH(QByteArray, prefix);
        QFETCH(bool, listOpen);
        Window window;
        window.Show();

        Play(window, script);

        QCOMPARE(window.changes, changes);
        // With no event the sender is still null, so it is compared only when one is expected.
        if (changes > 0) {
            QCOMPARE(window.sender, static_cast<QObject*>(window.box));
        }
        QCOMPARE(window.box->currentText(), selected);
        QCOMPARE(window.box->Selected(),
                 window.box->Colors().Entries()[IndexOfLabel(*window.box, selected)].color);
        QCOMPARE(QByteArray::fromStdString(window.box->TypeAheadText()), prefix);
        QCOMPARE(window.ListOpen(), listOpen);
        if (listOpen) {
            // The highlight follows the selection; the list's own search never moved it.
            QCOMPARE(window.box->view()->currentIndex().row(), window.box->currentIndex());
        }
    }

    void charactersTheTypeAheadLeavesGoOn_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("found") << int(Qt::Key_R) << "r" << true;
        // The key is used up even though the selection does not move, because the search did find
        // an entry.
        QTest::newRow("found the selected") << int(Qt::Key_B) << "b" << true;
        QTest::newRow("not found") << int(Qt::Key_H) << "h" << false;
        // Taken by the box even on an empty prefix.
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << false;
        QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << false;
        QTest::newRow("hangul") << int(Qt::Key_unknown) << "한" << false;
        QTest::newRow("emoji") << int(Qt::Key_unknown) << "\U0001F600" << false;
    }
    // Sends the event by hand to be able to read its accepted flag afterwards. An event the box
    // ignores passes to the parent, a plain widget that ignores it too, so the flag still shows
    // what the box decided.
    void charactersTheTypeAheadLeavesGoOn() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        Window window;
        window.Show();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(window.box, &event);
        QCOMPARE(event.isAccepted(), accepted);
    }

    void tabMovesTheFocusOn_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("closed") << false;
        QTest::newRow("open") << true;
    }
    // One Tab must be enough, even with the list open: it closes the list and moves the focus to
    // the field. The r typed before shows that Tab neither undoes the choice nor reports it a
    // second time.
    void tabMovesTheFocusOn() {
        QFETCH(bool, open);
        Window window;
        window.Show();
        QVERIFY(window.box->hasFocus());
        QWidget* target = window.box;
        if (open) {
            window.box->showPopup();
            target = window.box->view();
        }
        QTest::keyClick(target, 'r');
        QTest::keyClick(target, Qt::Key_Tab);
        QVERIFY(!window.ListOpen());
        QVERIFY(window.field->hasFocus());
        QCOMPARE(window.box->currentText(), QString("Red"));
        QCOMPARE(window.changes, 1);

        // Going backwards from the field must reach the box itself again, not its closed list.
        QTest::keyClick(window.field, Qt::Key_Backtab);
        QVERIFY(window.box->hasFocus());
    }

    // With Ctrl held, neither a letter that would find Red nor an arrow may select anything, and
    // the letter must not enter the prefix.
    void shortcutsAreNotTyped() {
        Window window;
        window.Show();
        QTest::keyClick(window.box, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(window.box, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(window.box->currentIndex(), 0);
        QCOMPARE(window.changes, 0);
        QVERIFY(window.box->TypeAheadText().empty());
    }

    void noEntrySelectedArrowsStartAtTheTop_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        QTest::newRow("down") << int(Qt::Key_Down) << 0;
        // There is nothing above "no entry", so Up picks the first entry just as Down does.
        QTest::newRow("up") << int(Qt::Key_Up) << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 15;
    }
    void noEntrySelectedArrowsStartAtTheTop() {
        QFETCH(int, key);
        QFETCH(int, index);
        Window window;
        window.Show();
        // No entry holds this colour, so the index becomes -1. Being set by the program, it raises
        // no event, and the single change counted below comes from the key.
        window.box->SetSelected(0x0080FF);
        QTest::keyClick(window.box, Qt::Key(key));
        QCOMPARE(window.box->currentIndex(), index);
        // The combo box and the ColorList each keep an index; a key has to move both.
        QCOMPARE(window.box->Colors().SelectedIndex(), index);
        QCOMPARE(window.changes, 1);
    }

    // The two labels share their first character and land at 16 and 17, behind the standard
    // entries. The first character therefore finds 16, and only the second tells them apart. The
    // clock stands still, so the prefix is not reset between the steps.
    void hangulLabels() {
        Window window;
        window.Show();
        window.box->AddColor(Cp949("한글"), 0x123456);
        window.box->AddColor(Cp949("한국"), 0x654321);

        QTest::sendKeyEvent(QTest::Click, window.box, Qt::Key_unknown, QStringLiteral("한"), {});
        QCOMPARE(window.box->currentIndex(), 16);
        QCOMPARE(window.changes, 1);
        QCOMPARE(window.box->TypeAheadText(), Cp949("한"));

        // The second character arrives as an input method commit and must extend the prefix that
        // the key event began.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("국"));
        QApplication::sendEvent(window.box, &commit);
        QCOMPARE(window.box->currentIndex(), 17);
        QCOMPARE(window.changes, 2);
        QCOMPARE(window.box->TypeAheadText(), Cp949("한국"));

        // Both bytes of the last character go: a half character would block the next search.
        QTest::keyClick(window.box, Qt::Key_Backspace);
        QCOMPARE(window.box->TypeAheadText(), Cp949("한"));
        QTest::keyClick(window.box, Qt::Key_Backspace);
        QVERIFY(window.box->TypeAheadText().empty());
        // Only an empty prefix lets the r find Red; anything left over would be searched along
        // with it.
        QTest::keyClick(window.box, 'r');
        QCOMPARE(window.box->currentText(), QString("Red"));
    }

    // Text still being composed is ignored, and a committed character that fits no label behaves
    // like a typed one: no change, no prefix. The two letters of "ye" come in one commit and raise
    // one event, since Yellow is already found by the y.
    void inputMethodCommitsAreTyped() {
        Window window;
        window.Show();
        QInputMethodEvent preedit(QStringLiteral("ㅎ"), {});
        QApplication::sendEvent(window.box, &preedit);
        QInputMethodEvent hangul;
        hangul.setCommitString(QStringLiteral("한"));
        QApplication::sendEvent(window.box, &hangul);
        QCOMPARE(window.box->currentIndex(), 0);
        QCOMPARE(window.changes, 0);
        QVERIFY(window.box->TypeAheadText().empty());

        QInputMethodEvent letters;
        letters.setCommitString(QStringLiteral("ye"));
        QApplication::sendEvent(window.box, &letters);
        QCOMPARE(window.box->currentText(), QString("Yellow"));
        QCOMPARE(window.changes, 1);

        window.box->showPopup();
        QInputMethodEvent inList;
        inList.setCommitString(QStringLiteral("b"));
        // Lets the prefix "ye" run out; otherwise the b would be searched as "yeb" and find
        // nothing.
        window.now += 500;
        QApplication::sendEvent(window.box->view(), &inList);
        QCOMPARE(window.box->currentText(), QString("Black"));
        QCOMPARE(window.changes, 2);
    }

    // Its labels are Latin: an input method in a Hangul mode hands the box its keys as they
    // are, since neither the box nor its open list takes a composition.
    void takesNoComposition() {
        Window window;
        window.Show();
        QVERIFY(!window.box->testAttribute(Qt::WA_InputMethodEnabled));
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(window.box, &query);
        QCOMPARE(query.value(Qt::ImEnabled), QVariant(false));
        // The open list is a widget of its own and receives the keys then, so it is asked
        // separately.
        window.box->showPopup();
        QInputMethodQueryEvent inList(Qt::ImEnabled);
        QApplication::sendEvent(window.box->view(), &inList);
        QCOMPARE(inList.value(Qt::ImEnabled), QVariant(false));
    }

    void aChangeHandlerThatMovesTheFocusClosesTheList_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("arrow") << "open <Down>";
        QTest::newRow("type-ahead") << "open r";
        // This row relies on Backspace raising an event with an empty prefix; the selection itself
        // does not move.
        QTest::newRow("backspace") << "open <BS>";
        QTest::newRow("click") << "open click:Red";
    }
    // The handler takes the focus away while the box is still busy with the user's action. The
    // list must be closed afterwards, the field must keep the focus, and the closing must not
    // raise a second event.
    void aChangeHandlerThatMovesTheFocusClosesTheList() {
        QFETCH(QString, script);
        Window window(true);
        window.Show();
        Play(window, script);
        QCOMPARE(window.changes, 1);
        QVERIFY(!window.ListOpen());
        QVERIFY(window.field->hasFocus());
    }

    void aFailingHandlerIsShownAndTheBoxStaysUsable() {
        QStringList shown;
        // The presenter is shared by the whole program and holds a reference to the local list, so
        // it has to be cleared before this test returns.
        TApplication::SetExceptionPresenter([&shown](const QString& text) { shown << text; });
        Window window;
        window.Show();
        // Slots run in the order they were connected, so the counter from Window has counted the
        // event before this one throws.
        QObject::connect(window.box, &TColorBox::OnChange, window.box,
                         [](QObject*) { throw std::runtime_error("handler failed"); });
        QTest::keyClick(window.box, Qt::Key_Down);
        QTest::keyClick(window.box, 'r');
        TApplication::SetExceptionPresenter({});
        // One message for each key. The selection moved to Maroon and then to Red all the same, so
        // a failing handler does not undo the choice.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(window.box->currentText(), QString("Red"));
        QCOMPARE(window.changes, 2);
    }

    // setProperty returns true only for a property the class declares; a misspelled or missing
    // name would become a dynamic property and return false.
    void formProperties() {
        TColorBox box;
        QVERIFY(box.setProperty("Style", cbStandardColors | cbPrettyNames));
        QVERIFY(box.setProperty("ItemHeight", 16));
        QVERIFY(box.setProperty("DropDownCount", 8));
        QCOMPARE(box.property("Style").toInt(), cbStandardColors | cbPrettyNames);
        QCOMPARE(box.ItemHeight(), 16);
        QCOMPARE(box.DropDownCount(), 8);
        QCOMPARE(box.sizeHint(), QSize(114, 22));
    }

    void theOpenListShowsDropDownCountEntries_data() {
        QTest::addColumn<int>("itemHeight");
        QTest::addColumn<int>("dropDownCount");
        QTest::newRow("as designed: 8 of 16 pixels") << 16 << 8;
        QTest::newRow("5 of 20 pixels") << 20 << 5;
    }
    // Both properties are set before the window is shown. With 8 entries of 16 pixels the viewport
    // must be 128 high, with 5 of 20 pixels 100.
    void theOpenListShowsDropDownCountEntries() {
        QFETCH(int, itemHeight);
        QFETCH(int, dropDownCount);
        Window window;
        window.box->setProperty("ItemHeight", itemHeight);
        window.box->setProperty("DropDownCount", dropDownCount);
        window.Show();
        window.box->showPopup();
        QAbstractItemView* view = window.box->view();
        QVERIFY(view->isVisible());
        // The second entry starting exactly one entry height down shows that there is no gap
        // between rows and that the list is not scrolled.
        QCOMPARE(view->visualRect(window.box->model()->index(1, 0)).top(), itemHeight);
        QCOMPARE(view->viewport()->height(), dropDownCount * itemHeight);
        // 16 entries do not fit in either row's list, so there must be something to scroll.
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
    }

    // The rows pin down one rule: if any of red, green or blue is above 192, the frame is black,
    // selected or not. Otherwise it is white when selected and the colour itself when not. 192 and
    // 193 are tested side by side to fix the limit.
    void swatchFrameColor_data() {
        QTest::addColumn<TColor>("color");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<TColor>("frame");
        QTest::newRow("192 does not count") << clSilver << false << clSilver;
        QTest::newRow("192 selected") << clSilver << true << clWhite;
        QTest::newRow("red 193") << RGB(193, 0, 0) << false << clBlack;
        QTest::newRow("green 193 selected") << RGB(0, 193, 0) << true << clBlack;
        QTest::newRow("blue 193") << RGB(0, 0, 193) << false << clBlack;
        // A single part above the limit is enough.
        QTest::newRow("all 192, one 193") << RGB(192, 193, 192) << false << clBlack;
        QTest::newRow("black") << clBlack << false << clBlack;
        QTest::newRow("black selected") << clBlack << true << clWhite;
        QTest::newRow("navy") << clNavy << false << clNavy;
        QTest::newRow("navy selected") << clNavy << true << clWhite;
        QTest::newRow("white selected") << clWhite << true << clBlack;
        QTest::newRow("red") << clRed << false << clBlack;
    }
    void swatchFrameColor() {
        QFETCH(TColor, color);
        QFETCH(bool, selected);
        QFETCH(TColor, frame);
        QCOMPARE(SwatchFrameColor(color, selected), frame);
    }

    void entryRendering_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<TColor>("frame");
        QTest::addColumn<TColor>("fill");
        QTest::newRow("red: black frame") << "Red" << false << clBlack << clRed;
        QTest::newRow("red selected: black frame") << "Red" << true << clBlack << clRed;
        QTest::newRow("navy: its own frame") << "Navy" << false << clNavy << clNavy;
        QTest::newRow("navy selected: white frame") << "Navy" << true << clWhite << clNavy;
        QTest::newRow("silver: its own frame") << "Silver" << false << clSilver << clSilver;
    }
    // Compares single pixels of one painted entry with the expected frame, fill and background,
    // then looks for the label. The background follows the selection, Highlight or Base, as the
    // palette gives it.
    void entryRendering() {
        QFETCH(QString, label);
        QFETCH(bool, selected);
        QFETCH(TColor, frame);
        QFETCH(TColor, fill);
        Window window;
        window.Show();
        const QImage image = RenderEntry(*window.box, IndexOfLabel(*window.box, label), selected);
        const QPalette palette = window.box->view()->palette();
        const QRgb background =
            palette.color(selected ? QPalette::Highlight : QPalette::Base).rgb();

        // The swatch spans 1..14 of a 16-pixel entry: frame on its edge, fill inside.
        for (const QPoint point : {QPoint(1, 1), QPoint(14, 1), QPoint(1, 14), QPoint(14, 14),
                                   QPoint(7, 1), QPoint(1, 7)}) {
            QCOMPARE(image.pixel(point), Rgb(frame));
        }
        // (2, 2) and (13, 13) touch the frame diagonally, so they show that it is just one pixel
        // wide.
        for (const QPoint point : {QPoint(2, 2), QPoint(13, 13), QPoint(7, 7)}) {
            QCOMPARE(image.pixel(point), Rgb(fill));
        }
        // Two opposite corners of the entry, the column right after the swatch, and the last one
        // before the label.
        for (const QPoint point : {QPoint(0, 0), QPoint(15, 15), QPoint(15, 7), QPoint(19, 7)}) {
            QCOMPARE(image.pixel(point), background);
        }
        // The label starts 5 pixels right of the swatch.
        bool labelDrawn = false;
        // The text's shape depends on the font, so any pixel that differs from the background
        // counts as a label.
        for (int x = 20; x < image.width() && !labelDrawn; ++x) {
            for (int y = 0; y < image.height(); ++y) {
                labelDrawn = labelDrawn || image.pixel(x, y) != background;
            }
        }
        QVERIFY(labelDrawn);
    }

    // The closed box draws its entry as the list does, selected while it has the focus.
    void theClosedBoxDrawsItsEntryTheSameWay_data() {
        QTest::addColumn<TColor>("color");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<TColor>("frame");
        QTest::newRow("red, focused") << clRed << true << clBlack;
        QTest::newRow("red") << clRed << false << clBlack;
        QTest::newRow("navy, focused") << clNavy << true << clWhite;
        QTest::newRow("navy") << clNavy << false << clNavy;
    }
    // The swatch's place in the closed box is not assumed: the test grabs the box, finds the area
    // of the entry's colour, and works out frame and background from there.
    void theClosedBoxDrawsItsEntryTheSameWay() {
        QFETCH(TColor, color);
        QFETCH(bool, focused);
        QFETCH(TColor, frame);
        Window window;
        window.Show();
        window.box->SetSelected(color);
        if (!focused) {
            window.field->setFocus();
        }
        QCOMPARE(window.box->hasFocus(), focused);
        const QImage image = window.box->grab().toImage().convertToFormat(QImage::Format_RGB32);

        QRect fill;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == Rgb(color)) {
                    // Grows to the smallest rectangle around the matching pixels. A stray pixel of
                    // the same colour elsewhere would enlarge it and fail the size check.
                    fill |= QRect(x, y, 1, 1);
                }
            }
        }
        // A frame in the fill's own colour makes one 14-pixel square of it.
        QCOMPARE(fill.size(), frame == color ? QSize(14, 14) : QSize(12, 12));
        // A frame in another colour is not part of the area found, so 12 by 12 is widened by one
        // pixel on each side to 14 by 14.
        const QRect swatch = frame == color ? fill : fill.adjusted(-1, -1, 1, 1);
        for (int i = 0; i < 14; ++i) {
            QCOMPARE(image.pixel(swatch.left() + i, swatch.top()), Rgb(frame));
            QCOMPARE(image.pixel(swatch.left() + i, swatch.bottom()), Rgb(frame));
            QCOMPARE(image.pixel(swatch.left(), swatch.top() + i), Rgb(frame));
            QCOMPARE(image.pixel(swatch.right(), swatch.top() + i), Rgb(frame));
        }
        const QPalette palette = window.box->palette();
        const QRgb background = palette.color(focused ? QPalette::Highlight : QPalette::Base).rgb();
        // Two pixels past the swatch lies in the gap before the label, so no text can cover the
        // background there.
        QCOMPARE(image.pixel(swatch.right() + 2, swatch.center().y()), background);
        // Vertically centred in the 22-pixel box.
        QVERIFY(qAbs(swatch.center().y() - window.box->height() / 2) <= 1);
    }
};

// Supplies main() with the application object that widgets need. The .moc file has to be included
// after the class, because the class with its Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(ColorBoxTest)
#include "colorbox_test.moc"

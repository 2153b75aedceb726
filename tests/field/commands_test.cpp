// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "platform/application/qcolorconversion.h"
#include "tests/field/fieldwindow.h"

// The field as the form's commands use it: the context menu's shortcuts and the menu itself,
// the focus request, the background colour and the selection's look.
class CommandTest : public QObject {
    Q_OBJECT

  private:
    // Owns the field, the menu and its items, so a fresh window for each test function and data
    // row keeps text, colours and disabled items from carrying over.
    std::unique_ptr<FieldWindow> window_;
    // Borrowed from window_: it dangles once cleanup resets the window, until the next init points
    // it at a new field.
    TRichEdit* field_ = nullptr;

    // Null when no popup is open, so tests can compare it both with the window's menu and with
    // nullptr.
    QWidget* OpenPopup() const { return QApplication::activePopupWidget(); }

  private slots:
    // QtTest runs this before each test function and again for each data row. A failed QVERIFY
    // here makes QtTest skip the test body, so tests may rely on the field holding the focus. The
    // list of shown exceptions outlives the window and is therefore emptied by hand.
    void init() {
        window_ = std::make_unique<FieldWindow>();
        field_ = window_->field;
        ShownExceptions().clear();
        QVERIFY(ShowWithFocusInField(*window_));
    }
    // Runs after a failed check too, when a menu may still be open. It is closed while the window
    // that owns it still exists.
    void cleanup() {
        if (QWidget* popup = OpenPopup()) {
            popup->close();
        }
        window_.reset();
    }

    // Each row gives the key pressed, the clicks expected on either item and the text the
    // clipboard must hold afterwards. "before" means that the field's own copy did not run.
    void menuShortcutsComeBeforeTheFieldsKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("copyClicks");
        QTest::addColumn<int>("colorClicks");
        QTest::addColumn<QString>("clipboard");
        const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << 1 << 0 << "before";
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << ctrl << 0 << 1 << "before";
        QTest::newRow("Ctrl+Shift+C")
            << int(Qt::Key_C) << (ctrl | Qt::ShiftModifier) << 0 << 0 << "before";
        QTest::newRow("Ctrl+Alt+C")
            << int(Qt::Key_C) << (ctrl | Qt::AltModifier) << 0 << 0 << "before";
        QTest::newRow("Ctrl+Alt+B")
            << int(Qt::Key_B) << (ctrl | Qt::AltModifier) << 0 << 0 << "before";
        // No menu item has this key, so the field copies its selection itself: "bc", from position
        // 1 with length 2 in "abcd".
        QTest::newRow("Ctrl+Insert stays the field's copy")
            << int(Qt::Key_Insert) << ctrl << 0 << 0 << "bc";
    }
    void menuShortcutsComeBeforeTheFieldsKeys() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, copyClicks);
        QFETCH(int, colorClicks);
        QFETCH(QString, clipboard);
        // Nothing in this test is connected to the items except the spies, so a click on the copy
        // item leaves the clipboard as it was.
        QSignalSpy copies(window_->copyItem, &TMenuItem::OnClick);
        QSignalSpy colours(window_->colorItem, &TMenuItem::OnClick);
        Type(field_, QStringLiteral("abcd"));
        field_->SetSelStart(1);
        field_->SetSelLength(2);
        // A marker that is not in the field: any copy by the field itself would overwrite it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        QTest::keyClick(field_, Qt::Key(key), modifiers);
        QCOMPARE(copies.count(), copyClicks);
        QCOMPARE(colours.count(), colorClicks);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        // Whether or not an item claimed the key, it must not type over the selected "bc" or move
        // the selection.
        QCOMPARE(field_->toPlainText(), QStringLiteral("abcd"));
        QCOMPARE(field_->SelStart(), 1);
        QCOMPARE(field_->SelLength(), 2);
    }

    void otherKeysStayTheFields() {
        QSignalSpy copies(window_->copyItem, &TMenuItem::OnClick);
        QSignalSpy colours(window_->colorItem, &TMenuItem::OnClick);
        // The field starts empty, so the paste gives "xy", select-all and cut empty it and put
        // "xy" back on the clipboard, and undo restores the text. Each step depends on the one
        // before.
        QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field_, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field_->toPlainText(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("xy"));
        QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field_->toPlainText(), QStringLiteral("xy"));
        // Counts can't be negative, so a sum of zero means that neither item was clicked.
        QCOMPARE(copies.count() + colours.count(), 0);
    }

    // The enabled copy item would take Ctrl+C and leave the clipboard alone. Once it is disabled,
    // the same key must reach the field's built-in copy, so the clipboard receives the selected
    // "ab".
    void aDisabledItemLeavesItsKeyToTheField() {
        QSignalSpy copies(window_->copyItem, &TMenuItem::OnClick);
        window_->copyItem->setEnabled(false);
        Type(field_, QStringLiteral("ab"));
        field_->selectAll();
        QTest::keyClick(field_, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(copies.count(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
    }

    // The items belong to the field's context menu, not to the window: the same keys pressed in
    // the neighbouring line edit must click neither of them.
    void menuShortcutsWorkOnlyInTheField() {
        QSignalSpy copies(window_->copyItem, &TMenuItem::OnClick);
        QSignalSpy colours(window_->colorItem, &TMenuItem::OnClick);
        window_->other->setFocus();
        // The focus change may need the event loop to run, so this waits for it instead of
        // checking at once.
        QTRY_VERIFY(window_->other->hasFocus());
        QTest::keyClick(window_->other, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(window_->other, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(copies.count() + colours.count(), 0);
    }

    void rightClickFocusesTheFieldAndOpensTheMenuAtThePointer() {
        window_->other->setFocus();
        QTRY_VERIFY(window_->other->hasFocus());
        const QPoint at(40, 8);
        // Clicking the window instead of the field sends the press through Qt's normal delivery,
        // which moves the focus and produces the context menu request. The point therefore has to
        // be in window coordinates.
        QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {},
                          field_->viewport()->mapTo(window_.get(), at));
        QTRY_COMPARE(OpenPopup(), window_->menu);
        QVERIFY(field_->hasFocus() || QApplication::focusWidget() == field_);
        // The menu's top left corner lies exactly at the clicked point, compared in screen
        // coordinates.
        QCOMPARE(window_->menu->pos(), field_->viewport()->mapToGlobal(at));
    }

    void keyboardRequestOpensTheMenuAtTheFieldsCorner() {
        // The request carries the point (5, 5), yet the menu is expected at the field's own
        // corner: for a keyboard request the position in the event must not be used.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  field_->viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(field_->viewport(), &request);
        QTRY_COMPARE(OpenPopup(), window_->menu);
        QCOMPARE(window_->menu->pos(), field_->mapToGlobal(QPoint(0, 0)));
    }

    // The Menu key comes from the windowing system as a context menu request (the end-to-end
    // test presses it); Shift+F10 comes as a key.
    void shiftF10OpensTheMenuAtTheFieldsCorner() {
        // Sent to the window, so the key finds the field through the focus that init gave it.
        QTest::keyClick(window_->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(OpenPopup(), window_->menu);
        QCOMPARE(window_->menu->pos(), field_->mapToGlobal(QPoint(0, 0)));
        QVERIFY(field_->toPlainText().isEmpty());
    }

    // Only Shift alone with F10 opens the menu: neither the bare key nor one with Ctrl added may
    // do so.
    void otherF10KeysOpenNoMenu_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("F10") << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+Shift+F10") << (Qt::ControlModifier | Qt::ShiftModifier);
    }
    void otherF10KeysOpenNoMenu() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QTest::keyClick(window_->windowHandle(), Qt::Key_F10, modifiers);
        // The absence of a menu can't be waited for, so the event loop runs for 50 ms to let a
        // late one appear before the check.
        QTest::qWait(50);
        QCOMPARE(OpenPopup(), nullptr);
    }

    // The field claims only its menu's keys and its own: a key of the window, such as F1 for
    // the help, reaches the window from the field and types nothing.
    void aKeyOfTheWindowReachesItFromTheField() {
        // A QAction's shortcut works by default anywhere in its active window, so F1 triggers it
        // while the field has the focus, unless the field claims the key first.
        auto* help = new QAction(window_.get());
        help->setShortcut(Qt::Key_F1);
        window_->addAction(help);
        QSignalSpy triggered(help, &QAction::triggered);
        QSignalSpy copies(window_->copyItem, &TMenuItem::OnClick);
        QTest::keyClick(field_, Qt::Key_F1);
        QCOMPARE(triggered.count(), 1);
        QVERIFY(field_->toPlainText().isEmpty());
        // A menu item's key still comes before a window's key of the same value.
        help->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        // Both the copy item and the window's action now want Ctrl+C. The item gets its first
        // click, and the action's count stays at the 1 left by F1.
        QTest::keyClick(field_, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(copies.count(), 1);
        QCOMPARE(triggered.count(), 1);
    }

    void choosingAMenuItemRunsIt() {
        QSignalSpy colours(window_->colorItem, &TMenuItem::OnClick);
        window_->menu->Popup(field_->mapToGlobal(QPoint(0, 0)));
        QTRY_COMPARE(OpenPopup(), window_->menu);
        // The rectangle is in the menu's own coordinates, which is what a click sent to the menu
        // expects.
        const QRect item = window_->menu->actionGeometry(window_->colorItem);
        QTest::mouseClick(window_->menu, Qt::LeftButton, {}, item.center());
        QTRY_COMPARE(colours.count(), 1);
        // The signal's first argument is the item that was clicked, so a handler can tell items
        // apart.
        QCOMPARE(colours.at(0).at(0).value<QObject*>(), window_->colorItem);
    }

    void withoutItsMenuTheFieldOpensNone() {
        // The menu still exists in the window; only the name by which the field refers to it is
        // cleared.
        field_->SetPopupMenu(QString());
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  field_->viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(field_->viewport(), &request);
        QTest::qWait(50);
        QCOMPARE(OpenPopup(), nullptr);
    }

    void setFocusTakesTheFocusOnce() {
        window_->other->setFocus();
        QTRY_VERIFY(window_->other->hasFocus());
        field_->SetFocus();
        QTRY_VERIFY(field_->hasFocus());
        // Attached only after the focus has arrived, so it counts just the second call, which must
        // change nothing.
        QSignalSpy changes(qApp, &QApplication::focusChanged);
        field_->SetFocus();
        QCOMPARE(changes.count(), 0);
    }

    // The field refuses for its own state and for its window's: hiding or disabling the window
    // makes the child field invisible or disabled as well.
    void setFocusRefusesAHiddenOrDisabledField_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("field hidden") << 0;
        QTest::newRow("field disabled") << 1;
        QTest::newRow("window hidden") << 2;
        QTest::newRow("window disabled") << 3;
    }
    void setFocusRefusesAHiddenOrDisabledField() {
        QFETCH(int, how);
        switch (how) {
            case 0:
                field_->hide();
                break;
            case 1:
                field_->setEnabled(false);
                break;
            case 2:
                window_->hide();
                break;
            default:
                window_->setEnabled(false);
                break;
        }
        try {
            field_->SetFocus();
            // Reached only when SetFocus returns normally; QFAIL records the failure and leaves
            // the function.
            QFAIL("SetFocus did not refuse");
        } catch (const std::runtime_error& error) {
            // The wording is checked in full, so a change to the message in SetFocus has to be
            // made here too.
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Cannot focus a disabled or invisible window"));
        }
    }

    void backgroundColour() {
        // 5723991 is 0x575757: all three channels are 0x57, the grey expected in the palette
        // below.
        QCOMPARE(field_->Color(), 5723991);
        QCOMPARE(field_->property("Color").toInt(), 5723991);
        QCOMPARE(field_->palette().color(QPalette::Base), QColor(0x57, 0x57, 0x57));
        QSignalSpy applied(field_, &TRichEdit::ColorApplied);

        field_->SetColor(5723991);
        // Setting the colour the field already has must not announce a change.
        QCOMPARE(applied.count(), 0);

        field_->SetColor(RGB(0, 0, 0x80));
        QCOMPARE(applied.count(), 1);
        // Unlike the grey, this value has differing channels, so swapped red and blue would show.
        // The inactive group is checked as well, because the background must not change when the
        // window loses activation.
        QCOMPARE(field_->palette().color(QPalette::Base), QColor(0, 0, 0x80));
        QCOMPARE(field_->palette().color(QPalette::Inactive, QPalette::Base), QColor(0, 0, 0x80));
        field_->SetColor(RGB(0, 0, 0x80));
        QCOMPARE(applied.count(), 1);

        // A system colour has no fixed channels, so the expected value comes from the same
        // conversion the platform code provides.
        field_->SetColor(clBtnFace);
        QCOMPARE(applied.count(), 2);
        QCOMPARE(field_->palette().color(QPalette::Base), ColorToQColor(clBtnFace));
    }

    // Qt palettes may give selections another look in inactive windows. The field has
    // HideSelection off, so its inactive highlight colours must equal the active ones, and the
    // selection itself must survive the loss of focus.
    void selectionStaysHighlightedWithoutTheFocus() {
        const QPalette p = field_->palette();
        QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight),
                 p.color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(p.color(QPalette::Inactive, QPalette::HighlightedText),
                 p.color(QPalette::Active, QPalette::HighlightedText));
        Type(field_, QStringLiteral("abc"));
        field_->selectAll();
        window_->other->setFocus();
        QTRY_VERIFY(window_->other->hasFocus());
        QCOMPARE(field_->SelLength(), 3);
    }

    // Reads back through the getters what FieldWindow set by property name, as a form description
    // would, so a misspelt or unregistered property shows up here.
    void propertiesOfTheFormDescription() {
        QCOMPARE(field_->MaxLength(), 256);
        QCOMPARE(field_->HideSelection(), false);
        QCOMPARE(field_->WordWrap(), false);
        QCOMPARE(field_->ImeName(), QStringLiteral("Microsoft Office IME 2007"));
        QCOMPARE(field_->PopupMenu(), QStringLiteral("PopupMenu"));
        // The field was given only a name, before the menu existed, so it has to look the menu up
        // later.
        QCOMPARE(field_->ResolvedPopupMenu(), window_->menu);
        QCOMPARE(field_->FontName(), QStringLiteral("굴림체"));
        QCOMPARE(field_->FontHeight(), -12);
        QCOMPARE(field_->FontBold(), true);
        // The fixture passes this colour as the number -16777208, which has to equal the constant.
        QCOMPARE(field_->FontColor(), clWindowText);
        QVERIFY(field_->tabChangesFocus());
        QCOMPARE(field_->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(field_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // A field without any properties set shows the defaults of the class itself.
        TRichEdit plain;
        QCOMPARE(plain.MaxLength(), 0);
        QCOMPARE(plain.Color(), 5723991);
    }
};

// Returns QtTest's result, which is zero when every test passed.
int RunCommandTests(int argc, char** argv) {
    CommandTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "commands_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>
#include <QTest>

#include <stdexcept>

#include "platform/menu/popupmenu.h"
#include "platform/menu/shortcut.h"
#include "tests/field/fieldwindow.h"

namespace {

// Reads what the menu draws for an item: the style option carries the caption and, after a
// tab, the shortcut text in the column at its right.
class DrawnMenu : public TPopupMenu {
  public:
    using TPopupMenu::TPopupMenu;
    // initStyleOption is protected in QMenu, so it takes a subclass to call it. The option comes
    // back by value and holds what the style would get for painting, which lets a test check the
    // drawn text without showing a window.
    QStyleOptionMenuItem OptionFor(QAction* action) const {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option;
    }
};

}  // namespace

// Covers the conversion of keys to shortcut values and texts, the look of drawn items, and how a
// menu finds, clicks and pops up its items. The tests that call Popup use the menu of a shown
// FieldWindow; the others that need a menu build their own on the stack. Handlers that throw are
// observed through ShownExceptions(), a list that outlives a single test, so those tests clear it
// before they act.
class MenuTest : public QObject {
    Q_OBJECT

  private slots:
    // A value is the key's code in the low byte plus a flag for each modifier: 0x2000 for Shift,
    // 0x4000 for Ctrl and 0x8000 for Alt. Zero stands for a combination without a value.
    void shortCutOfKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("value");
        // 16451 is 0x4043: 0x4000 for Ctrl plus 0x43 for C.
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << 16451;
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << 16450;
        QTest::newRow("Ctrl+Shift+C")
            << int(Qt::Key_C) << (Qt::ControlModifier | Qt::ShiftModifier) << 0x6043;
        QTest::newRow("Ctrl+Alt+B")
            << int(Qt::Key_B) << (Qt::ControlModifier | Qt::AltModifier) << 0xC042;
        // 0x8000 + 0x4000 + 0x43 gives 0xC043, which no longer fits a signed 16-bit integer.
        QTest::newRow("Ctrl+Alt+C")
            << int(Qt::Key_C) << (Qt::ControlModifier | Qt::AltModifier) << 0xC043;
        QTest::newRow("C") << int(Qt::Key_C) << Qt::KeyboardModifiers() << 0x43;
        QTest::newRow("Ctrl+5") << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << 0x4035;
        QTest::newRow("Shift+F10")
            << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0x2079;
        QTest::newRow("Ctrl+Insert")
            << int(Qt::Key_Insert) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0x402D;
        // The keypad modifier adds no flag, so the bare code 0x0D remains.
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0x0D;
        QTest::newRow("punctuation has no code")
            << int(Qt::Key_Comma) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
        // Meta has no flag. Merely dropping it would give 0x4043 and make this press act as
        // Ctrl+C, so the whole combination yields 0.
        QTest::newRow("Meta+Ctrl+C")
            << int(Qt::Key_C) << (Qt::ControlModifier | Qt::MetaModifier) << 0;
    }
    void shortCutOfKeys() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, value);
        QCOMPARE(ShortCutOf(key, modifiers), value);
        // The overload for key events must agree with the one taking key and modifiers, including
        // the rows that yield 0.
        const QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCOMPARE(ShortCutOf(event), value);
    }

    // The reverse direction, from value to text. Shift is named before Ctrl and Alt after it, and
    // 0 gives an empty text, so an item without a shortcut has nothing to show.
    void shortCutTexts_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ctrl+C") << 16451 << "Ctrl+C";
        QTest::newRow("Ctrl+B") << 16450 << "Ctrl+B";
        QTest::newRow("Shift+Ctrl+C") << 0x6043 << "Shift+Ctrl+C";
        QTest::newRow("Ctrl+Alt+B") << 0xC042 << "Ctrl+Alt+B";
        QTest::newRow("F12") << 0x7B << "F12";
        QTest::newRow("Del") << 0x2E << "Del";
        QTest::newRow("none") << 0 << "";
    }
    void shortCutTexts() {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(ShortCutToText(value), text);
    }

    void itemsJoinTheirMenuInCreationOrder() {
        TPopupMenu menu;
        auto* first = new TMenuItem(&menu);
        auto* line = new TMenuItem(&menu);
        auto* last = new TMenuItem(&menu);
        // The caption "-" is what turns an item into a separator. It is set after the third item
        // exists, so the order check below also shows that the change leaves the item in its
        // place.
        line->setProperty("Caption", QStringLiteral("-"));
        QCOMPARE(menu.actions(), (QList<QAction*>{first, line, last}));
        QVERIFY(line->isSeparator());
        QVERIFY(!first->isSeparator());
    }

    void menuDrawsCaptionsSeparatorAndShortcutTexts() {
        DrawnMenu menu;
        auto* copy = new TMenuItem(&menu);
        // setProperty with a name that is not declared would only create a dynamic property. The
        // drawn texts checked below show that the assignments really reach the item.
        copy->setProperty("Caption", QStringLiteral("복사"));
        copy->setProperty("ShortCut", 16451);
        auto* line = new TMenuItem(&menu);
        line->setProperty("Caption", QStringLiteral("-"));
        auto* color = new TMenuItem(&menu);
        color->setProperty("Caption", QStringLiteral("바탕색 변경"));
        color->setProperty("ShortCut", 16450);

        QCOMPARE(menu.OptionFor(copy).text, QStringLiteral("복사\tCtrl+C"));
        QCOMPARE(menu.OptionFor(copy).menuItemType, QStyleOptionMenuItem::Normal);
        QCOMPARE(menu.OptionFor(line).menuItemType, QStyleOptionMenuItem::Separator);
        // A separator with a text is drawn as a section heading, its text beside the line.
        QVERIFY(menu.OptionFor(line).text.isEmpty());
        // The item keeps its caption "-" although the drawn text is empty; likewise the shortcut
        // text after the tab does not leak into the Caption of the copy item.
        QCOMPARE(line->property("Caption").toString(), QStringLiteral("-"));
        QCOMPARE(menu.OptionFor(color).text, QStringLiteral("바탕색 변경\tCtrl+B"));
        QCOMPARE(copy->property("Caption").toString(), QStringLiteral("복사"));
        QCOMPARE(copy->property("ShortCut").toInt(), 16451);
        // Qt would dispatch a key sequence set on the action by itself, past the field.
        QVERIFY(copy->shortcut().isEmpty());
        QVERIFY(color->shortcut().isEmpty());
    }

    void theSeparatorIsDrawnAsAPlainLine() {
        TPopupMenu menu;
        (new TMenuItem(&menu))->setProperty("Caption", QStringLiteral("복사"));
        auto* line = new TMenuItem(&menu);
        line->setProperty("Caption", QStringLiteral("-"));
        // A plain QMenu with the same captions in the same order serves as the reference. The
        // captions must match, since they decide the width of the menu and with it the length of
        // the line.
        QMenu plain;
        plain.addAction(QStringLiteral("복사"));
        QAction* plainLine = plain.addSeparator();
        (new TMenuItem(&menu))->setProperty("Caption", QStringLiteral("바탕색 변경"));
        plain.addAction(QStringLiteral("바탕색 변경"));
        menu.popup(QPoint(0, 0));
        // Opened 300 pixels lower, away from the other menu.
        plain.popup(QPoint(0, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        const QRect area = menu.actionGeometry(line);
        QVERIFY(!area.isEmpty());
        // The rectangles have to be equal before the pixels are compared, because the one area is
        // used to grab from both menus.
        QCOMPARE(area, plain.actionGeometry(plainLine));
        QCOMPARE(menu.grab(area).toImage(), plain.grab(area).toImage());
        menu.close();
        plain.close();
    }

    void findShortCutSeesEnabledItemsOnly() {
        TPopupMenu menu;
        auto* copy = new TMenuItem(&menu);
        copy->SetShortCut(16451);
        auto* color = new TMenuItem(&menu);
        color->SetShortCut(16450);
        // An item without a shortcut gives the search for 0 below something it could wrongly
        // match.
        auto* plain = new TMenuItem(&menu);
        Q_UNUSED(plain);

        QCOMPARE(menu.FindShortCut(16451), copy);
        QCOMPARE(menu.FindShortCut(16450), color);
        QCOMPARE(menu.FindShortCut(0x6043), nullptr);
        QCOMPARE(menu.FindShortCut(0), nullptr);
        // Enabled state is looked at during the search, so disabling an item takes effect without
        // setting its shortcut again.
        copy->setEnabled(false);
        QCOMPARE(menu.FindShortCut(16451), nullptr);
    }

    void choosingAnItemRaisesOnClickWithTheItem() {
        TPopupMenu menu;
        auto* item = new TMenuItem(&menu);
        QSignalSpy clicks(item, &TMenuItem::OnClick);
        // Both ways of choosing the item, Qt's trigger and the item's own Click, must raise
        // OnClick once each, which makes two.
        item->trigger();
        item->Click();
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks.at(0).at(0).value<QObject*>(), item);

        // Click on a disabled item raises nothing, so the count stays at 2.
        item->setEnabled(false);
        item->Click();
        QCOMPARE(clicks.count(), 2);
    }

    void aFailingClickHandlerIsShownAndStopsThere() {
        ShownExceptions().clear();
        TPopupMenu menu;
        auto* item = new TMenuItem(&menu);
        connect(item, &TMenuItem::OnClick, this,
                [](QObject*) { throw std::runtime_error("Cannot open clipboard"); });
        // The exception must not leave Click: it would end this test function. It is recorded
        // instead, with a full stop added to its message.
        item->Click();
        QCOMPARE(ShownExceptions(), QStringList{QStringLiteral("Cannot open clipboard.")});
    }

    void onPopupSettlesTheItemsBeforeTheMenuShows() {
        FieldWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* item = new TMenuItem(window.menu);
        item->setProperty("Caption", QStringLiteral("그라데이션..."));
        int popups = 0;
        // Starts as true so that the final check can only pass if the handler ran and found the
        // menu hidden.
        bool shownWhenRaised = true;
        connect(window.menu, &TPopupMenu::OnPopup, this, [&](QObject* sender) {
            QCOMPARE(sender, window.menu);
            ++popups;
            shownWhenRaised = window.menu->isVisible();
            // The first popup disables the item and the second enables it, matching the false and
            // true of the loop below.
            item->setEnabled(popups == 2);
        });
        for (const bool enabled : {false, true}) {
            window.menu->Popup(window.mapToGlobal(QPoint(20, 5)));
            // Waits with the event loop running, as the menu need not be visible when Popup
            // returns.
            QTRY_VERIFY(window.menu->isVisible());
            QCOMPARE(item->isEnabled(), enabled);
            window.menu->hide();
        }
        QCOMPARE(popups, 2);
        QVERIFY(!shownWhenRaised);
    }

    void anExceptionInOnPopupIsShownAndTheMenuStillOpens() {
        ShownExceptions().clear();
        FieldWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        connect(window.menu, &TPopupMenu::OnPopup, this,
                [](QObject*) { throw std::runtime_error("Cannot focus a disabled window"); });
        // The handler throws during this call, yet the menu has to become visible and the message
        // has to be recorded.
        window.menu->Popup(window.mapToGlobal(QPoint(20, 5)));
        QTRY_VERIFY(window.menu->isVisible());
        window.menu->hide();
        QCOMPARE(ShownExceptions(), QStringList{QStringLiteral("Cannot focus a disabled window.")});
    }

    void popupOpensAtThePoint() {
        FieldWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Popup takes screen coordinates, so the point in the window is mapped first and then
        // compared with the menu's own position.
        const QPoint at = window.mapToGlobal(QPoint(20, 5));
        window.menu->Popup(at);
        QTRY_VERIFY(window.menu->isVisible());
        QCOMPARE(window.menu->pos(), at);
        window.menu->hide();
    }
};

// qExec returns 0 when the tests pass; main adds up the results of the classes as its exit code.
int RunMenuTests(int argc, char** argv) {
    MenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "menu_test.moc"

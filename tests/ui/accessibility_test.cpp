// SPDX-License-Identifier: GPL-3.0-or-later
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "platform/colordialog/colordialogwindow.h"
#include "platform/colordialog/colorswatch.h"
#include "platform/colordialog/luminancebar.h"
#include "platform/colordialog/swatchgrid.h"
#include "tests/support/formcontrols.h"
#include "tests/ui/formfixture.h"
#include "ui/gradientdialog.h"
#include "ui/keptlinesdialog.h"

namespace {

// Drives the main form and its dialogs by keys, clicks and menu items, and compares what their
// accessible interfaces report with the expected roles, names, values and states. RecordFocus, the
// update handler for the whole run, sorts the events it knows into two static lists, which init
// empties after making a fresh form for each test. ToldEnabledOrDisabled and ToldValues then pick
// from those lists. Checks inside a dialog run through OnModal, where the mismatches found by
// Differs are joined into one text, and an empty text means that the test passes.
QAccessibleInterface* Interface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The object must have an accessible interface, since the result is used without a check for null.
QString Name(QObject* object) {
    return Interface(object)->text(QAccessible::Name);
}

// The roles and names of an interface's children, in their order.
QList<std::pair<QAccessible::Role, QString>> ChildrenOf(QAccessibleInterface* parent) {
    QList<std::pair<QAccessible::Role, QString>> children;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        children.append({child->role(), child->text(QAccessible::Name)});
    }
    return children;
}

// A focus event as screen readers get it: which object, and the name of what took the focus.
struct FocusEvent {
    QObject* object;
    // The index of the child the event is about, as the cell of a grid; -1 when the event is about
    // the object itself.
    int child;
    QString name;
};

// A static inside a function, because the update handler is a plain function pointer and can carry
// no state of its own.
std::vector<FocusEvent>& FocusEvents() {
    static std::vector<FocusEvent> events;
    return events;
}

// A change told to screen readers: of a state (which states changed) or of a value.
struct ChangeEvent {
    QObject* object;
    QAccessible::Event type;
    // Filled for StateChanged alone; it holds the states that flipped, not the states as they are
    // now.
    QAccessible::State changed;
    // Filled for ValueChanged alone, and an invalid QVariant otherwise.
    QVariant value;
};

std::vector<ChangeEvent>& ChangeEvents() {
    static std::vector<ChangeEvent> events;
    return events;
}

void RecordFocus(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) {
        // For an event about a child this is the child's interface, so the name recorded is that
        // of the cell and not of its grid. The name is read at once, as it stands when the event
        // comes, and is empty when there is no interface.
        QAccessibleInterface* target = event->accessibleInterface();
        FocusEvents().push_back({event->object(), event->child(),
                                 target ? target->text(QAccessible::Name) : QString()});
    } else if (event->type() == QAccessible::StateChanged) {
        ChangeEvents().push_back({event->object(),
                                  event->type(),
                                  static_cast<QAccessibleStateChangeEvent*>(event)->changedStates(),
                                  {}});
    } else if (event->type() == QAccessible::ValueChanged) {
        ChangeEvents().push_back({event->object(),
                                  event->type(),
                                  {},
                                  static_cast<QAccessibleValueChangeEvent*>(event)->value()});
    }
}

// The objects told to have been enabled or disabled.
QList<QObject*> ToldEnabledOrDisabled() {
    QList<QObject*> told;
    for (const ChangeEvent& event : ChangeEvents()) {
        // The bit says that the disabled state flipped, in either direction, so enabling and
        // disabling are both listed. An object is listed once for each such event, in the order
        // told, so a repeated event makes a comparison fail.
        if (event.type == QAccessible::StateChanged && event.changed.disabled) {
            told << event.object;
        }
    }
    return told;
}

// The values told of the object.
QStringList ToldValues(QObject* object) {
    QStringList told;
    for (const ChangeEvent& event : ChangeEvents()) {
        // Repeats are kept and the order is that of the events, so comparing with a list of one
        // value also proves that the value was told only once.
        if (event.type == QAccessible::ValueChanged && event.object == object) {
            told << event.value.toString();
        }
    }
    return told;
}

// The names of the selected items of a combo box's list, its one child.
QStringList SelectedItems(QObject* box) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box)->child(0);
    QStringList selected;
    // Without a list the loop never runs, and the result is as empty as that of a list with
    // nothing selected.
    for (int i = 0; list && i < list->childCount(); ++i) {
        if (list->child(i)->state().selected) {
            selected << list->child(i)->text(QAccessible::Name);
        }
    }
    return selected;
}

// Runs `act` on the next modal window of type T, then closes it; what `act` found amiss, or
// nothing.
template <class T>
QString OnModal(const std::function<void()>& open, const std::function<QString(T*)>& act) {
    // The starting text stays if no window of type T shows, so that case fails the test instead of
    // looking like an empty, passing result. The string is shared with the callback, so it stays
    // alive for as long as either of them holds it.
    auto said = std::make_shared<QString>(QStringLiteral("the window never showed"));
    // Set up before `open` runs, because a modal window in its own event loop holds that call
    // until the window closes. The callback runs inside that loop, and its close() is what lets
    // `open` return.
    WhenModalShows<T>([said, act](T* window) {
        *said = act(window);
        window->close();
    });
    open();
    return *said;
}

// Equal values give an empty string, which the callers drop from their lists. Differs("rows", 6,
// 5) gives "rows: expected 6, found 5". Roles are passed as int, so that they compare and print as
// plain numbers.
QString Differs(const QString& what, const QVariant& expected, const QVariant& actual) {
    return expected == actual ? QString()
                              : QStringLiteral("%1: expected %2, found %3")
                                    .arg(what, expected.toString(), actual.toString());
}

}  // namespace

// What a screen reader finds of the program: each window and control with a Korean name and its
// role; the menu's items named without their shortcuts; the colour dialog's grids as tables of
// cells named by their colours, the focused cell told as the keyboard moves.
class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Put in once for all the tests and taken out by cleanupTestCase. It stands before
        // accessibility is switched on, so nothing told from then on is missed.
        QAccessible::installUpdateHandler(&RecordFocus);
        // As a screen reader's bridge does: the components tell their events only then.
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        // A platform plugin may have no accessibility. A failure here, in initTestCase, keeps Qt
        // Test from running the tests, which could not hear any event.
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }
    void init() {
        CreateMainForm();
        // Emptied after the form is made, so that events told while it is built do not count as
        // the test's own.
        FocusEvents().clear();
        ChangeEvents().clear();
    }
    // The recorded events may now point to destroyed objects. They are not followed again, as the
    // next init empties both lists before a test reads them.
    void cleanup() { DestroyMainForm(); }

    void theMainWindowIsAFrameNamedByItsCaption() {
        QCOMPARE(Interface(Form1)->role(), QAccessible::Window);
        QCOMPARE(Name(Form1), Form1->windowTitle());
    }

    void theToolBarHoldsNamedControlsAndASeparator() {
        QAccessibleInterface* bar = Interface(Controls(Form1).ToolBar1());
        QCOMPARE(bar->role(), QAccessible::ToolBar);
        QCOMPARE(bar->text(QAccessible::Name), QString("도구 모음"));
        // The whole list is compared, so a child that is missing, added, renamed or out of order
        // fails the test. The separator counts as a child and has an empty name.
        QCOMPARE(ChildrenOf(bar), (QList<std::pair<QAccessible::Role, QString>>{
                                      {QAccessible::PushButton, "색상"},
                                      {QAccessible::ComboBox, "글자 색상"},
                                      {QAccessible::Separator, ""},
                                      {QAccessible::EditableText, "채팅 글"},
                                      {QAccessible::PushButton, "복사"},
                                      {QAccessible::PushButton, "도움말"},
                                  }));
        // ToolButton4 must offer no action at all, so that a screen reader does not present it as
        // something to press.
        QVERIFY(
            Interface(Controls(Form1).ToolButton4())->actionInterface()->actionNames().isEmpty());
    }

    void theColourBoxIsNamedForWhatItChoosesAndTellsItsColour() {
        QAccessibleInterface* box = Interface(Controls(Form1).ColorBox());
        QCOMPARE(box->text(QAccessible::Name), QString("글자 색상"));
        QCOMPARE(box->text(QAccessible::Value), QString("Black"));
        QCOMPARE(box->text(QAccessible::Description), QString("Black"));
        // The key takes the box from Black to Red. The name has to stay as it was while the value
        // and the description follow the colour, all read through the interface fetched before the
        // change.
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_R);
        QCOMPARE(box->text(QAccessible::Name), QString("글자 색상"));
        QCOMPARE(box->text(QAccessible::Value), QString("Red"));
        QCOMPARE(box->text(QAccessible::Description), QString("Red"));
    }

    // Told as Qt's combo box tells its entry; the list's selected item is where screen readers
    // find the entry of a box named for what it chooses.
    void theColourBoxsColourIsTheSelectedItemOfItsListAndToldWhenItChanges() {
        QCOMPARE(SelectedItems(Controls(Form1).ColorBox()), QStringList{"Black"});
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_R);
        QCOMPARE(SelectedItems(Controls(Form1).ColorBox()), QStringList{"Red"});
        // One value only: the events were emptied after the form was made, so the Black it starts
        // with is not among them, and the key press must tell Red exactly once.
        QCOMPARE(ToldValues(Controls(Form1).ColorBox()), QStringList{"Red"});
    }

    // A screen reader that stays connected hears of each change of an item's state, as of a
    // widget's: the items the menu enables once the field holds text, and disables again.
    void aMenuItemTellsWhenItIsEnabledOrDisabled() {
        QVERIFY(!EnabledItemsOfTheOpenedMenu().contains(Controls(Form1).N5()));
        // The first opening of the menu settles the states the items start with. What it told is
        // dropped, so that the list below holds only the changes brought by the typed letter.
        ChangeEvents().clear();
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "a");
        QVERIFY(EnabledItemsOfTheOpenedMenu().contains(Controls(Form1).N5()));
        // The gradient and the keeping of the line; nothing is kept, nor was anything before.
        QCOMPARE(ToldEnabledOrDisabled(),
                 (QList<QObject*>{Controls(Form1).N5(), Controls(Form1).N10()}));
        // The event says only that the state flipped, so the direction is read from the item
        // itself.
        QVERIFY(!Interface(Controls(Form1).N5())->state().disabled);
        ChangeEvents().clear();
        // Takes away the one letter typed, which leaves the field empty again; the same two items
        // must be told, now for being disabled.
        QTest::keyClick(Controls(Form1).RichEdit(), Qt::Key_Backspace);
        QVERIFY(!EnabledItemsOfTheOpenedMenu().contains(Controls(Form1).N5()));
        QCOMPARE(ToldEnabledOrDisabled(),
                 (QList<QObject*>{Controls(Form1).N5(), Controls(Form1).N10()}));
        QVERIFY(Interface(Controls(Form1).N5())->state().disabled);
    }

    void theMenusItemsAreNamedByTheirCaptionsWithTheirShortcutsAsKeyBindings() {
        QAccessibleInterface* menu = Interface(Controls(Form1).PopupMenu());
        QCOMPARE(ChildrenOf(menu), (QList<std::pair<QAccessible::Role, QString>>{
                                       {QAccessible::MenuItem, "복사"},
                                       {QAccessible::Separator, ""},
                                       {QAccessible::MenuItem, "바탕색 변경"},
                                       {QAccessible::Separator, ""},
                                       {QAccessible::MenuItem, "그라데이션..."},
                                       {QAccessible::MenuItem, "마크업 붙여넣기"},
                                       {QAccessible::Separator, ""},
                                       {QAccessible::MenuItem, "색상 추가..."},
                                       {QAccessible::Separator, ""},
                                       {QAccessible::MenuItem, "줄 보관..."},
                                       {QAccessible::MenuItem, "보관한 줄..."},
                                   }));
        // Separators take up indexes too: 0 is the copying, 1 a separator, 2 the background
        // colour, 3 a separator and 4 the gradient. The child() calls below count on this order.
        QAccessibleInterface* copy = menu->child(0);
        QCOMPARE(copy->text(QAccessible::Accelerator), QString("Ctrl+C"));
        QAccessibleActionInterface* press = copy->actionInterface();
        QVERIFY(press);
        QCOMPARE(press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(press->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{"Ctrl+C"});
        QCOMPARE(menu->child(2)->text(QAccessible::Accelerator), QString("Ctrl+B"));
        // An item without a shortcut gives an empty accelerator.
        QCOMPARE(menu->child(4)->text(QAccessible::Accelerator), QString());
        // Parent and child must find each other. The second check compares pointers, so the item
        // has to give back the very interface through which the menu was reached.
        QCOMPARE(menu->indexOfChild(copy), 0);
        QCOMPARE(copy->parent(), menu);
    }

    void aMenuItemsPressActionActsAsChoosingIt() {
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "abc");
        // Has to exist before the action runs: it takes the place of the program's clipboard from
        // its construction to the end of the test, and the copied text lands in its list.
        RecordingClipboard clipboard;
        Interface(Controls(Form1).PopupMenu())
            ->child(0)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // Exactly one write: the typed text follows the colon, and the colour follows the
        // semicolon as three numbers, 0 0 0 for the black the form starts with.
        QCOMPARE(clipboard.writes, std::vector<std::string>{"[charname:abc;0 0 0]"});
    }

    void theGradientDialogsControlsAreNamedWithoutAccessKeys() {
        // The gradient's item is disabled while the field is empty, so text has to be typed first.
        // The preview's description is compared with the same text further down.
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "가나다");
        QCOMPARE(OnModal<TGradientDialog>(
                     [] { Controls(Form1).N5()->Click(); },
                     [](TGradientDialog* dialog) {
                         // Collects the result of each check, empty ones included, so that one run
                         // names all the mismatches; the empty ones are removed before joining.
                         QStringList wrong;
                         const std::pair<QObject*, QString> names[] = {
                             {Controls(dialog).StartColorBox(), "시작 색상"},
                             {Controls(dialog).StartColorButton(), "시작 색상 고르기"},
                             {Controls(dialog).EndColorBox(), "끝 색상"},
                             {Controls(dialog).EndColorButton(), "끝 색상 고르기"},
                             {Controls(dialog).StartAddButton(), "시작 색상 뒤에 색상 추가"},
                             {Controls(dialog).EndRemoveButton(), "끝 색상 빼기"},
                             {Controls(dialog).PresetBox(), "프리셋"},
                             {Controls(dialog).SavePresetButton(), "프리셋 저장"},
                             {Controls(dialog).DeletePresetButton(), "프리셋 삭제"},
                             {Controls(dialog).StepsEdit(), "단계"},
                             {Controls(dialog).Preview(), "미리 보기"},
                         };
                         for (const auto& [control, name] : names) {
                             wrong << Differs(control->objectName(), name, Name(control));
                         }
                         // A middle stop is named by its place.
                         Controls(dialog).StartAddButton()->click();
                         // Row 0 is the start colour, so the stop just added after it is row 1.
                         // The fixed controls were checked before the click, while the dialog
                         // still had only the rows it opened with.
                         const TStopRows::Row& middle = dialog->StopRows().RowAt(1);
                         wrong << Differs("middle stop", "중간 색상 1", Name(middle.box));
                         wrong << Differs("middle stop's button", "중간 색상 1 고르기",
                                          Name(middle.pick));
                         QAccessibleInterface* preview = Interface(Controls(dialog).Preview());
                         wrong << Differs("preview's role", int(QAccessible::Graphic),
                                          int(preview->role()));
                         wrong << Differs("preview's description", "가나다",
                                          preview->text(QAccessible::Description));
                         wrong << Differs(
                             "start colour", "Black",
                             Interface(Controls(dialog).StartColorBox())->text(QAccessible::Value));
                         wrong.removeAll(QString());
                         return wrong.join("; ");
                     }),
                 QString());
    }

    void thePresetBoxIsNamedForWhatItChoosesWhicheverPresetItShows() {
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "가나다");
        QCOMPARE(OnModal<TGradientDialog>(
                     [] { Controls(Form1).N5()->Click(); },
                     [](TGradientDialog* dialog) {
                         QStringList wrong;
                         // No preset is chosen when the dialog opens, so no item of the list may
                         // be selected.
                         wrong << Differs("no preset's selected items", "",
                                          SelectedItems(Controls(dialog).PresetBox()).join("|"));
                         Controls(dialog).PresetBox()->setFocus();
                         // Emptied after the focus has moved and just before the key, so that the
                         // told values are those of the key press alone.
                         ChangeEvents().clear();
                         // From no choice, Down goes to the first preset. The name must still say
                         // what the box is for, while the value and the selected item give the
                         // preset.
                         QTest::keyClick(Controls(dialog).PresetBox(), Qt::Key_Down);
                         QAccessibleInterface* box = Interface(Controls(dialog).PresetBox());
                         wrong << Differs("name", "프리셋", box->text(QAccessible::Name));
                         wrong << Differs("value", "무지개", box->text(QAccessible::Value));
                         wrong << Differs("selected items", "무지개",
                                          SelectedItems(Controls(dialog).PresetBox()).join("|"));
                         wrong << Differs("told values", "무지개",
                                          ToldValues(Controls(dialog).PresetBox()).join("|"));
                         wrong.removeAll(QString());
                         return wrong.join("; ");
                     }),
                 QString());
    }

    void theKeptLinesDialogsAreNamedWithoutAccessKeys() {
        // Kept before the dialog opens, so that it has a line to show. The text is in code page
        // 949: B0 A1 is 가 and B3 AA is 나, which the preview must describe as 가나.
        Form1->Settings().PutKeptLine({"인사", "[charname:\xB0\xA1\xB3\xAA;1 0 0]"});
        QCOMPARE(OnModal<TKeptLinesDialog>(
                     [] { Controls(Form1).N11()->Click(); },
                     [](TKeptLinesDialog* dialog) {
                         QStringList wrong;
                         const std::pair<QObject*, QString> names[] = {
                             {Controls(dialog).LineList(), "보관한 줄"},
                             {Controls(dialog).Preview(), "미리 보기"},
                             {Controls(dialog).PutBackButton(), "넣기"},
                             {Controls(dialog).DeleteButton(), "삭제"},
                             {Controls(dialog).CloseButton(), "닫기"},
                         };
                         for (const auto& [control, name] : names) {
                             wrong << Differs(control->objectName(), name, Name(control));
                         }
                         // The test selects nothing itself, so the dialog has to open with its one
                         // line already shown in the preview.
                         wrong << Differs(
                             "preview's description", "가나",
                             Interface(Controls(dialog).Preview())->text(QAccessible::Description));
                         wrong.removeAll(QString());
                         return wrong.join("; ");
                     }),
                 QString());
        // Keeping a line needs text in the field, as the item is disabled without it. The dialog
        // that asks for the name is closed rather than accepted, and only its names are read.
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "abc");
        QCOMPARE(
            OnModal<QInputDialog>(
                [] { Controls(Form1).N10()->Click(); },
                [](QInputDialog* dialog) {
                    QStringList wrong;
                    wrong << Differs("name field", "이름", Name(dialog->findChild<QLineEdit*>()));
                    // The buttons are asked for by their standard kind and not by their text, so
                    // the check proves the Korean wording and the absence of an access key in it.
                    auto* buttons = dialog->findChild<QDialogButtonBox*>();
                    wrong << Differs("OK", "확인", Name(buttons->button(QDialogButtonBox::Ok)));
                    wrong << Differs("Cancel", "취소",
                                     Name(buttons->button(QDialogButtonBox::Cancel)));
                    wrong.removeAll(QString());
                    return wrong.join("; ");
                }),
            QString());
    }

    void theColourGridsAreTablesOfCellsNamedByTheirColours() {
        QCOMPARE(OnModal<ColorDialogWindow>(
                     [] { Controls(Form1).btnColor()->click(); },
                     [](ColorDialogWindow* window) {
                         auto* basic = window->findChild<SwatchGrid*>("basicColors");
                         // The window shows before it is active and its grid has the focus.
                         if (!QTest::qWaitFor([basic] { return basic->hasFocus(); })) {
                             return QStringLiteral("the basic colours never took the focus");
                         }
                         QAccessibleInterface* grid = Interface(basic);
                         QAccessibleTableInterface* table = grid->tableInterface();
                         QStringList wrong;
                         wrong << Differs("role", int(QAccessible::Table), int(grid->role()));
                         wrong << Differs("name", "기본 색", grid->text(QAccessible::Name));
                         // Returns at once, with the mismatches found so far, since everything
                         // below calls through the table interface.
                         if (!table) {
                             return wrong.join("; ") + "; no table";
                         }
                         // The 6 rows of 8 columns give 48 cells, and the empty custom cells are
                         // not part of this grid.
                         wrong << Differs("cells", 48, grid->childCount());
                         wrong << Differs("rows", 6, table->rowCount());
                         wrong << Differs("columns", 8, table->columnCount());
                         // A colour without a name of its own is given as its red, green and blue
                         // numbers.
                         wrong << Differs("first", "255,128,128",
                                          grid->child(0)->text(QAccessible::Name));
                         // The labels count from one and cellAt from zero, row before column, so
                         // row 2, column 1 is cellAt(1, 0).
                         wrong << Differs("row 2, column 1", "Red",
                                          table->cellAt(1, 0)->text(QAccessible::Name));
                         // The cell of the colour the form starts with, which the dialog opens on.
                         // Its index counts along the rows: 5 * 8 + 0 = 40, as checked below.
                         QAccessibleInterface* black = table->cellAt(5, 0);
                         wrong << Differs("row 6, column 1", "Black",
                                          black->text(QAccessible::Name));
                         wrong << Differs("cell role", int(QAccessible::Cell), int(black->role()));
                         // The states are single bits of a wide integer; the cast to bool gives
                         // both sides of the comparison the same type.
                         wrong << Differs("the marked cell is selected", true,
                                          bool(black->state().selected));
                         wrong << Differs("the keyboard is on the marked cell", true,
                                          bool(black->state().focused));
                         // QPoint takes x before y, so the column stands first: column 0, row 5.
                         wrong << Differs("its place", QVariant(QPoint(0, 5)),
                                          QPoint(black->tableCellInterface()->columnIndex(),
                                                 black->tableCellInterface()->rowIndex()));
                         wrong << Differs("the cell's index", 40, grid->indexOfChild(black));
                         wrong << Differs("the cell's parent", true, black->parent() == grid);
                         auto* custom = window->findChild<SwatchGrid*>("customColors");
                         // A custom cell that holds no colour still needs a name, or a screen
                         // reader would have nothing to say on it.
                         wrong << Differs("an empty cell", "빈 칸",
                                          Interface(custom)->child(0)->text(QAccessible::Name));
                         wrong.removeAll(QString());
                         return wrong.join("; ");
                     }),
                 QString());
    }

    void theFocusedCellIsToldAsTheArrowKeysMove() {
        QCOMPARE(OnModal<ColorDialogWindow>(
                     [] { Controls(Form1).btnColor()->click(); },
                     [](ColorDialogWindow* window) {
                         auto* basic = window->findChild<SwatchGrid*>("basicColors");
                         QStringList wrong;
                         // The cell follows the grid's own focus event, once the event loop runs.
                         if (!QTest::qWaitFor([&] {
                                 // The list may still be empty at the first polls, so that is
                                 // tested before back() is used. Child 40 is the black cell, row 5
                                 // of 8 columns, on which the dialog opens.
                                 return !FocusEvents().empty() &&
                                        FocusEvents().back().object == basic &&
                                        FocusEvents().back().child == 40;
                             })) {
                             wrong << "the marked cell was not told when the grid took the focus";
                         }
                         // Each key starts where the one before it ended, so the order matters.
                         // Home goes from cell 40 to cell 0, Right to 1, and Down by a row of 8 to
                         // 9; End goes to the white cell and Up to the one a row above it.
                         for (const auto& [key, name] : {std::pair{Qt::Key_Home, "255,128,128"},
                                                         {Qt::Key_Right, "255,255,128"},
                                                         {Qt::Key_Down, "Yellow"},
                                                         {Qt::Key_End, "White"},
                                                         {Qt::Key_Up, "64,0,128"}}) {
                             QTest::keyClick(basic, key);
                             // The move is told while the key is handled, so there is no wait. If
                             // a key told nothing, this would still be the former event, whose
                             // name differs from the one expected.
                             const FocusEvent& told = FocusEvents().back();
                             // An event of another object gives an empty name and so counts as a
                             // mismatch.
                             wrong << Differs(QKeySequence(key).toString(), name,
                                              told.object == basic ? told.name : QString());
                         }
                         wrong.removeAll(QString());
                         return wrong.join("; ");
                     }),
                 QString());
    }

    void theCurrentColourAndTheLuminanceAreToldByTheirValues() {
        QCOMPARE(OnModal<ColorDialogWindow>(
                     [] { Controls(Form1).btnColor()->click(); },
                     [](ColorDialogWindow* window) {
                         window->ShowCustomPart();
                         // Pure red makes the figures below easy to follow: its largest part is
                         // 255 and its smallest 0, so its luminance is half of the scale, which is
                         // 120 on a bar that goes up to 240.
                         window->SetCurrentColor(QColor(255, 0, 0));
                         QAccessibleInterface* swatch =
                             Interface(window->findChild<ColorSwatch*>("currentColorSwatch"));
                         QAccessibleInterface* bar =
                             Interface(window->findChild<LuminanceBar*>("luminanceBar"));
                         QStringList wrong;
                         wrong << Differs("swatch", int(QAccessible::Graphic), int(swatch->role()));
                         wrong << Differs("swatch's colour", "Red",
                                          swatch->text(QAccessible::Description));
                         wrong << Differs("bar", int(QAccessible::Slider), int(bar->role()));
                         // A bar without a value interface is noted as a mismatch, so the other
                         // findings are still reported.
                         if (QAccessibleValueInterface* value = bar->valueInterface()) {
                             wrong << Differs("luminance", 120, value->currentValue());
                             wrong << Differs("highest", 240, value->maximumValue());
                         } else {
                             wrong << "the luminance bar has no value";
                         }
                         wrong.removeAll(QString());
                         return wrong.join("; ");
                     }),
                 QString());
    }
};

// Lets other code make the test without seeing its class, which is declared only here. The object
// has no parent, so it belongs to the caller.
QObject* NewAccessibilityTest() {
    return new AccessibilityTest;
}

#include "accessibility_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/session/session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QWindow>

#include <algorithm>

#include "tests/session/cp949.h"
#include "tests/session/randomtext.h"
#include "tests/session/sessionhelpers.h"
#include "tests/support/formcontrols.h"
#include "ui/Unit1.h"

using session::Hex;
using session::Printable;
using session::ToTColor;

namespace {

constexpr int kPageSize = 7;  // the open list shows 8 entries; a page moves by one less

}  // namespace

// The window gets the key first and the model then follows the same character along the path for
// its focus. The text must not be empty, as its first code point is read.
void Session::TypeCharacter(const QString& character) {
    const Focus at = focus_;
    // ASCII comes with its own key, anything else as a key of no name that types it.
    if (character.size() == 1 && character.front().unicode() < 0x80) {
        QTest::keyClick(KeyTarget(), static_cast<char>(character.front().unicode()));
    } else {
        QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key_unknown, character, Qt::NoModifier);
    }
    const std::vector<char32_t> points = model::CodePoints(character);
    const std::optional<std::string> bytes = model::Cp949Of(points.front());
    switch (at) {
        case Focus::Field:
            TypeInField(character);
            break;
        case Focus::Box:
            // Only a space may open the list, and only when the type-ahead leaves it unused.
            TypeInBox(bytes, character == QStringLiteral(" "));
            break;
        case Focus::List:
            ListKey(Qt::Key_unknown, character);
            break;
    }
}

void Session::TypeInField(const QString& character) {
    // The key-press handler sees the character's code page bytes and discards only 13.
    fieldModel_.Insert(model::FieldPieces(character, model::Tint::Insertion));
}

// There are three results: a new entry is chosen and its colour applied, the character is consumed
// without a change, or it is left over and may open the list. A character without code page bytes
// arrives as no value.
void Session::TypeInBox(const std::optional<std::string>& bytes, bool opensListWhenLeft) {
    const model::ColorBoxModel::Outcome outcome = boxModel_.Type(bytes, now_);
    if (outcome.changed) {
        ColorBoxChange();
    } else if (!outcome.consumed && opensListWhenLeft) {
        focus_ = Focus::List;
        highlighted_ = boxModel_.selected;
    }
}

// Shared end of each way to choose an entry. The colour becomes the one the next dialog opens
// with, goes to the field, and the focus moves there, so the next key typed lands in the text and
// not in the box.
void Session::ColorBoxChange() {
    const TColor color = boxModel_.Selected();
    dialogColor_ = color;
    fieldModel_.ApplyColor(color);
    focus_ = Focus::Field;
}

// The order of the steps decides what a key means: movement first, then Tab, then type-ahead, and
// opening the list last. Ctrl, Alt and Meta rule out movement and type-ahead, while Shift does not
// count as a command.
void Session::BoxKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command) {
        const model::ColorBoxModel::Outcome moved =
            boxModel_.Move(key, boxModel_.selected, kPageSize);
        if (moved.consumed) {
            if (moved.changed) {
                ColorBoxChange();
            }
            // A consumed movement key ends here even if the entry stayed the same.
            return;
        }
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Tab also passes through the type-ahead as a character, which can affect its state, but
        // the outcome is ignored: the focus goes to the field either way.
        boxModel_.Type(std::string("\t"), now_);
        focus_ = Focus::Field;
        return;
    }
    const bool opens = (key == Qt::Key_F4 && !command) || (key == Qt::Key_Space && !command) ||
                       (key == Qt::Key_Down && modifiers == Qt::AltModifier);
    // Type-ahead comes before opening, so a space that it consumes does not open the list.
    if (!command && !text.isEmpty()) {
        const model::ColorBoxModel::Outcome typed =
            boxModel_.Type(model::Cp949Of(model::CodePoints(text).front()), now_);
        if (typed.changed) {
            ColorBoxChange();
            return;
        }
        if (typed.consumed) {
            return;
        }
    }
    if (opens) {
        focus_ = Focus::List;
        highlighted_ = boxModel_.selected;
    }
}

// Works like BoxKey, but movement starts from the highlighted entry, and Enter and Escape close
// the list.
void Session::ListKey(Qt::Key key, const QString& text) {
    const model::ColorBoxModel::Outcome moved = boxModel_.Move(key, highlighted_, kPageSize);
    if (moved.consumed) {
        // Updated before the colour change, so the highlight and the selected entry agree even if
        // the list stays open.
        highlighted_ = boxModel_.selected;
        if (moved.changed) {
            ColorBoxChange();
        }
        return;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        boxModel_.Type(std::string("\t"), now_);
        focus_ = Focus::Field;
        return;
    }
    // Enter and Escape are handled further down, so they must come with their control character as
    // text; without it the key would end here.
    if (text.isEmpty()) {
        return;
    }
    const model::ColorBoxModel::Outcome typed =
        boxModel_.Type(model::Cp949Of(model::CodePoints(text).front()), now_);
    if (typed.consumed) {
        highlighted_ = boxModel_.selected;
        if (typed.changed) {
            ColorBoxChange();
        }
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter applies the colour even when the highlighted entry was already selected, unlike
        // movement, which needs a change.
        boxModel_.Choose(highlighted_);
        ColorBoxChange();
    } else if (key == Qt::Key_Escape) {
        // Escape goes back to the box without touching the selected entry or the field.
        focus_ = Focus::Box;
    }
}

void Session::InputMethod() {
    const bool composed = Chance(40);
    const int count = composed ? 1 + Uniform(3) : 1;
    QString commit;
    for (int i = 0; i < count; ++i) {
        // Seven in ten are Hangul syllables, drawn from U+AC00 to U+D7A3; the rest are a letter, é
        // or a no-break space. Each is one UTF-16 unit, so taking them one at a time below splits
        // no character.
        const int kind = Uniform(10);
        if (kind < 7) {
            commit += QChar(char16_t(0xAC00 + Uniform(11172)));
        } else if (kind == 7) {
            commit += QChar(char16_t('a' + Uniform(26)));
        } else if (kind == 8) {
            commit += QStringLiteral("é");
        } else {
            commit += QStringLiteral("\u00A0");
        }
    }
    if (!composed) {
        Count("input method commit");
        Note(QStringLiteral("input method commits %1").arg(Printable(commit)));
        Commit(commit);
        // A commit with no composition before it replaces the selection as a typed key does.
        fieldModel_.Insert(model::FieldPieces(commit, model::Tint::Insertion));
        return;
    }
    // A syllable composed in steps: the preedit shows it, the commit puts it in the field; a
    // commit may come with the next syllable's first preedit.
    Count("input method composition");
    Note(QStringLiteral("input method composes %1").arg(Printable(commit)));
    QString preedit;
    for (qsizetype i = 0; i < commit.size(); ++i) {
        const QString syllable = commit.mid(i, 1);
        // The preceding commit may already have shown this first consonant. Two syllables
        // therefore take five events: consonant, first syllable, its commit with the next
        // consonant, second syllable, and its commit.
        if (preedit != QStringLiteral("ㅎ")) {
            Commit(QString(), QStringLiteral("ㅎ"));
        }
        Commit(QString(), syllable);
        const bool last = i + 1 == commit.size();
        // The last commit carries no preedit, so no composition is left open when the window is
        // checked.
        preedit = last ? QString() : QStringLiteral("ㅎ");
        Commit(syllable, preedit);
        // Each syllable's commit replaces the selection as a typed key does.
        fieldModel_.Insert(model::FieldPieces(syllable, model::Tint::Insertion));
    }
}

void Session::PastePlain() {
    const QString text = session::RandomCharacters(random_, session::RandomLength(random_));
    Count("paste text");
    Note(QStringLiteral("paste text of %1 characters: %2")
             .arg(text.size())
             .arg(Printable(text.left(40))));
    QGuiApplication::clipboard()->setText(text);
    Key(Qt::Key_V, Qt::ControlModifier);
    // Pasted plain text takes the typing colour; only the limit applies, not the key-press handler.
    fieldModel_.Insert(model::FieldPieces(text, model::Tint::Insertion));
}

void Session::PasteHtml() {
    const QString html = session::RandomHtml(random_);
    Count("paste HTML");
    Note(QStringLiteral("paste HTML %1").arg(Printable(html.left(80))));
    // Without a parent on purpose: the clipboard takes ownership of the data.
    auto* data = new QMimeData;
    data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
    // Copied before the key, because the resync overwrites the model and CheckReplacedOnly needs
    // the old state to tell what the paste replaced.
    const model::FieldModel before = fieldModel_;
    Key(Qt::Key_V, Qt::ControlModifier);
    // What HTML leaves of itself is Qt's reading of it: the model takes the result from the
    // field, after checking that only the selection was replaced, within the limit.
    ResyncEverything();
    CheckReplacedOnly(before);
}

void Session::PlaceCaretByClick(bool extend) {
    // Only places on screen can be aimed at. With none, the action ends without being counted or
    // noted.
    const std::vector<int> visible = VisiblePositions();
    if (visible.empty()) {
        return;
    }
    const int target = visible[static_cast<std::size_t>(Uniform(int(visible.size())))];
    Count(extend ? "Shift+click in the field" : "click in the field");
    Note(QStringLiteral("%1click in the field before cell %2")
             .arg(extend ? "Shift+" : "")
             .arg(target));
    ClickAt(field_->viewport(), *PointOf(target), Qt::LeftButton,
            extend ? Qt::ShiftModifier : Qt::NoModifier);
    focus_ = Focus::Field;
    // A shifted click keeps the anchor and moves only the caret's end; a plain one puts both at
    // the target.
    fieldModel_.Select(extend ? fieldModel_.anchor : target, target);
}

void Session::DragInField() {
    const std::vector<int> visible = VisiblePositions();
    std::vector<int> outside;
    // A press inside the selection would start dragging the selected text away.
    for (const int p : visible) {
        // The ends of the selection count as inside: with 3 to 6 selected, a press may start at 2
        // or 7 but not at 3 or 6.
        if (!fieldModel_.HasSelection() || p < fieldModel_.SelStart() || p > fieldModel_.SelEnd()) {
            outside.push_back(p);
        }
    }
    if (outside.empty() || visible.empty()) {
        return;
    }
    const int from = outside[static_cast<std::size_t>(Uniform(int(outside.size())))];
    const int to = visible[static_cast<std::size_t>(Uniform(int(visible.size())))];
    Count("drag in the field");
    Note(QStringLiteral("drag in the field from before cell %1 to before cell %2")
             .arg(from)
             .arg(to));
    QWidget* top = form_;
    QWindow* window = top->windowHandle();
    // Both points are worked out before the press, since the field may scroll during the drag.
    const QPoint start = field_->viewport()->mapTo(top, *PointOf(from));
    const QPoint end = field_->viewport()->mapTo(top, *PointOf(to));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, (start + end) / 2);
    QTest::mouseMove(window, end);
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    focus_ = Focus::Field;
    // The press places the anchor exactly; where the drag ends follows Qt's hit testing while
    // the field scrolls along with the selection, so the caret's end is taken from the field.
    // The text must stay as it was.
    ResyncSelection();
    if (fieldModel_.anchor != from) {
        Fail(
            QStringLiteral("the drag's selection starts at %1, not where the button went down (%2)")
                .arg(fieldModel_.anchor)
                .arg(from));
    }
    // Only counted, not failed: the model has already taken the field's own caret.
    if (fieldModel_.position != to) {
        Count("drags ended beside the aimed cell");
    }
}

void Session::ClickBox() {
    Count("click the colour box");
    Note(QStringLiteral("click the colour box"));
    ClickAt(box_, box_->rect().center());
    focus_ = Focus::List;
    // The list opens with the selected entry highlighted, and ListKey moves on from there.
    highlighted_ = boxModel_.selected;
}

void Session::ClickListEntry() {
    QAbstractItemView* view = box_->view();
    std::vector<int> rows;
    for (int row = 0; row < box_->count(); ++row) {
        const QRect rect = view->visualRect(box_->model()->index(row, 0));
        // Entries cut off by the edge are left out, so the middle of a chosen row is within view.
        if (view->viewport()->rect().contains(rect)) {
            rows.push_back(row);
        }
    }
    if (rows.empty()) {
        Fail(QStringLiteral("the open list shows no entry"));
        return;
    }
    const int row = rows[static_cast<std::size_t>(Uniform(int(rows.size())))];
    Count("open list: click an entry");
    Note(QStringLiteral("in the list click entry %1").arg(row));
    const QPoint point = view->visualRect(box_->model()->index(row, 0)).center();
    QWidget* top = view->window();
    // Moving onto the entry first, as a hand does: it also ends the pause in which a list
    // opened by a click ignores the release of that click.
    QTest::mouseMove(top->windowHandle(), view->viewport()->mapTo(top, point));
    ClickAt(view->viewport(), point);
    // A click applies the entry's colour even if that entry was selected before, as Enter does.
    boxModel_.Choose(row);
    ColorBoxChange();
}

void Session::ColorButton() {
    const std::optional<QColor> answer = RandomAnswer();
    Count(answer ? "colour button, OK" : "colour button, Cancel");
    Note(answer ? QStringLiteral("colour button, pick %1").arg(answer->name())
                : QStringLiteral("colour button, Cancel"));
    // The colour box, this button and the background command all share dialogColor_: whichever set
    // it last decides what the next dialog opens with. It is kept here because an accepted answer
    // replaces it below.
    const TColor openWith = dialogColor_;
    ArmDialog(answer);
    ClickAt(Controls(form_).btnColor(), Controls(form_).btnColor()->rect().center());
    // The handler stops the timer only when it meets a dialog it knows; this covers the case that
    // none appeared.
    dialogTimer_.stop();
    if (!dialog_.colorDialogShown) {
        Fail(QStringLiteral("the colour button opened no colour dialog"));
        return;
    }
    if (ToTColor(dialog_.openedWith) != openWith) {
        Fail(QStringLiteral("the colour dialog opened with %1, expected %2")
                 .arg(Hex(ToTColor(dialog_.openedWith)), Hex(openWith)));
    }
    if (answer) {
        const TColor picked = ToTColor(*answer);
        dialogColor_ = picked;
        // The picked colour goes to the box and to the next dialog. The field's model and the
        // focus are left alone here, so the wait below expects the focus where it was.
        boxModel_.Pick(picked);
    }
    if (!WaitForWindowAndFocus()) {
        Fail(QStringLiteral("the window and its focus did not come back after the colour dialog"));
    }
}

void Session::ChooseBackground(bool byMenu) {
    const std::optional<QColor> answer = RandomAnswer();
    Count(byMenu ? "background by the menu" : "background by Ctrl+B");
    Note(QStringLiteral("background %1, %2")
             .arg(byMenu ? "by the menu" : "by Ctrl+B",
                  answer ? QStringLiteral("pick ") + answer->name() : QStringLiteral("Cancel")));
    const TColor openWith = dialogColor_;
    ArmDialog(answer);
    // The two ways differ in focus: ContextMenu moves it to the field, while the shortcut leaves
    // it where it was, and the wait at the end expects just that.
    if (byMenu) {
        ContextMenu(2);
    } else {
        Key(Qt::Key_B, Qt::ControlModifier);
    }
    dialogTimer_.stop();
    if (!dialog_.colorDialogShown) {
        Fail(QStringLiteral("the background command opened no colour dialog"));
        return;
    }
    if (ToTColor(dialog_.openedWith) != openWith) {
        Fail(QStringLiteral("the colour dialog opened with %1, expected %2")
                 .arg(Hex(ToTColor(dialog_.openedWith)), Hex(openWith)));
    }
    if (answer) {
        // A picked background is also what the next colour dialog opens with, but it does not
        // enter the colour box. Cancel changes neither.
        dialogColor_ = ToTColor(*answer);
        background_ = dialogColor_;
    }
    if (!WaitForWindowAndFocus()) {
        Fail(QStringLiteral("the window and its focus did not come back after the colour dialog"));
    }
}

// Right-clicks a random visible place, or a fixed corner when there is none. The model's selection
// is not touched, so the click must leave the field's selection as it was.
void Session::ContextMenu(int item) {
    const std::vector<int> visible = VisiblePositions();
    const QPoint at = visible.empty()
                          ? QPoint(5, 5)
                          : *PointOf(visible[std::size_t(Uniform(int(visible.size())))]);
    if (item < 0) {
        Count("context menu, closed with Escape");
        Note(QStringLiteral("context menu, Escape"));
    }
    ClickAt(field_->viewport(), at, Qt::RightButton);
    focus_ = Focus::Field;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Also catches the case that no popup opened, as the cast then gives null.
    if (menu != Controls(form_).PopupMenu()) {
        Fail(QStringLiteral("a right click in the field opened no context menu"));
        return;
    }
    if (item < 0) {
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    // The index must be 0 to 5. The callers use 0 for copy, 2 for the background, 4 for the
    // gradient and 5 for pasting markup, so a change in the menu's order has to be followed here.
    QAction* const items[] = {Controls(form_).N1(), Controls(form_).N2(), Controls(form_).N3(),
                              Controls(form_).N4(), Controls(form_).N5(), Controls(form_).N6()};
    QAction* action = items[item];
    const QPoint point = menu->actionGeometry(action).center();
    QTest::mouseMove(menu->windowHandle(), point);
    // If the item opens a dialog, this call returns only once the dialog is closed, so callers arm
    // the script beforehand.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, point);
    // Left open, the menu would take the keys of the actions that follow.
    if (!action->isEnabled() && QApplication::activePopupWidget() == menu) {
        QTest::keyClick(menu, Qt::Key_Escape);  // a disabled item leaves the menu open
    }
}

void Session::Help() {
    Count("help");
    Note(QStringLiteral("help button"));
    // The message box is accepted whatever the answer; arming is needed to clear the earlier
    // script and start the timer.
    ArmDialog(std::nullopt);
    ClickAt(Controls(form_).BtnHelp(), Controls(form_).BtnHelp()->rect().center());
    dialogTimer_.stop();
    if (!dialog_.messageShown) {
        Fail(QStringLiteral("the help button showed no message"));
    }
    if (!WaitForWindowAndFocus()) {
        Fail(QStringLiteral("the window and its focus did not come back after the message"));
    }
}

void Session::StepHistory(bool redo) {
    // Redo has two shortcuts and draws one of them; undo has one and draws nothing.
    const int how = redo ? Uniform(2) : 0;
    Count(redo ? "redo" : "undo");
    Note(redo ? (how == 0 ? QStringLiteral("Ctrl+Shift+Z") : QStringLiteral("Ctrl+Y"))
              : QStringLiteral("Ctrl+Z"));
    if (!redo) {
        Key(Qt::Key_Z, Qt::ControlModifier);
    } else if (how == 0) {
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        Key(Qt::Key_Y, Qt::ControlModifier);
    }
    // The history's steps are Qt's: the model takes the result from the field, whose limit
    // and code page must hold all the same.
    ResyncEverything();
}

void Session::ModelCopy(bool failing) {
    // Copying an empty field writes nothing and moves neither selection nor focus.
    if (fieldModel_.cells.empty()) {
        return;
    }
    if (failing) {
        // The failed copy must show exactly this message, while no clipboard write is expected.
        expectedExceptions_ << QStringLiteral("Cannot open clipboard.");
        // The selection, its direction and the colour set for the next typed text stay as they
        // were; the walk gave the field the focus.
        focus_ = Focus::Field;
        return;
    }
    // A copy that succeeds leaves the whole text selected, drops the colour set for the next typed
    // text and gives the field the focus.
    expectedWrites_.push_back(model::MarkupOf(fieldModel_, decimalSeparator_));
    fieldModel_.Select(0, fieldModel_.Size());
    fieldModel_.pending.reset();
    focus_ = Focus::Field;
}

// The way is an index from 0 to 2 into the names below. Window and model copy separately, and
// their markup is then compared.
void Session::Copy(int how, bool failing) {
    static const char* const ways[] = {"Ctrl+C", "copy button", "context menu copy"};
    Count(std::string(failing ? "failing " : "") + ways[how]);
    Note(QStringLiteral("%1%2").arg(failing ? "clipboard held open, " : "", ways[how]));
    const Focus at = focus_;
    // Held open for this one copy only; it is reset below so that later writes go through.
    clipboard_.failing = failing;
    const std::size_t writes = clipboard_.writes.size();
    if (how == 0) {
        Key(Qt::Key_C, Qt::ControlModifier);
        // Ctrl+C copies the field only when the field has the focus. The button and the menu copy
        // from anywhere.
        if (at == Focus::Field) {
            ModelCopy(failing);
        }
    } else if (how == 1) {
        ClickAt(Controls(form_).btnCopy(), Controls(form_).btnCopy()->rect().center());
        ModelCopy(failing);
    } else {
        ContextMenu(0);
        ModelCopy(failing);
    }
    clipboard_.failing = false;
    // Copies that wrote nothing, such as those of an empty field, have no markup to compare.
    if (clipboard_.writes.size() > writes && !failing) {
        Count("copies compared");
        if (clipboard_.writes.back() != expectedWrites_.back()) {
            Fail(QStringLiteral("the clipboard holds\n  %1\nthe model's markup is\n  %2")
                     .arg(Printable(clipboard_.writes.back()), Printable(expectedWrites_.back())));
        }
        // Checked against the field itself, not the model, right after the write and before
        // pending events are processed.
        if (field_->SelStart() != 0 || field_->SelLength() != field_->GetTextLen()) {
            Fail(QStringLiteral("after the copy the selection is %1+%2, not the whole text")
                     .arg(field_->SelStart())
                     .arg(field_->SelLength()));
        }
        if (QApplication::focusWidget() != field_) {
            Fail(QStringLiteral("after the copy the field does not have the focus"));
        }
    }
}

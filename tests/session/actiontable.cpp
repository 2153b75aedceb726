// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <iterator>
#include <utility>

#include "tests/session/cp949.h"
#include "tests/session/session.h"
#include "tests/session/sessionhelpers.h"

using session::KeyName;
using session::Printable;

// What the user may do where the focus is, and how often. The order of the rows is part of
// what a seed replays: a new action goes at the end of its table.
std::span<const Session::Action> Session::ActionsAt(Focus focus) {
    // Holds the weighted actions for each place the focus can be, and the handlers behind many of
    // them. A handler draws its variant at random, counts it, notes it, and sends the input
    // through Key, TypeCharacter or Commit. Where it sends a key that has an effect, it then makes
    // the same change in the model, so that field and model can be compared. The random draws are
    // replayed from the seed like the order of the rows, so adding, dropping or reordering a draw
    // changes what an old seed does. In the field, Backspace and Delete take their weight from a
    // member function, the other rows from a fixed number.
    static const Action inField[] = {
        {"type ASCII", 16, &Session::TypeAscii},
        {"type Hangul", 9, &Session::TypeHangul},
        {"type other character", 2, &Session::TypeOtherCharacter},
        {"input method", 6, &Session::InputMethod},
        {"Enter", 3, &Session::Enter},
        {"line feed", 3, &Session::LineFeed},
        {"Backspace", &Session::DeletingWeight, &Session::Backspace},
        {"Delete", &Session::DeleteWeight, &Session::Delete},
        {"arrow", 8, &Session::Arrow},
        {"Home/End", 4, &Session::HomeEnd},
        {"line or word move", 2, &Session::LineOrWordMove},
        {"select all", 1, &Session::SelectAll},
        {"click in the field", 4, &Session::ClickInField},
        {"Shift+click in the field", 1, &Session::ShiftClickInField},
        {"drag in the field", 2, &Session::DragInField},
        {"paste text", 3, &Session::PastePlain},
        {"paste HTML", 2, &Session::PasteHtml},
        {"cut", 1, &Session::Cut},
        {"Tab to the colour box", 3, &Session::TabToBox},
        {"click the colour box", 1, &Session::ClickBox},
        {"colour button", 2, &Session::ColorButton},
        {"background", 1, &Session::Background},
        {"undo", 3, &Session::Undo},
        {"redo", 2, &Session::Redo},
        {"copy", 4, &Session::CopyAnyWay},
        {"copy, the clipboard perhaps held open", 1, &Session::CopyPerhapsHeldOpen},
        {"help, context menu closed, or a shortcut of no command", 1, &Session::SeldomUsed},
        {"gradient", 2, &Session::Gradient},
        {"paste markup", 2, &Session::PasteMarkup},
    };
    // The field and the buttons can be reached from here too, so some handlers are shared with the
    // table above and must work from either focus.
    static const Action inBox[] = {
        {"colour box: type-ahead", 10, &Session::BoxTypeAhead},
        {"colour box: arrow", 5, &Session::BoxArrow},
        {"colour box: Backspace", 3, &Session::BoxBackspace},
        {"colour box: Tab", 3, &Session::BoxTab},
        {"colour box: open the list by key", 2, &Session::BoxOpenListByKey},
        {"colour box: other key", 2, &Session::BoxOtherKey},
        {"colour box: type other character", 2, &Session::BoxTypeOtherCharacter},
        {"colour box: input method commit", 1, &Session::BoxInputMethod},
        {"colour box: Ctrl key", 1, &Session::BoxCtrlKey},
        {"click in the field", 2, &Session::ClickInField},
        {"click the colour box", 1, &Session::ClickBox},
        {"colour button", 1, &Session::ColorButton},
        {"copy button", 1, &Session::CopyByButton},
    };
    // While the list is open only the list is used: no row here clicks the field or a button.
    static const Action inList[] = {
        {"open list: arrow", 5, &Session::ListArrow},
        {"open list: type-ahead", 5, &Session::ListTypeAhead},
        {"open list: Backspace", 1, &Session::ListBackspace},
        {"open list: Enter", 1, &Session::ListEnter},
        {"open list: Escape", 1, &Session::ListEscape},
        {"open list: Tab", 1, &Session::ListTab},
        {"open list: click an entry", 4, &Session::ClickListEntry},
        {"open list: Space", 1, &Session::ListSpace},
    };
    // The tables are static, so the span handed out stays valid after the return.
    switch (focus) {
        case Focus::Field:
            return inField;
        case Focus::Box:
            return inBox;
        case Focus::List:
            return inList;
    }
    // Reached only with a value outside the three enumerators; the span is then empty.
    return {};
}

void Session::TypeAscii() {
    // Uniform(n) gives 0 to n - 1, so this covers the printable characters from 0x20 to 0x7E.
    const char c = static_cast<char>(0x20 + Uniform(0x5F));
    Count("type ASCII");
    Note(QStringLiteral("type '%1'").arg(QChar(c)));
    // Unlike the key actions, the typing actions make no model call of their own after this one.
    TypeCharacter(QString(QChar(c)));
}

void Session::TypeHangul() {
    // Nine times in ten a whole syllable, U+AC00 to U+D7A3, otherwise a single compatibility
    // letter, U+3131 to U+318E.
    const char16_t syllable =
        static_cast<char16_t>(Chance(90) ? 0xAC00 + Uniform(11172) : 0x3131 + Uniform(0x5E));
    const QString text(QChar{syllable});
    Count("type Hangul");
    Note(QStringLiteral("type Hangul U+%1").arg(int(syllable), 4, 16));
    TypeCharacter(text);
}

void Session::TypeOtherCharacter() {
    // Strings and not single QChars, since U+1F600 takes two UTF-16 units. The list mixes
    // characters that CP949 has, such as 漢, with others it lacks, such as the emoji.
    static const QString others[] = {
        QStringLiteral("é"),      QStringLiteral("\U0001F600"), QStringLiteral("\u00A0"),
        QStringLiteral("漢"),     QStringLiteral("ß"),          QStringLiteral("\u0301"),
        QStringLiteral("\u200B"), QStringLiteral("€"),          QStringLiteral("\uE000"),
        QStringLiteral("£"),
    };
    const QString& text = others[Uniform(std::size(others))];
    Count("type other character");
    Note(QStringLiteral("type %1").arg(Printable(text)));
    TypeCharacter(text);
}

void Session::Enter() {
    // Ctrl+M belongs here because it is the control character 13, the same as Enter.
    static const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {
        {Qt::Key_Return, Qt::NoModifier},  {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_Return, Qt::AltModifier}, {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_M, Qt::ControlModifier},
    };
    const auto& [key, modifiers] = enters[Uniform(std::size(enters))];
    Count("Enter");
    Note(KeyName(key, modifiers));
    // Enter types character 13, which the key-press handler discards.
    Key(key, modifiers, QStringLiteral("\r"));
}

void Session::LineFeed() {
    const bool j = Chance(50);
    Count("line feed");
    Note(j ? QStringLiteral("Ctrl+J") : QStringLiteral("Ctrl+Enter"));
    // Ctrl+J is the control character 10. Both variants must have the same result, a CR LF that
    // enters the model as one piece.
    Key(j ? Qt::Key_J : Qt::Key_Return, Qt::ControlModifier);
    fieldModel_.Insert({model::Piece{"\r\n"}});
}

void Session::Backspace() {
    Count("Backspace");
    Note(QStringLiteral("Backspace"));
    // The event carries character 8 as its text, so a field that inserted event text unfiltered
    // would differ from the model here.
    Key(Qt::Key_Backspace, {}, QStringLiteral("\b"));
    fieldModel_.Backspace();
}

void Session::Delete() {
    Count("Delete");
    Note(QStringLiteral("Delete"));
    // As with Backspace, the event has a text of its own, here character 127, which must not end
    // up in the field.
    Key(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
    fieldModel_.Delete();
}

void Session::Arrow() {
    const bool left = Chance(50);
    const bool shift = Chance(40);
    Count(shift ? "Shift+arrow" : "arrow");
    Note(QStringLiteral("%1%2").arg(shift ? "Shift+" : "", left ? "Left" : "Right"));
    Key(left ? Qt::Key_Left : Qt::Key_Right, shift ? Qt::ShiftModifier : Qt::NoModifier);
    int target = fieldModel_.position;
    // Without Shift an arrow only collapses a selection onto its edge and goes no further. With
    // anchor 2 and position 5, Left goes to 2 and Right stays at 5.
    if (!shift && fieldModel_.HasSelection()) {
        target = left ? fieldModel_.SelStart() : fieldModel_.SelEnd();
    } else {
        // Shift moves on from the position even when text is selected: anchor 2 and position 5
        // become 2 and 4 on Left. The clamp makes an arrow at either end of the text do nothing.
        target = std::clamp(fieldModel_.position + (left ? -1 : 1), 0, fieldModel_.Size());
    }
    // The anchor comes first, then the position. Passing the target twice leaves no selection.
    fieldModel_.Select(shift ? fieldModel_.anchor : target, target);
}

void Session::HomeEnd() {
    const bool home = Chance(50);
    const bool shift = Chance(40);
    const bool ctrl = Chance(25);
    Qt::KeyboardModifiers modifiers;
    if (shift) {
        modifiers |= Qt::ShiftModifier;
    }
    if (ctrl) {
        modifiers |= Qt::ControlModifier;
    }
    Count("Home/End");
    Note(QStringLiteral("%1%2%3").arg(ctrl ? "Ctrl+" : "", shift ? "Shift+" : "",
                                      home ? "Home" : "End"));
    Key(home ? Qt::Key_Home : Qt::Key_End, modifiers);
    // The move starts from the position, the moving end of a selection, and not from the
    // selection's edge as a plain arrow does. Ctrl ignores lines and goes to the start or end of
    // the whole text.
    int target = 0;
    if (ctrl) {
        target = home ? 0 : fieldModel_.Size();
    } else {
        target = home ? fieldModel_.LineStart(fieldModel_.position)
                      : fieldModel_.LineEnd(fieldModel_.position);
    }
    fieldModel_.Select(shift ? fieldModel_.anchor : target, target);
}

void Session::LineOrWordMove() {
    // Moves by line or by word depend on the layout and Qt's word boundaries: the selection is
    // taken from the field, the text must stay as it was.
    static const std::pair<Qt::Key, Qt::KeyboardModifiers> moves[] = {
        {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Up, Qt::ShiftModifier},
        {Qt::Key_Down, Qt::ShiftModifier},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
    };
    const auto& [key, modifiers] = moves[Uniform(std::size(moves))];
    Count("line or word move");
    Note(KeyName(key, modifiers));
    Key(key, modifiers);
    // Has to come after the key, since it reads where the field ended up. Without it the next
    // arrow or deletion would be worked out from the old position.
    ResyncSelection();
}

void Session::SelectAll() {
    Count("select all");
    Note(QStringLiteral("Ctrl+A"));
    Key(Qt::Key_A, Qt::ControlModifier);
    // The position is at the end and the anchor at 0, so a following Shift+Left shortens the
    // selection from the end: in a text of size 10 it becomes 0 to 9.
    fieldModel_.Select(0, fieldModel_.Size());
}

void Session::Cut() {
    Count("cut");
    Note(QStringLiteral("Ctrl+X"));
    Key(Qt::Key_X, Qt::ControlModifier);
    // Cut can also be drawn with nothing selected, so this is called with an empty selection too.
    fieldModel_.RemoveSelection();
}

void Session::TabToBox() {
    const bool back = Chance(30);
    Count("Tab to the colour box");
    Note(back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"));
    // Qt reports Shift+Tab as the key Backtab, with Shift still among the modifiers.
    Key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier,
        QStringLiteral("\t"));
    // Both directions lead to the colour box, so the draw above makes no difference to the focus.
    focus_ = Focus::Box;
}

void Session::SeldomUsed() {
    // The default takes both 2 and 3, so half of these draws are the shortcuts without a command.
    switch (Uniform(4)) {
        case 0:
            Help();
            break;
        case 1:
            ContextMenu(-1);
            break;
        default: {
            // Shortcuts of no command: nothing happens.
            const bool alt = Chance(50);
            Count("Ctrl+Shift+C or Ctrl+Alt+C");
            Note(alt ? QStringLiteral("Ctrl+Alt+C") : QStringLiteral("Ctrl+Shift+C"));
            // C with Ctrl alone copies; with Alt or Shift added it must not, and no model is
            // changed.
            Key(Qt::Key_C, Qt::ControlModifier | (alt ? Qt::AltModifier : Qt::ShiftModifier));
            break;
        }
    }
}

void Session::BoxTypeAhead() {
    // Letters the labels begin with, others, digits and commas of the custom labels.
    static const char letters[] = "bmgonptsrlyfawBRGxhk0123456789,ueic";
    // One less than the array's size, which includes the terminating zero.
    const char c = letters[Uniform(int(std::size(letters)) - 1)];
    Count("colour box: type-ahead");
    Note(QStringLiteral("in the box type '%1'").arg(QChar(c)));
    TypeCharacter(QString(QChar(c)));
}

void Session::BoxArrow() {
    // Up and Down stand here twice, which gives each 2 chances in 8 against 1 in 8 for the other
    // keys.
    static const Qt::Key keys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Home, Qt::Key_End,
                                   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Up};
    const Qt::Key key = keys[Uniform(std::size(keys))];
    Count("colour box: arrow");
    Note(QStringLiteral("in the box ") + KeyName(key));
    Key(key);
    // BoxKey follows with the same key and text that were sent, so the model sees what the box
    // saw.
    BoxKey(key, {}, QString());
}

void Session::BoxBackspace() {
    Count("colour box: Backspace");
    Note(QStringLiteral("in the box Backspace"));
    Key(Qt::Key_Backspace, {}, QStringLiteral("\b"));
    BoxKey(Qt::Key_Backspace, {}, QStringLiteral("\b"));
}

void Session::BoxTab() {
    const bool back = Chance(30);
    Count("colour box: Tab");
    Note(back ? QStringLiteral("in the box Shift+Tab") : QStringLiteral("in the box Tab"));
    Key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier,
        QStringLiteral("\t"));
    // The model gets a plain Tab for Shift+Tab as well, as the direction makes no difference to
    // it.
    BoxKey(Qt::Key_Tab, {}, QStringLiteral("\t"));
}

void Session::BoxOpenListByKey() {
    // Three ways to the same result, drawn equally often. Only Space carries a text.
    const int how = Uniform(3);
    Count("colour box: open the list by key");
    if (how == 0) {
        Note(QStringLiteral("in the box F4"));
        Key(Qt::Key_F4);
        BoxKey(Qt::Key_F4, {}, QString());
    } else if (how == 1) {
        Note(QStringLiteral("in the box Alt+Down"));
        Key(Qt::Key_Down, Qt::AltModifier);
        // The modifier has to be passed on: a plain Down is the arrow key of BoxArrow, which does
        // not stand for opening the list.
        BoxKey(Qt::Key_Down, Qt::AltModifier, QString());
    } else {
        Note(QStringLiteral("in the box Space"));
        Key(Qt::Key_Space, {}, QStringLiteral(" "));
        BoxKey(Qt::Key_Space, {}, QStringLiteral(" "));
    }
}

void Session::BoxOtherKey() {
    // Escape, Return and Delete carry a control character as their text, Left and Right none. The
    // same text goes to the box and to BoxKey, so type-ahead has to treat it alike in both.
    static const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_Escape, "\x1b"},
                                                           {Qt::Key_Return, "\r"},
                                                           {Qt::Key_Delete, "\x7f"},
                                                           {Qt::Key_Left, ""},
                                                           {Qt::Key_Right, ""}};
    const auto& [key, text] = keys[Uniform(std::size(keys))];
    Count("colour box: other key");
    Note(QStringLiteral("in the box ") + KeyName(key));
    Key(key, {}, QString::fromLatin1(text));
    BoxKey(key, {}, QString::fromLatin1(text));
}

void Session::BoxTypeOtherCharacter() {
    // A Hangul syllable takes two bytes in CP949, so the box receives more than single-byte
    // letters.
    const QString text =
        Chance(60) ? QString(QChar(char16_t(0xAC00 + Uniform(11172)))) : QStringLiteral("é");
    Count("colour box: type other character");
    Note(QStringLiteral("in the box type %1").arg(Printable(text)));
    TypeCharacter(text);
}

void Session::BoxInputMethod() {
    static const char* commits[] = {"r", "bl", "g", "한", "ye", "x", "1", "fu"};
    const QString commit = QString::fromUtf8(commits[Uniform(std::size(commits))]);
    Count("colour box: input method commit");
    Note(QStringLiteral("in the box input method commits %1").arg(Printable(commit)));
    Commit(commit);
    // A commit can hold several characters, and the model takes them one at a time, all at the
    // same now_. For "bl" it types b, reports a change if there is one, and only then types l,
    // with no time passing in between.
    for (const char32_t c : model::CodePoints(commit)) {
        const model::ColorBoxModel::Outcome outcome = boxModel_.Type(model::Cp949Of(c), now_);
        if (outcome.changed) {
            ColorBoxChange();
        }
    }
}

void Session::BoxCtrlKey() {
    static const Qt::Key keys[] = {Qt::Key_C, Qt::Key_B, Qt::Key_V, Qt::Key_Z, Qt::Key_J};
    const Qt::Key key = keys[Uniform(std::size(keys))];
    Count("colour box: Ctrl key");
    Note(QStringLiteral("in the box ") + KeyName(key, Qt::ControlModifier));
    // Armed before the key is sent, so that a dialog opened by the key is noticed. The flag is
    // cleared after arming, so it is false while the key is handled.
    ArmDialog(std::nullopt);
    dialog_.expected = false;
    Key(key, Qt::ControlModifier);
    // Stopped as soon as the key is done, so that the timer cannot fire during a later action.
    dialogTimer_.stop();
    // This is the only check made here; no model call follows, as these keys are not expected to
    // change anything in the box.
    if (dialog_.colorDialogShown) {
        Fail(QStringLiteral("a Ctrl key in the colour box opened the colour dialog"));
    }
}

void Session::ListArrow() {
    static const Qt::Key keys[] = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                   Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    const Qt::Key key = keys[Uniform(std::size(keys))];
    Count("open list: arrow");
    Note(QStringLiteral("in the list ") + KeyName(key));
    Key(key);
    // The arrows carry no text, so the list model gets an empty string and has to go by the key.
    ListKey(key, QString());
}

void Session::ListTypeAhead() {
    // No space among the letters here either: in the open list it is an action of its own,
    // ListSpace.
    static const char letters[] = "bmgonptsrlyfawxh0123456789,";
    const char c = letters[Uniform(int(std::size(letters)) - 1)];
    Count("open list: type-ahead");
    Note(QStringLiteral("in the list type '%1'").arg(QChar(c)));
    TypeCharacter(QString(QChar(c)));
}

// Shared form of the list actions that press one fixed key. The name serves both the count and the
// note, and Key and ListKey get the same key and text, so the list and its model cannot be given
// different input.
void Session::PressInList(Qt::Key key, const char* keyName, const QString& text) {
    Count(std::string("open list: ") + keyName);
    Note(QStringLiteral("in the list ") + QLatin1String(keyName));
    Key(key, {}, text);
    ListKey(key, text);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The field's keys: a menu item's key, typed characters through OnKeyPress into the field's
// entry rules, and undo and redo within the length limit.
#include "platform/field/richedit.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/application/eventhandler.h"
#include "platform/application/qstringconversion.h"
#include "platform/field/bytepositions.h"
#include "platform/field/incomingtext.h"
#include "platform/field/typedkeys.h"
#include "platform/menu/popupmenu.h"
#include "platform/menu/shortcut.h"

TMenuItem* TRichEdit::MenuItemFor(const QKeyEvent& event) const {
    TPopupMenu* menu = ResolvedPopupMenu();
    return menu ? menu->FindShortCut(ShortCutOf(event)) : nullptr;
}

// The order of the tests matters: a menu request and undo or redo are settled first, then typed
// text goes through OnKeyPress, and only what is left reaches Qt.
void TRichEdit::keyPressEvent(QKeyEvent* event) {
    if (field::RequestsContextMenu(*event)) {
        event->accept();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                  mapToGlobal(QPoint(0, 0)), event->modifiers());
        QCoreApplication::sendEvent(this, &request);
        return;
    }
    // QTextEdit would run its own undo here, without the length check StepHistory makes.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        StepHistory(event->matches(QKeySequence::Redo));
        return;
    }
    // Null means the key types nothing and is left to Qt; an empty but non-null string would be
    // accepted and insert nothing.
    const QString typed = field::TypedText(*event);
    if (typed.isNull()) {
        // Qt would insert a key's text by itself, past the limit and the code page: its own
        // handling gets the key without it.
        QKeyEvent key(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                      event->isAutoRepeat(), event->count(), event->device());
        QTextEdit::keyPressEvent(&key);
        // Qt looks at the original event to decide whether the key goes on to the parent widget,
        // so the copy's answer is carried back.
        event->setAccepted(key.isAccepted());
        return;
    }
    event->accept();
    TypeCharacters(typed);
}

std::optional<QString> TRichEdit::PassKeyPress(const QString& character) {
    const bool control = character.size() == 1 && character.front().unicode() < 0x20;
    const std::string bytes = control
                                  ? std::string(1, static_cast<char>(character.front().unicode()))
                                  : ToCodePage(character).value_or("?");
    // The handler writes into this copy by reference; the untouched bytes tell afterwards whether
    // anything changed.
    std::string keys = bytes;
    for (char& key : keys) {
        // An exception from the handler skips the assignment below, so the flag stays false.
        bool handled = false;
        platform::InvokeHandler([&] {
            emit OnKeyPress(this, key);
            handled = true;
        });
        if (!handled) {
            return std::nullopt;  // the handler failed: the character goes no further
        }
    }
    // Tested after the loop, so the second byte of a character is still offered when the first was
    // set to 0.
    if (keys.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    if (keys == bytes) {
        return character;
    }
    return FromCodePage(keys, InvalidBytes::AsQuestionMark);
}

// Gathers what OnKeyPress lets through and inserts it in one go, except that a backspace first
// puts in what came before it. For "a", backspace, "b", the "a" is inserted and deleted again, and
// "b" goes in at the end.
void TRichEdit::TypeCharacters(const QString& typed) {
    QString text;
    for (qsizetype i = 0; i < typed.size();) {
        const qsizetype length = field::CharacterUnits(typed, i);
        const QString character = typed.mid(i, length);
        // Advanced before the handler runs, so that a dropped character is also stepped over.
        i += length;
        const bool control = character.front().unicode() < 0x20;
        const std::optional<QString> received =
            PassKeyPress(control ? character : field::ToFieldText(character));
        if (!received) {
            continue;
        }
        for (const QChar c : field::ReceivedToFieldText(*received)) {
            if (c == u'\b') {
                // The exchange empties the buffer, or the same text would go in again later. The
                // cursor is fetched only after this, since the insertion moves it.
                InsertTyped(std::exchange(text, QString()));
                QTextCursor cursor = textCursor();
                cursor.deletePreviousChar();
                setTextCursor(cursor);
            } else {
                text += c;
            }
        }
    }
    InsertTyped(text);
}

// Works on a copy of the widget's cursor, so a refused insertion leaves caret and selection as
// they were.
void TRichEdit::InsertTyped(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    QTextCursor cursor = textCursor();
    if (InsertRuns(cursor, {field::TextRun{text, field::RunColor::Insertion, QColor()}})) {
        setTextCursor(cursor);
    }
}

int TRichEdit::ClampToDocument(int position) const {
    // The character count includes the final paragraph separator: an empty document counts 1 and
    // has only position 0.
    return std::clamp(position, 0, document()->characterCount() - 1);
}

void TRichEdit::StepHistory(bool redo) {
    const int before = GetTextLen();
    const QTextCursor kept = textCursor();
    // Kept as numbers, because a QTextCursor shifts with every edit of its document.
    const int anchor = kept.anchor();
    const int position = kept.position();
    redo ? this->redo() : undo();
    const int after = GetTextLen();
    // A step that shortens the text stands even above the limit. With MaxLength 10, going from 8
    // to 12 bytes is taken back, from 14 to 12 is not.
    if (maxLength_ > 0 && after > maxLength_ && after > before) {
        redo ? undo() : this->redo();
        QTextCursor cursor(document());
        // Anchor first, then position, so the selection keeps its direction.
        cursor.setPosition(ClampToDocument(anchor));
        cursor.setPosition(ClampToDocument(position), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
}

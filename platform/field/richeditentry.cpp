// SPDX-License-Identifier: GPL-3.0-or-later
// How text enters the field: the format and the room it has where it goes in, and text that
// comes from the clipboard or a drop, read once per source and taken as a copy.
#include "platform/field/richedit.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <climits>
#include <utility>

QTextCharFormat TRichEdit::InsertionFormat(const QTextCursor& cursor) const {
    if (cursor.hasSelection()) {
        return FirstSelectedFormat({cursor.selectionStart(), cursor.selectionEnd()});
    }
    return TypingFormat(cursor);
}

QTextCharFormat TRichEdit::FirstSelectedFormat(SelectionRange selection) const {
    if (const QTextCharFormat* format = Formats().FirstIn(selection.start, selection.end)) {
        return *format;
    }
    QTextCursor at(document());
    at.setPosition(selection.start);
    return TypingFormat(at);
}

QTextCharFormat TRichEdit::TypingFormat(const QTextCursor& caret) const {
    const QTextCursor shown = textCursor();
    if (pendingFormat_ && !shown.hasSelection() && shown.position() == caret.position()) {
        return *pendingFormat_;
    }
    if (document()->isEmpty()) {
        return defaultFormat_;
    }
    return caret.charFormat();
}

int TRichEdit::AvailableBytes(const QTextCursor& cursor) const {
    if (maxLength_ <= 0) {
        return INT_MAX;
    }
    const int selected =
        Bytes().ByteOffsetOf(cursor.selectionEnd()) - Bytes().ByteOffsetOf(cursor.selectionStart());
    return maxLength_ - (GetTextLen() - selected);
}

bool TRichEdit::InsertRuns(QTextCursor& cursor, std::vector<field::TextRun> runs) {
    field::CutToFit(runs, AvailableBytes(cursor));
    if (runs.empty()) {
        return false;
    }
    const QTextCharFormat base = InsertionFormat(cursor);
    const bool oneStep = !cursor.hasSelection() && !document()->isEmpty() && runs.size() == 1 &&
                         !runs.front().text.contains(u'\n');
    // A single piece of typing is left to merge with the typing before it in the undo history.
    if (!oneStep) {
        cursor.beginEditBlock();
    }
    cursor.removeSelectedText();
    if (document()->isEmpty()) {
        // The first line's break then reads in the format of its text, as later lines' do.
        cursor.setBlockCharFormat(base);
    }
    for (const field::TextRun& run : runs) {
        const QTextCharFormat format = field::FormatOfRun(run, base);
        const QStringList lines = run.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                cursor.insertBlock(cursor.blockFormat(), format);
            }
            if (!lines[i].isEmpty()) {
                cursor.insertText(lines[i], format);
            }
        }
    }
    if (!oneStep) {
        cursor.endEditBlock();
    }
    return true;
}

void TRichEdit::dragEnterEvent(QDragEnterEvent* event) {
    QTextEdit::dragEnterEvent(event);
    TakeDropFromElsewhereAsCopy(*event);
}

void TRichEdit::dragMoveEvent(QDragMoveEvent* event) {
    QTextEdit::dragMoveEvent(event);
    TakeDropFromElsewhereAsCopy(*event);
}

void TRichEdit::dropEvent(QDropEvent* event) {
    // The drop's data is read once: the check whether it can be taken and the insertion share
    // one snapshot of it.
    const auto held = event->mimeData() ? snapshots_.Hold(*event->mimeData()) : nullptr;
    QTextEdit::dropEvent(event);
    TakeDropFromElsewhereAsCopy(*event);
}

void TRichEdit::TakeDropFromElsewhereAsCopy(QDropEvent& event) const {
    // A move inside the field deletes the dragged text before inserting it again, so it always
    // fits. Text dragged from another program may not fit whole, and the program deletes its
    // text after a move whatever the field took: every drop from elsewhere is a copy. The
    // action must be settled while the drag is over the field, since the dragging program
    // learns it from the answers to the drag's moves, not from the drop. A drag that allows no
    // copy is refused: the field cannot tell before the drop whether all of it would fit.
    const bool fromHere = event.source() == viewport() || event.source() == this;
    if (fromHere || !event.isAccepted() || event.dropAction() == Qt::CopyAction) {
        return;
    }
    if (event.possibleActions() & Qt::CopyAction) {
        event.setDropAction(Qt::CopyAction);
    } else {
        event.ignore();
    }
}

bool TRichEdit::canInsertFromMimeData(const QMimeData* source) const {
    if (!source) {
        return false;
    }
    const auto data = snapshots_.Of(*source);
    return data->hasText() || data->hasHtml();
}

void TRichEdit::insertFromMimeData(const QMimeData* source) {
    ShowSelectionFromCode();
    if (!source) {
        return;
    }
    QTextCursor cursor = textCursor();
    if (InsertRuns(cursor,
                   field::RunsFromMimeData(*snapshots_.Of(*source), AvailableBytes(cursor)))) {
        setTextCursor(cursor);
    }
    ensureCursorVisible();
}

bool TRichEdit::PasteRuns(std::vector<field::TextRun> runs) {
    ShowSelectionFromCode();
    QTextCursor cursor = textCursor();
    const bool inserted = InsertRuns(cursor, std::move(runs));
    if (inserted) {
        setTextCursor(cursor);
    }
    ensureCursorVisible();
    return inserted;
}

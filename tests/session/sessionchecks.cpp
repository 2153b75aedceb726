// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/session/session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "codepage/codepage.h"
#include "tests/session/sessionhelpers.h"
#include "tests/support/formcontrols.h"
#include "ui/Unit1.h"

using session::FormatColor;
using session::Hex;
using session::Printable;

// Holds a live rich-text field, its colour box and the window against a model kept beside them.
// CheckAll runs the comparisons, which pass differences to Fail and leave the model as it is; the
// Resync methods go the other way and copy the field's state into fieldModel_. One model cell
// stands for one document position but has its own width in bytes, so cursor positions serve as
// cell indexes while SelStart and SelLength go through ByteOf. Reading a colour means selecting
// the cell in the field, so such readings end with RestoreSelection. ResyncSelection needs cells
// that already match the text.
void Session::ResyncSelection() {
    const QTextCursor cursor = field_->textCursor();
    const int startByte = field_->SelStart();
    const int endByte = startByte + field_->SelLength();
    int start = 0;
    // Finds the first cell that begins at or after the byte offset. With cells of 1, 2 and 1
    // bytes, which begin at 0, 1 and 3, startByte 3 gives cell 2. An offset at the end of the text
    // stops at Size(), a valid caret position after the last cell.
    while (start < fieldModel_.Size() && fieldModel_.ByteOf(start) < startByte) {
        ++start;
    }
    // The search for the end goes on from start, so an empty selection gives end equal to start
    // and the selection can't come out reversed.
    int end = start;
    while (end < fieldModel_.Size() && fieldModel_.ByteOf(end) < endByte) {
        ++end;
    }
    // SelStart and SelLength don't tell which end the caret is on; only the cursor does. A
    // selection dragged leftwards has its position before its anchor, and that direction is kept
    // because CheckSelection compares both ends separately.
    const bool backwards = cursor.position() < cursor.anchor();
    fieldModel_.anchor = backwards ? end : start;
    fieldModel_.position = backwards ? start : end;
    fieldModel_.pending.reset();
    if (!fieldModel_.HasSelection()) {
        // With no selection the field reports the colour the next typed text would take. If that
        // differs from what the model derives for this position, it was set explicitly and is
        // recorded as pending; if they agree, pending stays empty.
        const TColor caret = field_->SelAttributesColor();
        if (caret != fieldModel_.RuleColorAt(fieldModel_.position)) {
            fieldModel_.pending = caret;
        }
    }
}

// Rebuilds the model's cells, colours and selection from the field. The text comes first, because
// the cells' sizes give the byte offsets at which the colours are then read. The user-visible
// state, meaning selection, scroll position and the colour set for typing, is saved beforehand and
// put back at the end.
void Session::ResyncEverything() {
    const QTextCursor kept = field_->textCursor();
    const int scrollX = field_->horizontalScrollBar()->value();
    const int scrollY = field_->verticalScrollBar()->value();
    // Read before the loop below moves the selection, since moving the caret drops a colour set
    // for the next typed text. The black is only a filler: with a selection, the value isn't used
    // further down.
    const TColor caret = kept.hasSelection() ? clBlack : field_->SelAttributesColor();

    fieldModel_.cells = model::FieldModel::CellsOfLinesText(field_->LinesText());
    int byte = 0;
    for (model::Cell& cell : fieldModel_.cells) {
        // A line break is not selected, but its bytes still count towards the offset of the cells
        // after it.
        if (!cell.IsLineBreak()) {
            field_->SetSelStart(byte);
            field_->SetSelLength(cell.Size());
            cell.color = field_->SelAttributesColor();
        }
        byte += cell.Size();
    }
    // A line break's own format never shows through the selection; it is read from the
    // document: the break character ends its line, and the next line's character format is
    // that of the break before it.
    const QTextDocument& document = *field_->document();
    // Counts cells along the document. For "ab", a break and "c", the first block moves the count
    // to 2, the index of the break, whose colour comes from the second block; the count then steps
    // to 3 for "c". The last block has no break after it, so nothing is written for it.
    int cell = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        cell += static_cast<int>(block.text().size());
        if (block.next().isValid() && cell < fieldModel_.Size()) {
            fieldModel_.cells[static_cast<std::size_t>(cell)].color =
                FormatColor(block.next().charFormat());
            ++cell;
        }
    }
    // No break precedes the first line, so its format has no cell to live in and is stored apart.
    fieldModel_.firstLineColor = FormatColor(document.begin().charFormat());

    RestoreSelection(kept, scrollX, scrollY);
    // Cursor positions go in directly as cell indexes. They have to be set before RuleColorAt is
    // asked below, which takes the new position and works on the rebuilt cells.
    fieldModel_.anchor = kept.anchor();
    fieldModel_.position = kept.position();
    fieldModel_.pending.reset();
    if (!kept.hasSelection() && caret != fieldModel_.RuleColorAt(fieldModel_.position)) {
        // The colour set for the next typed text was dropped by the reading; it is set again.
        fieldModel_.pending = caret;
        field_->SetSelAttributesColor(caret);
    }
    Count("resynchronisations");
}

// Undoes what a cell-by-cell reading did to the view. The scroll bars are set after the cursor
// because placing a cursor can itself scroll the field to show it.
void Session::RestoreSelection(const QTextCursor& kept, int scrollX, int scrollY) {
    // The field shows a selection set from code at its next event; that one is let through
    // first, so that the one put back is the last word.
    QCoreApplication::sendPostedEvents(field_, QEvent::MetaCall);
    field_->setTextCursor(kept);
    field_->horizontalScrollBar()->setValue(scrollX);
    field_->verticalScrollBar()->setValue(scrollY);
}

// Checks a paste by comparing two models: the one from before it and fieldModel_, which must
// already reflect the field as it is afterwards. The pasted content itself isn't judged, only that
// the surroundings survived, that the caret follows the insertion and that the size fits.
void Session::CheckReplacedOnly(const model::FieldModel& before) {
    // With 10 cells and cells 3 and 4 selected, start is 3 and after is 5: the cells on either
    // side which the paste must leave alone.
    const int start = before.SelStart();
    const int after = before.Size() - before.SelEnd();
    // Judged by the cell count and the selection alone. Replacing a selection would collapse it to
    // a caret, and inserting at a caret would add cells, so either shows up here. This way out
    // doesn't count as a checked paste.
    const bool unchanged = fieldModel_.cells.size() == before.cells.size() &&
                           fieldModel_.anchor == before.anchor &&
                           fieldModel_.position == before.position;
    if (unchanged) {
        return;  // nothing of the data fitted, or it held no text
    }
    // Needed before the loops: with fewer cells than the two kept parts together, they would
    // overlap or index past the end.
    if (fieldModel_.Size() < start + after) {
        Fail(QStringLiteral("the paste removed text outside the selection"));
        return;
    }
    for (int i = 0; i < start; ++i) {
        const model::Cell& was = before.cells[std::size_t(i)];
        const model::Cell& is = fieldModel_.cells[std::size_t(i)];
        // For line breaks only the bytes are compared; their colour may differ without a failure.
        if (was.bytes != is.bytes || (!was.IsLineBreak() && was.color != is.color)) {
            Fail(QStringLiteral("the paste changed cell %1 before the selection").arg(i));
            return;
        }
    }
    // Walks backwards from both ends, because the cells after the selection have shifted by an
    // amount that depends on the length of the pasted text.
    for (int i = 0; i < after; ++i) {
        const model::Cell& was = before.cells[before.cells.size() - 1 - std::size_t(i)];
        const model::Cell& is = fieldModel_.cells[fieldModel_.cells.size() - 1 - std::size_t(i)];
        if (was.bytes != is.bytes || (!was.IsLineBreak() && was.color != is.color)) {
            Fail(QStringLiteral("the paste changed a cell after the selection"));
            return;
        }
    }
    // Continuing the example, a result of 12 cells puts the end of the insertion at 12 - 5 = 7, so
    // 4 cells, 3 to 6, were pasted. Anchor and position must both be there, which also means
    // nothing is left selected.
    const int insertedEnd = fieldModel_.Size() - after;
    if (fieldModel_.anchor != insertedEnd || fieldModel_.position != insertedEnd) {
        Fail(QStringLiteral("after the paste the caret is not after the pasted text"));
    }
    // The replaced text frees its own bytes. If the limit were 100 and the field held 60 bytes
    // with 10 of them selected, the paste could take 100 - 50 = 50.
    const int available = model::kMaxBytes - (before.Bytes() - before.SelectedBytes());
    if (fieldModel_.ByteOf(insertedEnd) - fieldModel_.ByteOf(start) > available) {
        Fail(QStringLiteral("the paste took more than the limit left"));
    }
    Count("HTML pastes checked");
}

// Runs the whole comparison. A mismatch in one check doesn't keep the later ones from running, so
// they can't take it for granted that the text and the model agree in length.
void Session::CheckAll() {
    CheckText();
    CheckSelection();
    if (!fieldModel_.pending) {
        CheckColorsThroughSelection();
    }
    CheckHiddenFormats();
    CheckWindow();
}

void Session::CheckText() {
    const std::string lines = field_->LinesText();
    if (lines != fieldModel_.LinesText()) {
        Fail(QStringLiteral("the field's lines text is\n  %1\nthe model's is\n  %2")
                 .arg(Printable(lines), Printable(fieldModel_.LinesText())));
        // The checks below would mostly repeat the same difference, so they are left out once the
        // text differs.
        return;
    }
    const int length = field_->GetTextLen();
    if (length != fieldModel_.Bytes()) {
        Fail(QStringLiteral("the field's text length is %1, the model's %2")
                 .arg(length)
                 .arg(fieldModel_.Bytes()));
    }
    if (length > model::kMaxBytes) {
        Fail(QStringLiteral("the field holds %1 bytes, more than the limit").arg(length));
    }
    // The raw text is used because toPlainText turns some characters, such as no-break spaces,
    // into ordinary ones and would hide them from this check. Raw text marks block ends with a
    // paragraph separator, which is replaced so that it isn't itself reported as a character the
    // code page lacks.
    QString raw = field_->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    if (!codepage::Encode(raw.toStdU16String())) {
        Fail(QStringLiteral("the field holds a character code page 949 lacks: %1")
                 .arg(Printable(raw)));
    }
}

void Session::CheckSelection() {
    const QTextCursor cursor = field_->textCursor();
    // Compares anchor and position separately, so a selection over the right cells but in the
    // wrong direction fails too.
    if (cursor.anchor() != fieldModel_.anchor || cursor.position() != fieldModel_.position) {
        Fail(QStringLiteral("the field's selection runs from %1 to %2, the model's from %3 to %4")
                 .arg(cursor.anchor())
                 .arg(cursor.position())
                 .arg(fieldModel_.anchor)
                 .arg(fieldModel_.position));
        return;
    }
    // The same selection again, in the byte units the field reports. After a two-byte character,
    // cursor position 1 must appear as SelStart 2.
    if (field_->SelStart() != fieldModel_.ByteOf(fieldModel_.SelStart()) ||
        field_->SelLength() != fieldModel_.SelectedBytes()) {
        Fail(QStringLiteral("the field's selection in bytes is %1+%2, the model's %3+%4")
                 .arg(field_->SelStart())
                 .arg(field_->SelLength())
                 .arg(fieldModel_.ByteOf(fieldModel_.SelStart()))
                 .arg(fieldModel_.SelectedBytes()));
    }
    const TColor selection = field_->SelAttributesColor();
    if (selection != fieldModel_.SelectionColor()) {
        Fail(QStringLiteral("the field reports %1 as the selection's colour, the model %2%3")
                 .arg(Hex(selection), Hex(fieldModel_.SelectionColor()),
                      fieldModel_.pending ? QStringLiteral(" (set for the next typed text)")
                                          : QString()));
    }
}

void Session::CheckColorsThroughSelection() {
    // Read cell by cell as the copy command reads them. The reading moves the selection and
    // scrolls the field; both are put back, so that the session goes on undisturbed. (With a
    // colour set for the next typed text, which any move of the caret drops, there is no
    // reading: the selection check above covers that colour.)
    const QTextCursor kept = field_->textCursor();
    const int scrollX = field_->horizontalScrollBar()->value();
    const int scrollY = field_->verticalScrollBar()->value();
    int byte = 0;
    for (int i = 0; i < fieldModel_.Size(); ++i) {
        const model::Cell& cell = fieldModel_.cells[std::size_t(i)];
        field_->SetSelStart(byte);
        field_->SetSelLength(cell.Size());
        const TColor read = field_->SelAttributesColor();
        // ObservedColor is used instead of the cell's stored colour, because a line break's own
        // format doesn't show through a selection. CheckHiddenFormats compares the stored colours.
        if (read != fieldModel_.ObservedColor(i)) {
            Fail(QStringLiteral("cell %1 (%2, byte %3) reads as %4, the model says %5")
                     .arg(i)
                     .arg(Printable(cell.bytes))
                     .arg(byte)
                     .arg(Hex(read), Hex(fieldModel_.ObservedColor(i))));
            // Leaves the loop, not the method, so that the selection and scroll position are still
            // restored after a failure.
            break;
        }
        byte += cell.Size();
    }
    RestoreSelection(kept, scrollX, scrollY);
}

void Session::CheckHiddenFormats() {
    // The formats behind the colours, read from the document itself: each character's, each
    // line break's (which only shows when the line after it is empty) and the first line's.
    const QTextDocument& document = *field_->document();
    int cell = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const TColor color = FormatColor(fragment.charFormat());
            // A fragment is a run of characters with one format, so its colour is worked out once
            // and compared with each cell it covers. An empty line has no fragments and goes
            // straight to its line break.
            for (int k = 0; k < fragment.length(); ++k, ++cell) {
                // The bounds test comes first, since the document may hold more characters than
                // the model has cells; the message then says "no cell".
                if (cell >= fieldModel_.Size() ||
                    fieldModel_.cells[std::size_t(cell)].color != color) {
                    Fail(QStringLiteral("the format of cell %1 holds %2, the model %3")
                             .arg(cell)
                             .arg(Hex(color), cell < fieldModel_.Size()
                                                  ? Hex(fieldModel_.cells[std::size_t(cell)].color)
                                                  : QStringLiteral("no cell")));
                    return;
                }
            }
        }
        // At this point the count stands on the break that ends the block, the same walk
        // ResyncEverything makes when it stores these colours.
        if (block.next().isValid()) {
            const TColor color = FormatColor(block.next().charFormat());
            if (cell >= fieldModel_.Size() || fieldModel_.cells[std::size_t(cell)].color != color) {
                Fail(QStringLiteral("the line break at cell %1 holds %2, the model %3")
                         .arg(cell)
                         .arg(Hex(color), cell < fieldModel_.Size()
                                              ? Hex(fieldModel_.cells[std::size_t(cell)].color)
                                              : QStringLiteral("no cell")));
                return;
            }
            ++cell;
        }
    }
    const TColor first = FormatColor(document.begin().charFormat());
    if (first != fieldModel_.firstLineColor) {
        Fail(QStringLiteral("the first line's format holds %1, the model %2")
                 .arg(Hex(first), Hex(fieldModel_.firstLineColor)));
    }
}

void Session::CheckWindow() {
    QWidget* expected = field_;
    if (focus_ == Focus::Box) {
        expected = box_;
    } else if (focus_ == Focus::List) {
        expected = box_->view();
    }
    // The very widget is compared, so focus on some other part of the window fails as well. No
    // focus at all gives a null pointer, reported as "nothing".
    if (QApplication::focusWidget() != expected) {
        Fail(QStringLiteral("the focus is on %1, the model expects %2")
                 .arg(QApplication::focusWidget()
                          ? QString::fromLatin1(
                                QApplication::focusWidget()->metaObject()->className())
                          : QStringLiteral("nothing"),
                      QString::fromLatin1(expected->metaObject()->className())));
    }
    // Fails both ways: when the list is open without being expected and when it is expected but
    // closed.
    if (box_->view()->isVisible() != (focus_ == Focus::List)) {
        Fail(QStringLiteral("the colour list is %1")
                 .arg(box_->view()->isVisible() ? "open" : "closed"));
    }
    // The open colour list is a popup itself, so this test applies only while the list isn't
    // expected.
    if (focus_ != Focus::List && QApplication::activePopupWidget()) {
        Fail(QStringLiteral("a popup window is left open"));
    }
    if (QApplication::activeModalWidget()) {
        Fail(QStringLiteral("a modal window is left open"));
    }
    // Colour and index are both compared, since the index would tell apart two entries of equal
    // colour.
    if (box_->Selected() != boxModel_.Selected() || box_->currentIndex() != boxModel_.selected) {
        Fail(QStringLiteral("the colour box selects %1 (entry %2), the model %3 (entry %4)")
                 .arg(Hex(box_->Selected()))
                 .arg(box_->currentIndex())
                 .arg(Hex(boxModel_.Selected()))
                 .arg(boxModel_.selected));
    }
    const std::vector<ColorEntry>& entries = box_->Colors().Entries();
    // Equal sizes are established first, so that one index is valid in both lists below.
    if (entries.size() != boxModel_.entries.size()) {
        Fail(QStringLiteral("the colour box holds %1 entries, the model %2")
                 .arg(entries.size())
                 .arg(boxModel_.entries.size()));
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].label != boxModel_.entries[i].label ||
                entries[i].color != boxModel_.entries[i].color) {
                Fail(QStringLiteral("colour box entry %1 is %2 %3, the model's %4 %5")
                         .arg(i)
                         .arg(QString::fromStdString(entries[i].label), Hex(entries[i].color),
                              QString::fromStdString(boxModel_.entries[i].label),
                              Hex(boxModel_.entries[i].color)));
                break;
            }
        }
    }
    if (box_->TypeAheadText() != boxModel_.prefix) {
        Fail(QStringLiteral("the type-ahead holds '%1', the model '%2'")
                 .arg(Printable(box_->TypeAheadText()), Printable(boxModel_.prefix)));
    }
    if (focus_ == Focus::List) {
        const QModelIndex current = box_->view()->currentIndex();
        // The highlight is compared only while the list is expected to be open. A list with no
        // current entry fails whatever highlighted_ holds, and is reported as entry -1.
        if (!current.isValid() || current.row() != highlighted_) {
            Fail(QStringLiteral("the open list highlights entry %1, the model %2")
                     .arg(current.isValid() ? current.row() : -1)
                     .arg(highlighted_));
        }
    }
    if (Controls(form_).ColorDialog()->Color() != dialogColor_) {
        Fail(QStringLiteral("the dialog colour is %1, the model's %2")
                 .arg(Hex(Controls(form_).ColorDialog()->Color()), Hex(dialogColor_)));
    }
    if (field_->Color() != background_) {
        Fail(QStringLiteral("the background is %1, the model's %2")
                 .arg(Hex(field_->Color()), Hex(background_)));
    }
    // Held against a fixed black, not a model value: colouring text must leave the field's own
    // font colour alone.
    if (field_->FontColor() != clBlack) {
        Fail(QStringLiteral("the field's font colour is %1, not black")
                 .arg(Hex(field_->FontColor())));
    }
    // Only the number of writes is compared here, not what was written.
    if (clipboard_.writes.size() != expectedWrites_.size()) {
        Fail(QStringLiteral("the clipboard was written %1 times, the model expects %2")
                 .arg(clipboard_.writes.size())
                 .arg(expectedWrites_.size()));
    }
    // The whole lists are compared, so a missing, additional or reordered message fails.
    if (ShownExceptions() != expectedExceptions_) {
        Fail(QStringLiteral("shown exception messages: [%1], expected: [%2]")
                 .arg(ShownExceptions().join(QStringLiteral("; ")),
                      expectedExceptions_.join(QStringLiteral("; "))));
    }
}

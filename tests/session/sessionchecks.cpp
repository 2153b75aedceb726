#include "session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "Unit1.h"
#include "codepage.h"
#include "sessionhelpers.h"

using session::FormatColor;
using session::Hex;
using session::Printable;

void Session::ResyncSelection() {
    const QTextCursor cursor = field_->textCursor();
    const int startByte = field_->SelStart();
    const int endByte = startByte + field_->SelLength();
    int start = 0;
    while (start < field.Size() && field.ByteOf(start) < startByte) {
        ++start;
    }
    int end = start;
    while (end < field.Size() && field.ByteOf(end) < endByte) {
        ++end;
    }
    const bool backwards = cursor.position() < cursor.anchor();
    field.anchor = backwards ? end : start;
    field.position = backwards ? start : end;
    field.pending.reset();
    if (!field.HasSelection()) {
        const TColor caret = field_->SelAttributesColor();
        if (caret != field.RuleColorAt(field.position)) {
            field.pending = caret;
        }
    }
}

void Session::ResyncEverything() {
    const QTextCursor kept = field_->textCursor();
    const int scrollX = field_->horizontalScrollBar()->value();
    const int scrollY = field_->verticalScrollBar()->value();
    const TColor caret = kept.hasSelection() ? clBlack : field_->SelAttributesColor();

    field.cells = model::FieldModel::CellsOfLinesText(field_->LinesText());
    int byte = 0;
    for (model::Cell& cell : field.cells) {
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
    int cell = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        cell += static_cast<int>(block.text().size());
        if (block.next().isValid() && cell < field.Size()) {
            field.cells[static_cast<std::size_t>(cell)].color =
                FormatColor(block.next().charFormat());
            ++cell;
        }
    }
    field.firstLineColor = FormatColor(document.begin().charFormat());

    RestoreSelection(kept, scrollX, scrollY);
    field.anchor = kept.anchor();
    field.position = kept.position();
    field.pending.reset();
    if (!kept.hasSelection() && caret != field.RuleColorAt(field.position)) {
        // The colour set for the next typed text was dropped by the reading; it is set again.
        field.pending = caret;
        field_->SetSelAttributesColor(caret);
    }
    Count("resynchronisations");
}

void Session::RestoreSelection(const QTextCursor& kept, int scrollX, int scrollY) {
    // The field shows a selection set from code at its next event; that one is let through
    // first, so that the one put back is the last word.
    QCoreApplication::sendPostedEvents(field_, QEvent::MetaCall);
    field_->setTextCursor(kept);
    field_->horizontalScrollBar()->setValue(scrollX);
    field_->verticalScrollBar()->setValue(scrollY);
}

void Session::CheckReplacedOnly(const model::FieldModel& before) {
    const int start = before.SelStart();
    const int after = before.Size() - before.SelEnd();
    const bool unchanged = field.cells.size() == before.cells.size() &&
                           field.anchor == before.anchor && field.position == before.position;
    if (unchanged) {
        return;  // nothing of the data fitted, or it held no text
    }
    if (field.Size() < start + after) {
        Fail(QStringLiteral("the paste removed text outside the selection"));
        return;
    }
    for (int i = 0; i < start; ++i) {
        const model::Cell& was = before.cells[std::size_t(i)];
        const model::Cell& is = field.cells[std::size_t(i)];
        if (was.bytes != is.bytes || (!was.IsLineBreak() && was.color != is.color)) {
            Fail(QStringLiteral("the paste changed cell %1 before the selection").arg(i));
            return;
        }
    }
    for (int i = 0; i < after; ++i) {
        const model::Cell& was = before.cells[before.cells.size() - 1 - std::size_t(i)];
        const model::Cell& is = field.cells[field.cells.size() - 1 - std::size_t(i)];
        if (was.bytes != is.bytes || (!was.IsLineBreak() && was.color != is.color)) {
            Fail(QStringLiteral("the paste changed a cell after the selection"));
            return;
        }
    }
    const int insertedEnd = field.Size() - after;
    if (field.anchor != insertedEnd || field.position != insertedEnd) {
        Fail(QStringLiteral("after the paste the caret is not after the pasted text"));
    }
    const int available = model::kMaxBytes - (before.Bytes() - before.SelectedBytes());
    if (field.ByteOf(insertedEnd) - field.ByteOf(start) > available) {
        Fail(QStringLiteral("the paste took more than the limit left"));
    }
    Count("HTML pastes checked");
}

void Session::CheckAll() {
    CheckText();
    CheckSelection();
    if (!field.pending) {
        CheckColorsThroughSelection();
    }
    CheckHiddenFormats();
    CheckWindow();
}

void Session::CheckText() {
    const std::string lines = field_->LinesText();
    if (lines != field.LinesText()) {
        Fail(QStringLiteral("the field's lines text is\n  %1\nthe model's is\n  %2")
                 .arg(Printable(lines), Printable(field.LinesText())));
        return;
    }
    const int length = field_->GetTextLen();
    if (length != field.Bytes()) {
        Fail(QStringLiteral("the field's text length is %1, the model's %2")
                 .arg(length)
                 .arg(field.Bytes()));
    }
    if (length > model::kMaxBytes) {
        Fail(QStringLiteral("the field holds %1 bytes, more than the limit").arg(length));
    }
    QString raw = field_->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    if (!codepage::Encode(raw.toStdU16String())) {
        Fail(QStringLiteral("the field holds a character code page 949 lacks: %1")
                 .arg(Printable(raw)));
    }
}

void Session::CheckSelection() {
    const QTextCursor cursor = field_->textCursor();
    if (cursor.anchor() != field.anchor || cursor.position() != field.position) {
        Fail(QStringLiteral("the field's selection runs from %1 to %2, the model's from %3 to %4")
                 .arg(cursor.anchor())
                 .arg(cursor.position())
                 .arg(field.anchor)
                 .arg(field.position));
        return;
    }
    if (field_->SelStart() != field.ByteOf(field.SelStart()) ||
        field_->SelLength() != field.SelectedBytes()) {
        Fail(QStringLiteral("the field's selection in bytes is %1+%2, the model's %3+%4")
                 .arg(field_->SelStart())
                 .arg(field_->SelLength())
                 .arg(field.ByteOf(field.SelStart()))
                 .arg(field.SelectedBytes()));
    }
    const TColor selection = field_->SelAttributesColor();
    if (selection != field.SelectionColor()) {
        Fail(
            QStringLiteral("the field reports %1 as the selection's colour, the model %2%3")
                .arg(Hex(selection), Hex(field.SelectionColor()),
                     field.pending ? QStringLiteral(" (set for the next typed text)") : QString()));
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
    for (int i = 0; i < field.Size(); ++i) {
        const model::Cell& cell = field.cells[std::size_t(i)];
        field_->SetSelStart(byte);
        field_->SetSelLength(cell.Size());
        const TColor read = field_->SelAttributesColor();
        if (read != field.ObservedColor(i)) {
            Fail(QStringLiteral("cell %1 (%2, byte %3) reads as %4, the model says %5")
                     .arg(i)
                     .arg(Printable(cell.bytes))
                     .arg(byte)
                     .arg(Hex(read), Hex(field.ObservedColor(i))));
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
            for (int k = 0; k < fragment.length(); ++k, ++cell) {
                if (cell >= field.Size() || field.cells[std::size_t(cell)].color != color) {
                    Fail(QStringLiteral("the format of cell %1 holds %2, the model %3")
                             .arg(cell)
                             .arg(Hex(color), cell < field.Size()
                                                  ? Hex(field.cells[std::size_t(cell)].color)
                                                  : QStringLiteral("no cell")));
                    return;
                }
            }
        }
        if (block.next().isValid()) {
            const TColor color = FormatColor(block.next().charFormat());
            if (cell >= field.Size() || field.cells[std::size_t(cell)].color != color) {
                Fail(QStringLiteral("the line break at cell %1 holds %2, the model %3")
                         .arg(cell)
                         .arg(Hex(color), cell < field.Size()
                                              ? Hex(field.cells[std::size_t(cell)].color)
                                              : QStringLiteral("no cell")));
                return;
            }
            ++cell;
        }
    }
    const TColor first = FormatColor(document.begin().charFormat());
    if (first != field.firstLineColor) {
        Fail(QStringLiteral("the first line's format holds %1, the model %2")
                 .arg(Hex(first), Hex(field.firstLineColor)));
    }
}

void Session::CheckWindow() {
    QWidget* expected = field_;
    if (focus_ == Focus::Box) {
        expected = box_;
    } else if (focus_ == Focus::List) {
        expected = box_->view();
    }
    if (QApplication::focusWidget() != expected) {
        Fail(QStringLiteral("the focus is on %1, the model expects %2")
                 .arg(QApplication::focusWidget()
                          ? QString::fromLatin1(
                                QApplication::focusWidget()->metaObject()->className())
                          : QStringLiteral("nothing"),
                      QString::fromLatin1(expected->metaObject()->className())));
    }
    if (box_->view()->isVisible() != (focus_ == Focus::List)) {
        Fail(QStringLiteral("the colour list is %1")
                 .arg(box_->view()->isVisible() ? "open" : "closed"));
    }
    if (focus_ != Focus::List && QApplication::activePopupWidget()) {
        Fail(QStringLiteral("a popup window is left open"));
    }
    if (QApplication::activeModalWidget()) {
        Fail(QStringLiteral("a modal window is left open"));
    }
    if (box_->Selected() != box.Selected() || box_->currentIndex() != box.selected) {
        Fail(QStringLiteral("the colour box selects %1 (entry %2), the model %3 (entry %4)")
                 .arg(Hex(box_->Selected()))
                 .arg(box_->currentIndex())
                 .arg(Hex(box.Selected()))
                 .arg(box.selected));
    }
    const std::vector<ColorEntry>& entries = box_->Colors().Entries();
    if (entries.size() != box.entries.size()) {
        Fail(QStringLiteral("the colour box holds %1 entries, the model %2")
                 .arg(entries.size())
                 .arg(box.entries.size()));
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].label != box.entries[i].label ||
                entries[i].color != box.entries[i].color) {
                Fail(QStringLiteral("colour box entry %1 is %2 %3, the model's %4 %5")
                         .arg(i)
                         .arg(QString::fromStdString(entries[i].label), Hex(entries[i].color),
                              QString::fromStdString(box.entries[i].label),
                              Hex(box.entries[i].color)));
                break;
            }
        }
    }
    if (box_->TypeAheadText() != box.prefix) {
        Fail(QStringLiteral("the type-ahead holds '%1', the model '%2'")
                 .arg(Printable(box_->TypeAheadText()), Printable(box.prefix)));
    }
    if (focus_ == Focus::List) {
        const QModelIndex current = box_->view()->currentIndex();
        if (!current.isValid() || current.row() != highlighted_) {
            Fail(QStringLiteral("the open list highlights entry %1, the model %2")
                     .arg(current.isValid() ? current.row() : -1)
                     .arg(highlighted_));
        }
    }
    if (form_->ColorDialog->Color() != dialogColor_) {
        Fail(QStringLiteral("the dialog colour is %1, the model's %2")
                 .arg(Hex(form_->ColorDialog->Color()), Hex(dialogColor_)));
    }
    if (field_->Color() != background_) {
        Fail(QStringLiteral("the background is %1, the model's %2")
                 .arg(Hex(field_->Color()), Hex(background_)));
    }
    if (field_->FontColor() != clBlack) {
        Fail(QStringLiteral("the field's font colour is %1, not black")
                 .arg(Hex(field_->FontColor())));
    }
    if (clipboard_.writes.size() != expectedWrites_.size()) {
        Fail(QStringLiteral("the clipboard was written %1 times, the model expects %2")
                 .arg(clipboard_.writes.size())
                 .arg(expectedWrites_.size()));
    }
    if (ShownExceptions() != expectedExceptions_) {
        Fail(QStringLiteral("shown exception messages: [%1], expected: [%2]")
                 .arg(ShownExceptions().join(QStringLiteral("; ")),
                      expectedExceptions_.join(QStringLiteral("; "))));
    }
}

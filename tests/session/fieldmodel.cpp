// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/session/fieldmodel.h"

#include <algorithm>
#include <cmath>

#include "tests/session/cp949.h"

namespace model {
namespace {

// Holds coloured text as cells with a selection between anchor and position, and edits it by the
// text field's rules. Incoming text goes through FieldPieces into pieces, which Insert cuts to the
// byte limit, colours and stores as cells. pending overrides the colour rule for a bare caret
// until an edit or a move drops it. Both selection ends must stay within 0 and Size(), since the
// cell accesses rely on it. LinesText and MarkupOf turn the cells back into text, without and with
// colours.
const std::string kLineBreak = "\r\n";

bool IsLeadByte(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b >= 0x81 && b <= 0xFE;
}

}  // namespace

std::vector<Piece> FieldPieces(const QString& text, Tint tint, TColor color) {
    std::vector<Piece> pieces;
    const std::vector<char32_t> points = CodePoints(text);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        std::string bytes;
        // Tested before the lone CR, or a CR LF pair would give two line breaks.
        if (c == U'\r' && i + 1 < points.size() && points[i + 1] == U'\n') {
            bytes = kLineBreak;
            ++i;
        } else if (c == U'\r' || c == U'\n' || c == 0x2028 || c == 0x2029) {
            bytes = kLineBreak;
        } else if (c == 0x00A0) {
            bytes = " ";
        } else if (c == U'\t' || (c >= 0x20 && c < 0x7F)) {
            bytes = std::string(1, static_cast<char>(c));
        } else if (c >= 0x80) {
            bytes = Cp949Of(c).value_or("?");
        } else {
            // Reached by the remaining control characters, 0x7F among them, which never go to the
            // code page.
            bytes = "?";
        }
        pieces.push_back({bytes, tint, color});
    }
    return pieces;
}

int FieldModel::Bytes() const {
    return ByteOf(Size());
}

// Turns a cell position into a byte offset: with "a", a two-byte character and a line break,
// position 2 is byte 3 and position 3 is byte 5.
int FieldModel::ByteOf(int at) const {
    int bytes = 0;
    for (int i = 0; i < at && i < Size(); ++i) {
        bytes += cells[static_cast<std::size_t>(i)].Size();
    }
    return bytes;
}

// A line break belongs to the line it ends, so a position just after one is already a line start.
int FieldModel::LineStart(int at) const {
    while (at > 0 && !cells[static_cast<std::size_t>(at - 1)].IsLineBreak()) {
        --at;
    }
    return at;
}

int FieldModel::LineEnd(int at) const {
    while (at < Size() && !cells[static_cast<std::size_t>(at)].IsLineBreak()) {
        ++at;
    }
    return at;
}

std::string FieldModel::LinesText() const {
    if (cells.empty()) {
        return {};
    }
    std::string text;
    for (const Cell& cell : cells) {
        text += cell.bytes;
    }
    return text + kLineBreak;
}

TColor FieldModel::RuleColorAt(int at) const {
    if (cells.empty()) {
        return defaultColor;
    }
    // at == 0 is tested first, which keeps at - 1 in range.
    const bool lineStart = at == 0 || cells[static_cast<std::size_t>(at - 1)].IsLineBreak();
    if (!lineStart) {
        return cells[static_cast<std::size_t>(at - 1)].color;
    }
    const bool emptyLine = at == Size() || cells[static_cast<std::size_t>(at)].IsLineBreak();
    if (!emptyLine) {
        return cells[static_cast<std::size_t>(at)].color;
    }
    // In "a", break, break, position 2 is an empty line and takes the colour of the first break,
    // cell 1.
    return at == 0 ? firstLineColor : cells[static_cast<std::size_t>(at - 1)].color;
}

TColor FieldModel::SelectionColor() const {
    if (!HasSelection()) {
        return pending ? *pending : RuleColorAt(position);
    }
    return cells[static_cast<std::size_t>(SelStart())].color;
}

TColor FieldModel::ObservedColor(int cell) const {
    return cells[static_cast<std::size_t>(cell)].color;
}

void FieldModel::Select(int newAnchor, int newPosition) {
    newAnchor = std::clamp(newAnchor, 0, Size());
    newPosition = std::clamp(newPosition, 0, Size());
    // Compared after clamping, so a call that lands on the present selection keeps the pending
    // colour.
    if (newAnchor != anchor || newPosition != position) {
        pending.reset();
    }
    anchor = newAnchor;
    position = newPosition;
}

void FieldModel::RemoveSelection() {
    if (!HasSelection()) {
        return;
    }
    const int start = SelStart();
    cells.erase(cells.begin() + start, cells.begin() + SelEnd());
    anchor = position = start;
    pending.reset();
}

bool FieldModel::Insert(const std::vector<Piece>& pieces, bool removeSelectionFirst) {
    if (removeSelectionFirst) {
        RemoveSelection();
    }
    // The selected bytes count as free because they are about to go. With 256 bytes and one
    // selected, one byte is available and a two-byte piece does not fit. If the selection has
    // already been removed, SelectedBytes() is 0 and the sum is the same.
    const int available = kMaxBytes - (Bytes() - SelectedBytes());
    std::vector<Piece> fitting;
    int used = 0;
    for (const Piece& piece : pieces) {
        if (used + static_cast<int>(piece.bytes.size()) > available) {
            break;
        }
        used += static_cast<int>(piece.bytes.size());
        fitting.push_back(piece);
    }
    if (fitting.empty()) {
        return false;
    }
    // Must be read before RemoveSelection, which erases the cell the colour comes from and drops
    // pending.
    const TColor base = SelectionColor();
    RemoveSelection();
    // The text is empty here when the field was or when all of it was selected. The colour is kept
    // for a first line that is empty while other lines exist.
    if (cells.empty()) {
        firstLineColor = base;
    }
    std::vector<Cell> inserted;
    for (const Piece& piece : fitting) {
        TColor color = base;
        if (piece.tint == Tint::Automatic) {
            color = clWindowText;
        } else if (piece.tint == Tint::Explicit) {
            color = piece.color;
        }
        inserted.push_back({piece.bytes, color});
    }
    // position is the start of the removed selection by now, so the new cells take its place.
    cells.insert(cells.begin() + position, inserted.begin(), inserted.end());
    anchor = position = position + static_cast<int>(inserted.size());
    pending.reset();
    return true;
}

void FieldModel::Backspace() {
    if (HasSelection()) {
        RemoveSelection();
        return;
    }
    if (position == 0) {
        return;
    }
    // One cell goes whole, so a two-byte character or a CR LF pair is never split.
    cells.erase(cells.begin() + position - 1);
    anchor = position = position - 1;
    pending.reset();
}

void FieldModel::Delete() {
    if (HasSelection()) {
        RemoveSelection();
        return;
    }
    if (position == Size()) {
        return;
    }
    // The caret stays where it is, and so does a colour set for the text typed next.
    cells.erase(cells.begin() + position);
}

void FieldModel::ApplyColor(TColor color) {
    if (!HasSelection()) {
        pending = color;
        return;
    }
    for (int i = SelStart(); i < SelEnd(); ++i) {
        cells[static_cast<std::size_t>(i)].color = color;
    }
}

// Cuts the bytes back into cells, the reverse of LinesText apart from the colours, which that text
// does not carry; each cell is given black.
std::vector<Cell> FieldModel::CellsOfLinesText(const std::string& lines) {
    std::vector<Cell> result;
    // The lines text ends with the last line's CR LF, which is no cell.
    const std::size_t end = lines.size() >= 2 ? lines.size() - 2 : 0;
    for (std::size_t i = 0; i < end;) {
        std::size_t length = 1;
        if (lines.compare(i, 2, kLineBreak) == 0) {
            length = 2;
        } else if (IsLeadByte(lines[i]) && i + 1 < end) {
            length = 2;
        }
        result.push_back({lines.substr(i, length), clBlack});
        i += length;
    }
    return result;
}

std::string ChannelTextOf(int channel, char decimalSeparator) {
    // Works in whole percent: 128 gives 50 and "0.5", 13 gives 5 and "0.05". Channel 1 rounds to
    // "0" and 254 to "1".
    const auto percent = static_cast<int>(std::lround(channel / 255.0 * 100.0));
    if (percent == 0) {
        return "0";
    }
    if (percent == 100) {
        return "1";
    }
    std::string text = "0";
    text += decimalSeparator;
    // percent is 1 to 99 here, so each digit is a single character.
    text += static_cast<char>('0' + percent / 10);
    if (percent % 10 != 0) {
        text += static_cast<char>('0' + percent % 10);
    }
    return text;
}

std::string MarkupOf(const FieldModel& field, char decimalSeparator) {
    std::string markup;
    std::string run;
    std::optional<TColor> runColor;
    // Does nothing before the first cell, so an empty field gives empty markup.
    const auto closeRun = [&] {
        if (!runColor) {
            return;
        }
        const auto channel = [&](int shift) {
            return ChannelTextOf((*runColor >> shift) & 0xFF, decimalSeparator);
        };
        markup +=
            "[charname:" + run + ";" + channel(0) + " " + channel(8) + " " + channel(16) + "]";
    };
    for (int i = 0; i < field.Size(); ++i) {
        const TColor color = field.ObservedColor(i);
        // The run is closed while runColor still holds its old colour.
        if (runColor && *runColor != color) {
            closeRun();
            run.clear();
        }
        runColor = color;
        run += field.cells[static_cast<std::size_t>(i)].bytes;
    }
    // No colour change follows the last run, so it is closed here.
    closeRun();
    return markup;
}

}  // namespace model

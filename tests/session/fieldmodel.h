// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "markup/color.h"

// An independent model of the text field, kept in step with the real one action by action.
//
// The text is a list of cells of code page 949: one byte, two bytes for any other character,
// or a line break ("\r\n"). Each cell carries the colour of its own character format, which is
// the colour the field reports for it; for a line break that of the break character itself.
//
// Positions count cells: the caret before cell i is position i. The field's document counts
// the same way (one position per character, every character of the code page being a single
// UTF-16 unit, and one per line break), so a model position is also a document position.
namespace model {

inline constexpr int kMaxBytes = 256;

struct Cell {
    std::string bytes;
    TColor color = clBlack;

    bool IsLineBreak() const { return bytes == "\r\n"; }
    int Size() const { return static_cast<int>(bytes.size()); }
};

// The colour a piece of entering text takes.
enum class Tint {
    Insertion,  // the colour typing there takes
    Automatic,  // no colour of its own: the field's automatic colour
    Explicit,   // a colour of its own
};

struct Piece {
    std::string bytes;  // one cell
    Tint tint = Tint::Insertion;
    TColor color = clBlack;
};

// The field's rules for text on its way in: every line break (CR LF, CR, LF, U+2028, U+2029)
// becomes one; a no-break space a blank; a tab and printable ASCII stay; any other character
// stays when the code page holds it and becomes "?" when it does not.
std::vector<Piece> FieldPieces(const QString& text, Tint tint, TColor color = clBlack);

class FieldModel {
  public:
    std::vector<Cell> cells;
    // The character format of the first line's start, which an empty first line reads as.
    TColor firstLineColor = clWindowText;
    int anchor = 0;
    int position = 0;
    // The colour set for the text typed next at the caret; dropped when the caret moves.
    std::optional<TColor> pending;
    // The format of text typed into the empty field: black from the first activation on.
    TColor defaultColor = clBlack;

    int Size() const { return static_cast<int>(cells.size()); }
    int Bytes() const;
    int ByteOf(int position) const;
    int SelStart() const { return std::min(anchor, position); }
    int SelEnd() const { return std::max(anchor, position); }
    bool HasSelection() const { return anchor != position; }
    int SelectedBytes() const { return ByteOf(SelEnd()) - ByteOf(SelStart()); }
    int LineStart(int at) const;
    int LineEnd(int at) const;

    // Every line followed by CR LF, the last one too; empty when the field is.
    std::string LinesText() const;

    // The colour typed text at a caret at `at` takes, apart from a colour set for it: that of
    // the character before it, or at a line's start of the line's first character; an empty
    // line reads as the break before it (the first line as its start's format); the empty
    // field has the default colour.
    TColor RuleColorAt(int at) const;
    // What the field reports as the selection's colour: the first selected cell's, or with
    // nothing selected what typing there takes.
    TColor SelectionColor() const;
    // The colour the walk of the copy command reads for a cell.
    TColor ObservedColor(int cell) const;

    // Moves the selection; a moved caret drops the colour set for the next typed text.
    void Select(int newAnchor, int newPosition);

    // Replaces the selection by as many pieces as fit in the limit, the first that does not
    // fit ending them. With `removeSelectionFirst` (the input method's way) the selection goes
    // before the colour of the new text is taken, and goes even when nothing fits.
    // False when nothing was inserted.
    bool Insert(const std::vector<Piece>& pieces, bool removeSelectionFirst = false);
    void RemoveSelection();
    void Backspace();
    void Delete();
    // The colour command on the field: colours the selected cells, or sets the colour of the
    // text typed next.
    void ApplyColor(TColor color);

    // The cells of the code page text of a field, as its lines text gives them.
    static std::vector<Cell> CellsOfLinesText(const std::string& lines);
};

// The chat markup of the model's text, written independently of the program's encoder: one
// "[charname:text;r g b]" per run of cells whose observed colours are equal.
std::string MarkupOf(const FieldModel& field, char decimalSeparator);
std::string ChannelTextOf(int channel, char decimalSeparator);

}  // namespace model

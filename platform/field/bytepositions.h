// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how many bytes of code page 949 each character and line break counts in the field, and
// how document positions map to byte positions; which positions the program asks about is left to
// the field.

#include <QChar>
#include <QStringView>
#include <QTextDocument>

#include <string>
#include <vector>

// The field counts its positions in bytes of code page 949: a character takes one position when
// it is ASCII and two otherwise (every other character the code page holds is a two-byte one),
// and a line break takes the two of its CR LF. The document counts one position per UTF-16 unit
// and one per paragraph break. ByteMap translates between the two counts.
namespace field {

inline constexpr int kLineBreakBytes = 2;

constexpr int CharBytes(QChar c) {
    return c.unicode() < 0x80 ? 1 : 2;
}
int TextBytes(QStringView text);

// The UTF-16 units of the character at `index`: 2 where a surrogate pair starts, else 1 (a lone
// surrogate is a character of its own).
constexpr qsizetype CharacterUnits(QStringView text, qsizetype index) {
    return text[index].isHighSurrogate() && index + 1 < text.size() &&
                   text[index + 1].isLowSurrogate()
               ? 2
               : 1;
}

// The byte offset of every document position of one state of a document, for translating many
// positions without walking the document each time.
class ByteMap {
  public:
    explicit ByteMap(const QTextDocument& document);

    int DocumentBytes() const { return offsets_.back(); }
    // Document positions mapped, the end of each line included: the document's character count.
    int Positions() const { return static_cast<int>(offsets_.size()); }
    // The byte offset of a document position; positions past the end give the end.
    int ByteOffsetOf(int position) const;
    // The document position of a byte offset. An offset inside a two-byte character means the
    // position before that character, and one between the CR and the LF of a line break the end
    // of the line before it: an offset is always rounded down to the nearest character boundary.
    // Offsets below 0 give 0, offsets past the end the end of the text.
    int PositionOfByte(int byteOffset) const;

  private:
    std::vector<int> offsets_;  // by document position, up to the end of the text
};

// Every line in code page 949 followed by CR LF, the last one too; empty when the document
// holds no text.
std::string LinesTextOf(const QTextDocument& document);

}  // namespace field

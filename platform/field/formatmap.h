// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the character format at each position of one state of the field's document; when a new
// map is needed is left to the field.

#include <QTextCharFormat>
#include <QTextDocument>

#include <vector>

namespace field {

// The character format of every stretch of text of one state of a document, line breaks
// included, for finding the format at a position without walking the document each time. A line
// break is the paragraph separator that ends its line; the document keeps its format as the
// character format of the line after it (the first line's own character format belongs to no
// character).
class FormatMap {
  public:
    explicit FormatMap(const QTextDocument& document);

    // Document positions mapped, the end of each line included: the document's character count.
    int Positions() const { return positions_; }

    // The format of the first character in [start, end), a line break being one like any
    // other; nothing when the range is empty.
    const QTextCharFormat* FirstIn(int start, int end) const;

  private:
    struct Stretch {
        int start;
        int end;
        QTextCharFormat format;
    };
    std::vector<Stretch> stretches_;  // in document order, line breaks among them
    int positions_;
};

}  // namespace field

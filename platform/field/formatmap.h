// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextCharFormat>
#include <QTextDocument>

#include <vector>

namespace field {

// The character format of every stretch of text of one state of a document, for finding the
// format at a position without walking the document each time.
class FormatMap {
  public:
    explicit FormatMap(const QTextDocument& document);

    // The format of the first character in [start, end) that is not a line break; nothing when
    // there is none.
    const QTextCharFormat* FirstIn(int start, int end) const;

  private:
    struct Stretch {
        int start;
        int end;
        QTextCharFormat format;
    };
    std::vector<Stretch> stretches_;  // in document order; line breaks lie between them
};

}  // namespace field

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/formatmap.h"

#include <QTextBlock>
#include <QTextFragment>

#include <algorithm>

namespace field {

FormatMap::FormatMap(const QTextDocument& document) : positions_(document.characterCount()) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position();
            stretches_.push_back({start, start + fragment.length(), fragment.charFormat()});
        }
        // The separator is the position just before the next block. Lines "ab" and "cd" give
        // [0,2), [2,3) and [3,5); the last block adds none, so position 5 counts in positions_ but
        // lies in no stretch.
        if (const QTextBlock next = block.next(); next.isValid()) {
            stretches_.push_back({next.position() - 1, next.position(), next.charFormat()});
        }
    }
}

const QTextCharFormat* FormatMap::FirstIn(int start, int end) const {
    if (start >= end) {
        return nullptr;
    }
    // Finds the first stretch whose end is past start: for 2, [0,2) is skipped and [2,3) taken.
    const auto stretch =
        std::upper_bound(stretches_.begin(), stretches_.end(), start,
                         [](int position, const Stretch& s) { return position < s.end; });
    if (stretch == stretches_.end() || stretch->start >= end) {
        return nullptr;
    }
    // Points into stretches_, so it must not outlive this map.
    return &stretch->format;
}

}  // namespace field

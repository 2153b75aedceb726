// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colorbox/typeahead.h"

#include "codepage/codepage.h"

// Keeps the type-ahead prefix current, emptying it after a pause and shortening it by whole
// characters.
void TypeAheadPrefix::NoteTyped(std::int64_t now) {
    if (lastTyped_ && now - *lastTyped_ >= kResetInterval) {
        text_.clear();
    }
    lastTyped_ = now;
}

void TypeAheadPrefix::DropLastCharacter() {
    std::size_t lastStart = 0;
    // Scans from the front, since a trail byte cannot be reliably told from a single byte when
    // read backwards.
    for (std::size_t i = 0; i < text_.size();) {
        lastStart = i;
        const bool twoBytes = codepage::IsDBCSLeadByte(text_[i]) && i + 1 < text_.size();
        i += twoBytes ? 2 : 1;
    }
    text_.erase(lastStart);
}

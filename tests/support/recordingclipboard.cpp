// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordingclipboard.h"

#include <stdexcept>

// Stands in for the clipboard: writes are kept in order or refused by an exception, and reads
// offer the test's text when set.
void RecordingClipboard::SetAsText(std::string_view text) {
    if (failing) {
        throw std::runtime_error("Cannot open clipboard");
    }
    writes.emplace_back(text);
}

const QMimeData* RecordingClipboard::Data() const {
    if (!text) {
        return TClipboard::Data();
    }
    offered_.setText(*text);
    return &offered_;
}

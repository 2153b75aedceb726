// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the copy command puts on the clipboard and when a copy has failed; whether the
// display server really handed over the clipboard is asked of selectionowner. How often the data
// other programs offer is asked for is left to its reader.

#include <QMimeData>

#include <string_view>

// The program's clipboard. Setting the text replaces the clipboard's whole contents with it as
// plain text; the text is bytes of code page 949, offered to other programs as Unicode. When the
// clipboard cannot be taken, it raises std::runtime_error("Cannot open clipboard").
class TClipboard {
  public:
    virtual ~TClipboard() = default;
    virtual void SetAsText(std::string_view text);
    // The data on the clipboard as Qt hands it over, or nullptr. Each question to it (its formats,
    // a format's data) may wait for the program that offers it, up to Qt's clipboard timeout on
    // X11 when that program never answers, and Qt asks again each time: read it through one
    // snapshot (field::MimeSnapshot). What of it the program keeps is the reader's rule.
    virtual const QMimeData* Data() const;
};

// The clipboard the program writes to.
TClipboard& Clipboard();

// Puts another clipboard in place (nullptr restores the system's); returns the one it replaces.
TClipboard* SetClipboard(TClipboard* clipboard);

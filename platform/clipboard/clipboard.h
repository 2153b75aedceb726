// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the copy command puts on the clipboard and when a copy has failed; whether the
// display server really handed over the clipboard is asked of selectionowner.

#include <QString>

#include <string_view>

// The program's clipboard. Setting the text replaces the clipboard's whole contents with it as
// plain text; the text is bytes of code page 949, offered to other programs as Unicode. When the
// clipboard cannot be taken, it raises std::runtime_error("Cannot open clipboard").
class TClipboard {
  public:
    virtual ~TClipboard() = default;
    virtual void SetAsText(std::string_view text);
    // The clipboard's plain text as other programs offer it, in Unicode: what of it the program
    // keeps is the reader's rule. Empty when the clipboard holds no text.
    virtual QString AsText() const;
};

// The clipboard the program writes to.
TClipboard& Clipboard();

// Puts another clipboard in place (nullptr restores the system's); returns the one it replaces.
TClipboard* SetClipboard(TClipboard* clipboard);

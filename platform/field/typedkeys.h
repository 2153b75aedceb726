// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which characters a key types and which key asks for the context menu. Menu shortcuts are
// looked up before it (platform/menu); OnKeyPress (ui/Unit1) and the code page (incomingtext) come
// after it.

#include <QKeyEvent>
#include <QString>

namespace field {

// The characters a key types into the field, before OnKeyPress sees them; a null string for keys
// that type nothing (commands, cursor keys, any key with Ctrl, Tab, which moves the focus).
// Enter types "\r" (13) with any modifiers but Ctrl, and "\n" (10) with Ctrl; Ctrl+J types "\n"
// and Ctrl+M "\r"; Backspace types "\b" (8).
QString TypedText(const QKeyEvent& event);

// Shift+F10, the key that asks for the context menu besides the Menu key. The windowing system
// turns the Menu key into a context menu request by itself; this one arrives as a key.
bool RequestsContextMenu(const QKeyEvent& event);

}  // namespace field

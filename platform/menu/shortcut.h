// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the shortcut value of a key and the text a menu shows for it; which item owns a value is
// left to popupmenu.

#include <QKeyEvent>
#include <QString>

// Shortcut values of menu items: the key's virtual-key code, plus these when the modifier is
// held. Ctrl+C is 16451 ($4043), Ctrl+B 16450 ($4042).
inline constexpr int scShift = 0x2000;
inline constexpr int scCtrl = 0x4000;
inline constexpr int scAlt = 0x8000;

// The virtual-key code of a Qt key: letters and digits are their upper-case characters, the
// function, cursor and editing keys have their own codes. 0 for keys without one (punctuation,
// whose code depends on the keyboard layout).
int VirtualKeyOf(int qtKey);

// The shortcut value of a key with its modifiers; 0 when the key has no virtual-key code or the
// Meta key is held, which no shortcut value can express.
int ShortCutOf(int qtKey, Qt::KeyboardModifiers modifiers);
int ShortCutOf(const QKeyEvent& event);

// The text a menu shows for a shortcut value: "Shift+", "Ctrl+", "Alt+" in this order, then the
// key's name ("Ctrl+C", "F5", "Del"). Empty for 0.
QString ShortCutToText(int shortCut);

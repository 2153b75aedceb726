// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/menu/shortcut.h"

namespace {

struct NamedKey {
    int qtKey;
    int virtualKey;
    const char* name;
};

// Read in both directions: VirtualKeyOf searches by Qt key, ShortCutToText by virtual key, and the
// first match wins. Keys that share a code (Return and Enter, Tab and Backtab) therefore carry the
// same name. Qt reports Shift+Tab as Backtab, whose row makes it 0x2009, shown as "Shift+Tab".
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Backspace, 0x08, "BkSp"}, {Qt::Key_Tab, 0x09, "Tab"},
    {Qt::Key_Backtab, 0x09, "Tab"},    {Qt::Key_Return, 0x0D, "Enter"},
    {Qt::Key_Enter, 0x0D, "Enter"},    {Qt::Key_Escape, 0x1B, "Esc"},
    {Qt::Key_Space, 0x20, "Space"},    {Qt::Key_PageUp, 0x21, "PgUp"},
    {Qt::Key_PageDown, 0x22, "PgDn"},  {Qt::Key_End, 0x23, "End"},
    {Qt::Key_Home, 0x24, "Home"},      {Qt::Key_Left, 0x25, "Left"},
    {Qt::Key_Up, 0x26, "Up"},          {Qt::Key_Right, 0x27, "Right"},
    {Qt::Key_Down, 0x28, "Down"},      {Qt::Key_Insert, 0x2D, "Ins"},
    {Qt::Key_Delete, 0x2E, "Del"},
};

constexpr int kVirtualKeyF1 = 0x70;
// F1 to F24 take the codes 0x70 to 0x87 without a gap, which lets both directions use plain
// arithmetic: F5 is 0x70 + 4 = 0x74.
constexpr int kFunctionKeys = 24;

}  // namespace

int VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return qtKey;  // Qt's codes for these are their upper-case characters, as the virtual keys'
    }
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) {
        return kVirtualKeyF1 + (qtKey - Qt::Key_F1);
    }
    for (const NamedKey& key : kNamedKeys) {
        if (key.qtKey == qtKey) {
            return key.virtualKey;
        }
    }
    return 0;
}

int ShortCutOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    const int virtualKey = VirtualKeyOf(qtKey);
    // Without this return, a key with no code held with Ctrl would give 0x4000, a value with a
    // modifier but no key. FindShortCut treats 0 as no shortcut.
    if (virtualKey == 0 || (modifiers & Qt::MetaModifier)) {
        return 0;
    }
    // The codes fit in the low byte and the modifiers are separate higher bits, so adding never
    // carries: Ctrl+Shift+C is 0x43 + 0x2000 + 0x4000 = 0x6043.
    int value = virtualKey;
    if (modifiers & Qt::ShiftModifier) {
        value += scShift;
    }
    if (modifiers & Qt::ControlModifier) {
        value += scCtrl;
    }
    if (modifiers & Qt::AltModifier) {
        value += scAlt;
    }
    return value;
}

int ShortCutOf(const QKeyEvent& event) {
    return ShortCutOf(event.key(), event.modifiers());
}

QString ShortCutToText(int shortCut) {
    // Undoes the sum in ShortCutOf: the low byte is the key, and the modifier bits are tested
    // below.
    const int virtualKey = shortCut & 0xFF;
    QString key;
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        key = QChar(virtualKey);
    } else if (virtualKey >= kVirtualKeyF1 && virtualKey < kVirtualKeyF1 + kFunctionKeys) {
        key = QStringLiteral("F%1").arg(virtualKey - kVirtualKeyF1 + 1);
    } else {
        for (const NamedKey& named : kNamedKeys) {
            if (named.virtualKey == virtualKey) {
                key = QString::fromLatin1(named.name);
                break;
            }
        }
    }
    // An unknown key gives no text at all, even with modifiers, so a menu never shows a bare
    // "Ctrl+".
    if (key.isEmpty()) {
        return {};
    }
    QString text;
    if (shortCut & scShift) {
        text += QStringLiteral("Shift+");
    }
    if (shortCut & scCtrl) {
        text += QStringLiteral("Ctrl+");
    }
    if (shortCut & scAlt) {
        text += QStringLiteral("Alt+");
    }
    return text + key;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/typedkeys.h"

#include "platform/field/bytepositions.h"

namespace field {

QString TypedText(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    // Shift is not tested, so Ctrl+Shift+J counts as Ctrl+J. With Alt or Meta held as well, Ctrl+J
    // goes on to the general rule below, which gives nothing for a key with Ctrl.
    const bool ctrlOnly =
        (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::MetaModifier));
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return (modifiers & Qt::ControlModifier) ? QStringLiteral("\n") : QStringLiteral("\r");
        case Qt::Key_J:
            if (ctrlOnly) {
                return QStringLiteral("\n");
            }
            break;
        case Qt::Key_M:
            if (ctrlOnly) {
                return QStringLiteral("\r");
            }
            break;
        case Qt::Key_Backspace:
            // Shift+Backspace still types the character.
            if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                return QStringLiteral("\b");
            }
            return {};
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return {};
        default:
            break;
    }
    const QString text = event.text();
    if (text.isEmpty() || (modifiers & Qt::ControlModifier)) {
        return {};
    }
    const QChar first = text.front();
    // QChar does not count half of a surrogate pair as printable, so a character such as U+1F600,
    // which arrives as two units, passes only through this test.
    const bool surrogatePair = CharacterUnits(text, 0) == 2;
    if (first.isPrint() || first.category() == QChar::Other_Format ||
        first.category() == QChar::Other_PrivateUse || surrogatePair) {
        return text;
    }
    // Control characters end here: Escape, whose text is U+001B, types nothing.
    return {};
}

bool RequestsContextMenu(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    // The match is exact, so Ctrl+Shift+F10 is refused; the flags masked out above would otherwise
    // spoil it.
    return event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
}

}  // namespace field

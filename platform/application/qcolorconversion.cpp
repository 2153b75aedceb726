// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/qcolorconversion.h"

#include <QApplication>
#include <QPalette>

namespace {

// Looks the index up in the palette as it is at the call, so a later palette change shows in the
// next conversion.
QColor SystemColor(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
        case 5:  // window
            return palette.color(QPalette::Base);
        case 8:  // window text
            return palette.color(QPalette::Text);
        case 13:  // highlight
            return palette.color(QPalette::Highlight);
        case 14:  // highlighted text
            return palette.color(QPalette::HighlightedText);
        case 15:  // button face
            return palette.color(QPalette::Button);
        case 18:  // button text
            return palette.color(QPalette::ButtonText);
        // An index not listed above still gives a readable colour, that of window text.
        default:
            return palette.color(QPalette::WindowText);
    }
}

}  // namespace

QColor ColorToQColor(TColor color) {
    // A system colour carries its index in the byte where a plain colour has its red.
    if (IsSystemColor(color)) {
        return SystemColor(RedOf(color));
    }
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor QColorToColor(const QColor& color) {
    // Colours held in another model, such as HSV, become RGB first; alpha is dropped.
    const QColor rgb = color.toRgb();
    return RGB(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
               static_cast<std::uint8_t>(rgb.blue()));
}

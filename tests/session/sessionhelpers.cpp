// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/session/sessionhelpers.h"

#include <QKeySequence>

namespace session {

// Turns colours, bytes, text, keys and character formats into plain values and strings that can be
// compared and printed. The functions keep no state, and FormatColor hands its work to ToTColor
// once it knows that the format has a brush that paints.
QString Hex(TColor color) {
    return QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0'));
}

QString Printable(const std::string& bytes) {
    QString out;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xB0 would be negative; the cast makes it 176,
        // which comes out as \xb0.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += QChar(b);
        } else {
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

QString Printable(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += c;
        } else {
            // A QChar is one UTF-16 unit, so a character beyond U+FFFF comes out as two escapes.
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

QString KeyName(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    return QKeySequence(QKeyCombination(modifiers, key)).toString();
}

QColor ToQColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor ToTColor(const QColor& color) {
    return RGB(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
               static_cast<std::uint8_t>(color.blue()));
}

TColor FormatColor(const QTextCharFormat& format) {
    // A brush may be set and still paint nothing, so both tests are needed before its colour
    // counts.
    if (!format.hasProperty(QTextFormat::ForegroundBrush) ||
        format.foreground().style() == Qt::NoBrush) {
        return clWindowText;
    }
    return ToTColor(format.foreground().color());
}

}  // namespace session

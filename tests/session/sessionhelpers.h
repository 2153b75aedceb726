// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <string>

#include "markup/color.h"

// Small conversions the session and its reports share.
namespace session {

// A colour value as $00BBGGRR.
QString Hex(TColor color);
// Bytes or text with everything outside printable ASCII escaped.
QString Printable(const std::string& bytes);
QString Printable(const QString& text);

// A key with its modifiers as the user reads it: "Shift+Home", "Ctrl+J".
QString KeyName(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

QColor ToQColor(TColor color);
TColor ToTColor(const QColor& color);

// A character format's colour as the field's formats hold it: no colour of its own is the
// automatic colour.
TColor FormatColor(const QTextCharFormat& format);

}  // namespace session

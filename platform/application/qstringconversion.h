// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how bytes of code page 949 become a QString and back; the conversions are codepage/'s,
// what becomes of bytes or characters the code page does not hold is each caller's, named at the
// call.

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

// What a text becomes when its bytes are not valid code page 949.
enum class InvalidBytes {
    AsQuestionMark,  // the whole text one "?", as the field enters what it cannot hold
    AsLatin1,        // each byte the Latin-1 character of its value
};

// The text of code page 949 bytes.
QString FromCodePage(std::string_view bytes, InvalidBytes invalid);
// The same, or nothing when the bytes are not valid code page 949, for a caller that reports it.
std::optional<QString> FromCodePageIfValid(std::string_view bytes);

// The text in code page 949, or nothing when the code page cannot hold a character of it.
std::optional<std::string> ToCodePage(QStringView text);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/qstringconversion.h"

#include "codepage/codepage.h"

// Decodes code page 949 bytes strictly by way of UTF-16, and substitutes for the whole text only
// when that fails; encoding takes the reverse way.
QString FromCodePage(std::string_view bytes, InvalidBytes invalid) {
    if (const std::optional<QString> text = FromCodePageIfValid(bytes)) {
        return *text;
    }
    switch (invalid) {
        case InvalidBytes::AsLatin1:
            // One bad byte sends the whole text here, so even its valid two-byte characters become
            // two Latin-1 characters each.
            return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        case InvalidBytes::AsQuestionMark:
            break;
    }
    return QStringLiteral("?");
}

std::optional<QString> FromCodePageIfValid(std::string_view bytes) {
    const std::optional<std::u16string> units = codepage::Decode(bytes);
    if (!units) {
        return std::nullopt;
    }
    return QString::fromStdU16String(*units);
}

std::optional<std::string> ToCodePage(QStringView text) {
    // The length is passed along because a QStringView need not end in a null.
    return codepage::Encode(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                static_cast<std::size_t>(text.size())));
}

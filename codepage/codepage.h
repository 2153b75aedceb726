// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how text becomes bytes of code page 949 and back, and which characters the code page
// holds; what becomes of one it cannot hold is left to the caller (the field enters "?").

// Code page 949 (Korean), the code page in which the program keeps all text. Conversion goes
// through glibc iconv in strict mode: a character the code page cannot hold is reported, never
// dropped or replaced, so that each caller decides what to do with it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

// True for the bytes $81 to $FE, which start a two-byte character of code page 949.
constexpr bool IsDBCSLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool IsDBCSLeadByte(char byte) {
    return IsDBCSLeadByte(static_cast<unsigned char>(byte));
}

// What EncodePrefix could convert: the bytes of the longest convertible prefix, and how many
// UTF-16 units of the input that prefix covers. `converted` is less than the input's length
// exactly when the unit at `converted` starts a character the code page cannot hold.
struct Encoded {
    std::string bytes;
    std::size_t converted = 0;
};

Encoded EncodePrefix(std::u16string_view text);

// The whole text in code page 949, or nothing when any character of it cannot be held.
std::optional<std::string> Encode(std::u16string_view text);
std::optional<std::string> EncodeUtf8(std::string_view utf8);

// Code page 949 bytes back to Unicode; nothing when the bytes are not valid code page 949.
std::optional<std::u16string> Decode(std::string_view bytes);
std::optional<std::string> DecodeToUtf8(std::string_view bytes);

}  // namespace codepage

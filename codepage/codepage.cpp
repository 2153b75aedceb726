// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <stdexcept>
#include <string>

namespace codepage {
namespace {

// One conversion descriptor per direction and thread; opening one loads a gconv module.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts input until the end or the first unconvertible sequence. Returns the number of
    // input bytes consumed; `out` receives the output of those bytes.
    std::size_t Run(const char* input, std::size_t length, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input);
        std::size_t inLeft = length;
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                break;
            }
        }
        return length - inLeft;
    }

  private:
    iconv_t cd_;
};

Converter& FromUtf16() {
    thread_local Converter converter("CP949", "UTF-16LE");
    return converter;
}
Converter& FromUtf8() {
    thread_local Converter converter("CP949", "UTF-8");
    return converter;
}
Converter& ToUtf16() {
    thread_local Converter converter("UTF-16LE", "CP949");
    return converter;
}
Converter& ToUtf8() {
    thread_local Converter converter("UTF-8", "CP949");
    return converter;
}

// glibc drops the tag characters U+E0000..U+E007F without an error even in strict mode, so
// the input is cut before the first of them and they count as not representable.
std::size_t TagCharacterIndex(std::u16string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == 0xDB40 && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDC7F) {
            return i;
        }
    }
    return text.size();
}

std::size_t TagCharacterIndex(std::string_view utf8) {
    // U+E0000..U+E007F is F3 A0 80 80 .. F3 A0 81 BF in UTF-8.
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) == 0xF3 &&
            static_cast<unsigned char>(utf8[i + 1]) == 0xA0 &&
            (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0x80) {
            return i;
        }
    }
    return utf8.size();
}

}  // namespace

Encoded EncodePrefix(std::u16string_view text) {
    const std::size_t usable = TagCharacterIndex(text);
    // iconv reads UTF-16LE bytes; char16_t holds host order, which is little-endian here.
    static_assert(std::endian::native == std::endian::little);
    Encoded result;
    const std::size_t consumedBytes =
        FromUtf16().Run(reinterpret_cast<const char*>(text.data()), usable * 2, result.bytes);
    result.converted = consumedBytes / 2;
    return result;
}

std::optional<std::string> Encode(std::u16string_view text) {
    Encoded encoded = EncodePrefix(text);
    if (encoded.converted != text.size()) {
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

std::optional<std::string> EncodeUtf8(std::string_view utf8) {
    if (TagCharacterIndex(utf8) != utf8.size()) {
        return std::nullopt;
    }
    std::string out;
    if (FromUtf8().Run(utf8.data(), utf8.size(), out) != utf8.size()) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::u16string> Decode(std::string_view bytes) {
    // The code page's single bytes are ASCII, each its own character: text of them alone (the
    // colours' names, most labels) needs no converter, which then is not loaded for it.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
        return std::u16string(bytes.begin(), bytes.end());
    }
    std::string out;
    if (ToUtf16().Run(bytes.data(), bytes.size(), out) != bytes.size()) {
        return std::nullopt;
    }
    std::u16string units(out.size() / 2, u'\0');
    out.copy(reinterpret_cast<char*>(units.data()), units.size() * 2);
    return units;
}

std::optional<std::string> DecodeToUtf8(std::string_view bytes) {
    std::string out;
    if (ToUtf8().Run(bytes.data(), bytes.size(), out) != bytes.size()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace codepage

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/session/cp949.h"

#include <iconv.h>

#include <cerrno>
#include <unordered_map>

namespace model {
namespace {

// Splits UTF-16 text into characters and encodes single characters in code page 949 through iconv.
// CodePoints does the splitting, and Cp949Of sends a character through one shared Converter and
// remembers the answer. Converter and cache are function statics used without a lock, so calls
// belong on one thread.
class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        // iconv_open reports failure as -1, not as null, and such a handle must not be closed.
        if (handle_ != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(handle_);
        }
    }
    // A copy would close the same handle a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The whole input converted, or nothing on any error.
    std::optional<std::string> Convert(const char* data, std::size_t size) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            return std::nullopt;
        }
        // Puts the descriptor back in its initial state, so an earlier failed conversion leaves
        // nothing behind.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out(size * 4 + 16, '\0');
        char* in = const_cast<char*>(data);
        std::size_t inLeft = size;
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // The second call, without input, writes out whatever the descriptor still holds.
        if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(handle_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        // iconv counts outLeft down: for four input bytes the buffer has 32, and 30 left over
        // means a two-byte result.
        out.resize(out.size() - outLeft);
        return out;
    }

  private:
    iconv_t handle_;
};

}  // namespace

std::optional<std::string> Cp949Of(char32_t character) {
    static std::unordered_map<char32_t, std::optional<std::string>> known;
    if (const auto it = known.find(character); it != known.end()) {
        return it->second;
    }
    static Converter encoder("CP949", "UTF-32LE");
    // Shifts give little-endian order on any host: U+D55C becomes 5C D5 00 00.
    const unsigned char in[4] = {
        static_cast<unsigned char>(character & 0xFF),
        static_cast<unsigned char>((character >> 8) & 0xFF),
        static_cast<unsigned char>((character >> 16) & 0xFF),
        static_cast<unsigned char>((character >> 24) & 0xFF),
    };
    std::optional<std::string> bytes = encoder.Convert(reinterpret_cast<const char*>(in), 4);
    if (bytes && bytes->empty()) {
        bytes.reset();
    }
    // Failures are remembered too, so a rejected character is not converted again.
    known.emplace(character, bytes);
    return bytes;
}

std::vector<char32_t> CodePoints(QStringView text) {
    std::vector<char32_t> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The bounds test comes before text[i + 1] is read, so a high surrogate at the end falls
        // to the other branch.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            points.push_back(c.unicode());
        }
    }
    return points;
}

}  // namespace model

// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/chatdecoder.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "codepage/codepage.h"
#include "markup/channelgrid.h"

namespace {

constexpr std::string_view kOpening = "[charname:";
// The longest channel text read: "0." and ten decimals is more than any writer needs.
constexpr std::size_t kLongestChannelText = 12;

// Channel texts as the encoder writes them with the decimal symbol, or any fraction from 0 to 1
// with the symbol or a full stop.
enum class Form { Written, Lenient };

bool IsDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

char UsableSymbol(char symbol) {
    return IsDigit(symbol) || symbol == ' ' || symbol == ';' || symbol == ']' ? '.' : symbol;
}

// The percentage that a channel text shows, or nothing when it is none.
std::optional<int> PercentOf(std::string_view text, char symbol, Form form) {
    if (text == "0" || text == "1") {
        return text == "1" ? 100 : 0;
    }
    const bool separated =
        text.size() >= 3 && (text[1] == symbol || (form == Form::Lenient && text[1] == '.'));
    if (!separated || (text[0] != '0' && text[0] != '1')) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(2);
    for (const char digit : digits) {
        if (!IsDigit(digit)) {
            return std::nullopt;
        }
    }
    if (form == Form::Written) {
        // 0, the decimal symbol, one or two digits, no trailing zero.
        if (text[0] != '0' || digits.size() > 2 || digits.back() == '0') {
            return std::nullopt;
        }
    }
    const auto digitAt = [&digits](std::size_t i) {
        return i < digits.size() ? digits[i] - '0' : 0;
    };
    if (text[0] == '1') {
        for (const char digit : digits) {
            if (digit != '0') {
                return std::nullopt;  // more than 1
            }
        }
        return 100;
    }
    return digitAt(0) * 10 + digitAt(1) + (digitAt(2) >= 5 ? 1 : 0);
}

struct TagEnd {
    std::size_t close;    // the "]"
    std::size_t textEnd;  // the ";" before the colour part
    TColor color;
    // The text before textEnd ends with a whole character: an odd number of lead bytes before
    // the ";" would make the last of them a character with the ";". Any byte that is not a lead
    // byte ends a character, and the opening ends with one, so the count alone decides.
    bool wholeCharacters;
};

bool EndsWithWholeCharacters(std::string_view markup, std::size_t textEnd) {
    std::size_t leadBytes = 0;
    while (leadBytes < textEnd && codepage::IsDBCSLeadByte(markup[textEnd - 1 - leadBytes])) {
        ++leadBytes;
    }
    return leadBytes % 2 == 0;
}

// The colour part ";" red " " green " " blue that stands before the "]" at `close`, if any. A
// channel text holds neither a blank nor ";", so the part is found by reading back from "]".
std::optional<TagEnd> ColourPartBefore(std::string_view markup, std::size_t close, char symbol,
                                       Form form) {
    int percents[3] = {0, 0, 0};
    std::size_t end = close;
    for (int channel = 2; channel >= 0; --channel) {
        const char delimiter = channel == 0 ? ';' : ' ';
        std::size_t begin = end;
        while (begin > 0 && end - begin <= kLongestChannelText && markup[begin - 1] != ' ' &&
               markup[begin - 1] != ';') {
            --begin;
        }
        if (begin == 0 || markup[begin - 1] != delimiter) {
            return std::nullopt;
        }
        const std::optional<int> percent =
            PercentOf(markup.substr(begin, end - begin), symbol, form);
        if (!percent) {
            return std::nullopt;
        }
        percents[channel] = *percent;
        end = begin - 1;
    }
    return TagEnd{close, end, GridColor(percents[0], percents[1], percents[2]),
                  EndsWithWholeCharacters(markup, end)};
}

// Reads the markup from its end towards its start. A tag that opens at s reads when some "]"
// after it closes a colour part, with at least one byte of text between, and the markup after
// that "]" reads too (or there is nothing after it). A tag before another ends its text with a
// whole character, as the encoder's cells do; only the last may end with a lone lead byte, as
// the encoder writes one at the end of its text. Such closings are kept from the nearest to the
// farthest, so the first one that fits is the earliest.
std::optional<std::vector<ChatRun>> Read(std::string_view markup, char symbol, Form form) {
    const std::size_t size = markup.size();
    if (size == 0 || markup.back() != ']') {
        return std::nullopt;
    }
    std::vector<TagEnd> closings;  // ends after which the rest reads, farthest first
    // The tag that each opening that reads begins, from the last opening to the first.
    std::vector<std::pair<std::size_t, TagEnd>> tags;
    if (auto last = ColourPartBefore(markup, size - 1, symbol, form)) {
        last->wholeCharacters = true;
        closings.push_back(*last);
    }
    for (std::size_t opening = markup.rfind(kOpening); opening != std::string_view::npos;
         opening = opening == 0 ? std::string_view::npos : markup.rfind(kOpening, opening - 1)) {
        const std::size_t textStart = opening + kOpening.size();
        const auto closing =
            std::find_if(closings.rbegin(), closings.rend(),
                         [textStart](const TagEnd& end) { return end.textEnd > textStart; });
        if (closing == closings.rend()) {
            continue;
        }
        tags.emplace_back(opening, *closing);
        if (opening > 0 && markup[opening - 1] == ']') {
            if (const auto before = ColourPartBefore(markup, opening - 1, symbol, form);
                before && before->wholeCharacters) {
                closings.push_back(*before);
            }
        }
    }
    if (tags.empty() || tags.back().first != 0) {
        return std::nullopt;
    }
    std::reverse(tags.begin(), tags.end());
    std::vector<ChatRun> runs;
    for (std::size_t at = 0; at < size;) {
        // Every closing kept is followed by an opening that reads, or by the end.
        const auto found =
            std::lower_bound(tags.begin(), tags.end(), at,
                             [](const std::pair<std::size_t, TagEnd>& tag, std::size_t position) {
                                 return tag.first < position;
                             });
        const TagEnd& tag = found->second;
        const std::size_t textStart = at + kOpening.size();
        runs.push_back({std::string(markup.substr(textStart, tag.textEnd - textStart)), tag.color});
        at = tag.close + 1;
    }
    return runs;
}

}  // namespace

std::optional<std::vector<ChatRun>> DecodeChatMarkup(std::string_view markup, char decimalSymbol) {
    const char symbol = UsableSymbol(decimalSymbol);
    if (auto runs = Read(markup, symbol, Form::Written)) {
        return runs;
    }
    return Read(markup, symbol, Form::Lenient);
}

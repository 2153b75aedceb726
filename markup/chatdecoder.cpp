// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/chatdecoder.h"

#include <cstddef>

#include "codepage/codepage.h"
#include "markup/channelgrid.h"
#include "markup/chatmarkup.h"

namespace {

constexpr std::string_view kOpening = "[charname:";
// The longest channel text read: "0." and eleven decimals is more than any writer needs.
constexpr std::size_t kLongestChannelText = 13;

bool IsDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

char UsableSymbol(char symbol) {
    return IsDigit(symbol) || symbol == ' ' || symbol == ';' || symbol == ']' ? '.' : symbol;
}

// The percentage that a channel text shows, or nothing when it is none: 0 or 1, or either with
// the decimal symbol or a full stop and one or more digits, at most 1.
std::optional<int> PercentOf(std::string_view text, char symbol) {
    if (text == "0" || text == "1") {
        return text == "1" ? 100 : 0;
    }
    if (text.size() < 3 || (text[0] != '0' && text[0] != '1') ||
        (text[1] != symbol && text[1] != '.')) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(2);
    for (const char digit : digits) {
        if (!IsDigit(digit) || (text[0] == '1' && digit != '0')) {
            return std::nullopt;  // not a digit, or more than 1
        }
    }
    if (text[0] == '1') {
        return 100;
    }
    const auto digitAt = [&digits](std::size_t i) {
        return i < digits.size() ? digits[i] - '0' : 0;
    };
    return digitAt(0) * 10 + digitAt(1) + (digitAt(2) >= 5 ? 1 : 0);
}

struct ColourPart {
    std::size_t end;  // after its "]"
    TColor color;
};

// The colour part ";" red " " green " " blue "]" that starts at the ";" at `at`, if any. A
// channel text holds neither a blank nor "]", so each ends at the first of its delimiter.
std::optional<ColourPart> ColourPartAt(std::string_view markup, std::size_t at, char symbol) {
    int percents[3] = {0, 0, 0};
    std::size_t begin = at + 1;
    for (int channel = 0; channel < 3; ++channel) {
        const std::string_view near = markup.substr(begin, kLongestChannelText + 1);
        const std::size_t length = near.find(channel < 2 ? ' ' : ']');
        if (length == std::string_view::npos) {
            return std::nullopt;
        }
        const std::optional<int> percent = PercentOf(near.substr(0, length), symbol);
        if (!percent) {
            return std::nullopt;
        }
        percents[channel] = *percent;
        begin += length + 1;
    }
    return ColourPart{begin, GridColor(percents[0], percents[1], percents[2])};
}

struct TagEnd {
    std::size_t textEnd;  // the ";" that starts the colour part
    ColourPart part;
};

// Where the text of a tag that starts at `textStart` ends: at the first ";" after at least one
// byte that starts a character and a colour part. The characters are counted from the text's
// start, which the opening's ":" ends; a lead byte and the byte after it are one.
std::optional<TagEnd> TagEndAfter(std::string_view markup, std::size_t textStart, char symbol) {
    for (std::size_t i = textStart; i < markup.size();) {
        if (markup[i] == ';' && i > textStart) {
            if (const auto part = ColourPartAt(markup, i, symbol)) {
                return TagEnd{i, *part};
            }
        }
        const bool twoBytes = codepage::IsDBCSLeadByte(markup[i]) && i + 1 < markup.size();
        if (twoBytes && markup[i + 1] == ';') {
            // The second half of a character, unless the tag is the last: then its text may end
            // with the lone lead byte.
            if (const auto part = ColourPartAt(markup, i + 1, symbol);
                part && part->end == markup.size()) {
                return TagEnd{i + 1, *part};
            }
        }
        i += twoBytes ? 2 : 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<ChatRun>> DecodeChatMarkup(std::string_view markup, char decimalSymbol) {
    const char symbol = UsableSymbol(decimalSymbol);
    std::vector<ChatRun> runs;
    for (std::size_t at = 0; at < markup.size();) {
        if (markup.substr(at, kOpening.size()) != kOpening) {
            return std::nullopt;
        }
        const std::size_t textStart = at + kOpening.size();
        const std::optional<TagEnd> end = TagEndAfter(markup, textStart, symbol);
        if (!end) {
            return std::nullopt;
        }
        runs.push_back(
            {std::string(markup.substr(textStart, end->textEnd - textStart)), end->part.color});
        at = end->part.end;
    }
    if (runs.empty()) {
        return std::nullopt;
    }
    return runs;
}

std::string ChatTagsOf(const std::vector<ChatRun>& runs, char separator) {
    std::string markup;
    for (const ChatRun& run : runs) {
        AppendChatTag(markup, run.text, run.color, separator);
    }
    return markup;
}

std::string_view WithoutFinalLineBreak(std::string_view text) {
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return text;
}

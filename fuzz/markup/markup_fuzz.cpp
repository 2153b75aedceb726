// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds EncodeChatMarkup random text, bounds and colours and checks the markup against a walk of
// the cells made here, apart from the encoder's own.
//
// Input: one byte of flags (bit 0: decimal comma; bit 1: the query throws at call number
// flags / 4 + 1), two bytes of bound (signed, little-endian), then the rest split in half: a
// colour selector for each byte position, and the text.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/chatmarkup.h"
#include "markup/color.h"
#include "markup/textforms.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "markup_fuzz: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

void Expect(bool holds, const char* what) {
    if (!holds) {
        Fail(what);
    }
}

// Few values, so that runs form; some differ only in the top byte or give equal channel texts.
constexpr TColor kPalette[16] = {
    clBlack,
    0x000001,  // the channel texts of black
    clWindowText,
    0x000008,  // clWindowText without its top byte
    0x7F000008,
    clNoEntrySelected,
    clRed,
    clLime,
    clBlue,
    clSilver,
    clWhite,
    clGray,
    0xFEFFFE,  // 254 reads as 1
    0x020100,  // 1 reads as 0, 2 as 0.01
    static_cast<TColor>(0x80C0FF7F),
    clTeal,
};

struct Case {
    std::string text;
    int bound = 0;
    std::vector<TColor> colors;  // one per byte position of the text
    char separator = '.';
    std::size_t throwAtCall = 0;  // 0: the query never throws
};

int BoundFrom(std::int16_t raw, std::size_t textSize) {
    if (raw == std::numeric_limits<std::int16_t>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (raw == std::numeric_limits<std::int16_t>::min()) {
        return std::numeric_limits<int>::min();
    }
    // From a little below -textSize to a little beyond textSize.
    return raw % (static_cast<int>(textSize) + 4);
}

Case CaseFrom(const std::uint8_t* data, std::size_t size) {
    Case c;
    const std::uint8_t flags = data[0];
    c.separator = (flags & 1) != 0 ? ',' : '.';
    c.throwAtCall = (flags & 2) != 0 ? std::size_t{flags} / 4 + 1 : 0;
    const auto raw = static_cast<std::int16_t>(data[1] | (data[2] << 8));
    const std::uint8_t* rest = data + 3;
    const std::size_t restSize = size - 3;
    const std::size_t selectors = restSize / 2;
    c.text.assign(reinterpret_cast<const char*>(rest + selectors), restSize - selectors);
    c.bound = BoundFrom(raw, c.text.size());
    // A selector with its top three bits set picks a new colour; any other keeps the last one.
    TColor color = kPalette[selectors > 0 ? rest[0] % 16 : 0];
    for (std::size_t i = 0; i < c.text.size(); ++i) {
        if (i < selectors && (i == 0 || (rest[i] & 0xE0) == 0xE0)) {
            color = kPalette[rest[i] % 16];
        }
        c.colors.push_back(color);
    }
    return c;
}

struct Cell {
    std::size_t start;  // 0-based
    std::size_t length;
};

// Code page 949: the bytes $81 to $FE lead a two-byte character.
bool LeadsTwoBytes(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

std::size_t CellLengthAt(const std::string& text, std::size_t start) {
    return LeadsTwoBytes(text[start]) && start + 1 < text.size() ? 2 : 1;
}

// The cells from byte position 1 up to the bound; a lead byte at the bound takes the byte after
// it when the text has one.
std::vector<Cell> WalkCells(const Case& c) {
    std::vector<Cell> cells;
    const std::size_t last =
        c.bound < 1 ? 0 : std::min(static_cast<std::size_t>(c.bound), c.text.size());
    for (std::size_t start = 0; start < last;) {
        const std::size_t length = CellLengthAt(c.text, start);
        cells.push_back({start, length});
        start += length;
    }
    return cells;
}

struct Run {
    std::size_t start;
    std::size_t length;
    TColor color;
};

std::vector<Run> RunsOf(const std::vector<Cell>& cells, const Case& c) {
    std::vector<Run> runs;
    for (const Cell& cell : cells) {
        const TColor color = c.colors[cell.start];
        if (runs.empty() || runs.back().color != color) {
            runs.push_back({cell.start, 0, color});
        }
        runs.back().length += cell.length;
    }
    return runs;
}

// The channel's hundredths by floating point; no channel value lies on a half.
std::string ExpectedChannelText(std::uint8_t channel, char separator) {
    const long percent = std::lround(channel / 255.0 * 100.0);
    if (percent == 0) {
        return "0";
    }
    if (percent == 100) {
        return "1";
    }
    std::string text{'0', separator, static_cast<char>('0' + percent / 10)};
    if (percent % 10 != 0) {
        text += static_cast<char>('0' + percent % 10);
    }
    return text;
}

bool IsDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

// 0, 1, or 0, the separator and one or two digits without a trailing zero.
bool IsChannelTextForm(std::string_view text, char separator) {
    if (text == "0" || text == "1") {
        return true;
    }
    if ((text.size() != 3 && text.size() != 4) || text[0] != '0' || text[1] != separator ||
        !IsDigit(text[2])) {
        return false;
    }
    return text.size() == 3 ? text[2] != '0' : IsDigit(text[3]) && text[3] != '0';
}

// Reads one channel text up to `end`, leaving `at` after that delimiter.
std::string_view ReadChannelText(std::string_view markup, std::size_t& at, char end) {
    const std::size_t delimiter = markup.find(end, at);
    Expect(delimiter != std::string_view::npos && delimiter - at <= 4,
           "a channel text must be followed by its delimiter within four bytes");
    const std::string_view text = markup.substr(at, delimiter - at);
    at = delimiter + 1;
    return text;
}

// Parses the markup by its known structure: the walk gives each tag's run text length, so a
// run text holding ";", "]" or "[charname:" cannot mislead the parse. Gives the number of tags.
std::size_t CheckMarkup(std::string_view markup, const std::vector<Run>& runs, const Case& c) {
    constexpr std::string_view kOpening = "[charname:";
    std::size_t at = 0;
    std::string joined;
    std::size_t tags = 0;
    for (const Run& run : runs) {
        Expect(markup.substr(at, kOpening.size()) == kOpening, "a tag must open with [charname:");
        at += kOpening.size();
        Expect(at + run.length <= markup.size(), "the markup must hold the whole run text");
        const std::string_view runText = markup.substr(at, run.length);
        Expect(runText == std::string_view(c.text).substr(run.start, run.length),
               "a run text must be the run's bytes as they stand in the text");
        joined += runText;
        at += run.length;
        Expect(at < markup.size() && markup[at] == ';', "the run text must be followed by ;");
        ++at;
        const std::uint8_t channels[3] = {RedOf(run.color), GreenOf(run.color), BlueOf(run.color)};
        const char delimiters[3] = {' ', ' ', ']'};
        for (int i = 0; i < 3; ++i) {
            const std::string_view channelText = ReadChannelText(markup, at, delimiters[i]);
            Expect(IsChannelTextForm(channelText, c.separator),
                   "a channel text must read 0, 1, 0.d or 0.dd without a trailing zero");
            Expect(channelText == ExpectedChannelText(channels[i], c.separator),
                   "a channel text must be the channel's nearest hundredth");
        }
        ++tags;
    }
    Expect(at == markup.size(), "nothing may follow the last tag");
    const std::size_t walkEnd = runs.empty() ? 0 : runs.back().start + runs.back().length;
    Expect(joined == c.text.substr(0, walkEnd), "the run texts must join to bytes 1 to the end");
    return tags;
}

struct QueryFailure {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;  // no text: the encoder is never given an empty one
    }
    const Case c = CaseFrom(data, size);
    std::vector<std::pair<int, int>> calls;
    bool queryThrew = false;
    const auto colorAt = [&c, &calls, &queryThrew](int position, int length) {
        Expect(position >= 1 && (length == 1 || length == 2), "the query takes a cell");
        Expect(static_cast<std::size_t>(position) + static_cast<std::size_t>(length) - 1 <=
                   c.text.size(),
               "the query must never be asked past the text's end");
        calls.emplace_back(position, length);
        if (calls.size() == c.throwAtCall) {
            queryThrew = true;
            throw QueryFailure{};
        }
        return c.colors[static_cast<std::size_t>(position - 1)];
    };

    const std::vector<Cell> cells = WalkCells(c);
    std::vector<std::pair<int, int>> expectedCalls{{1, static_cast<int>(CellLengthAt(c.text, 0))}};
    for (const Cell& cell : cells) {
        expectedCalls.emplace_back(static_cast<int>(cell.start + 1), static_cast<int>(cell.length));
    }

    std::string markup;
    bool walkFailed = false;
    try {
        markup = EncodeChatMarkup(c.text, c.bound, colorAt, c.separator);
    } catch (const QueryFailure&) {
        walkFailed = true;
    }
    Expect(queryThrew == walkFailed, "the query's failure, and only that, must end the walk");
    if (walkFailed && calls.size() < expectedCalls.size()) {
        expectedCalls.resize(calls.size());
    }
    Expect(calls == expectedCalls,
           "the query must be asked for position 1, then once for each cell in text order");
    if (walkFailed) {
        return 0;
    }
    Expect(c.bound >= 1 || markup.empty(), "a bound below 1 must give an empty markup");

    std::size_t changes = 0;
    for (std::size_t i = 1; i < cells.size(); ++i) {
        changes += c.colors[cells[i].start] != c.colors[cells[i - 1].start] ? 1 : 0;
    }
    const std::size_t tags = CheckMarkup(markup, RunsOf(cells, c), c);
    Expect(tags == (cells.empty() ? 0 : changes + 1), "one tag more than colour changes");
    return 0;
}

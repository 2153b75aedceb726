// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that chat markup reads back as the chat reads it. Whatever DecodeChatMarkup reads is a
// row of whole tags, each ending at the first colour part after its text, in the colours those
// parts give; written again as the encoder writes tags, it reads the same. For any line the
// encoder writes whose texts hold no colour part of their own, the decoder reads the encoder's
// runs and their tags are the markup byte for byte; a line whose texts do hold one reads as the
// chat reads it, which may end a tag inside a text, or is not markup.
//
// Input: one byte of flags (bit 0: decimal comma; bit 1: the rest is markup to read as it
// stands; bit 2: the pieces below, joined, are markup to read as they stand), then pairs of
// bytes: a piece of text and a colour for it. The pieces are chosen so that texts often hold
// what tags are made of, as our encoder and other writers write them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/codepage.h"
#include "markup/channelgrid.h"
#include "markup/chatdecoder.h"
#include "markup/chatmarkup.h"
#include "markup/color.h"
#include "markup/textforms.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "roundtrip_fuzz: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

void Expect(bool holds, const char* what) {
    if (!holds) {
        Fail(what);
    }
}

constexpr std::string_view kPieces[] = {
    "[charname:",
    ";",
    "]",
    " ",
    "0",
    "1",
    "0.5",
    "0,5",
    ".",
    ",",
    "a",
    "Z",
    "\xB0\xA1",  // a Hangul syllable
    "\xB0",      // a lone lead byte
    "\xB3\xC7",  // a trail byte that is also a lead byte
    "\r\n",
    ";1 0 0]",
    ";0 0 0][charname:",
    "][charname:",
    ";0.5 0 0.75]",
    ";0,5 1 0]",
    "[charname:x;1 1 1]",
    ";0.50 0 0]",
    "]]",
    ";;",
    // As other writers write colour parts: more decimals, 1.0, a comma.
    ";0.875 0 0]",
    ";1.0 0.125 0.5019607843]",
    ";0,875 0 1,0]",
    "[charname:a;0.502 0 0]",
    "0.875",
    "0.50196078431",
};
constexpr std::size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];

// Few colours, some with equal colour parts, some off the grid.
constexpr TColor kPalette[8] = {
    clBlack,  0x000001, clWindowText, clRed,
    clMaroon, 0x00007F, clSilver,     static_cast<TColor>(0x80C0FF7F),
};

struct Line {
    std::string text;
    std::vector<TColor> colors;  // one per byte
};

Line LineFrom(const std::uint8_t* data, std::size_t size) {
    Line line;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const std::string_view piece = kPieces[data[i] % kPieceCount];
        line.text += piece;
        line.colors.insert(line.colors.end(), piece.size(), kPalette[data[i + 1] % 8]);
    }
    return line;
}

std::size_t CellLength(std::string_view text, std::size_t at) {
    return codepage::IsDBCSLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

// The percentage of a channel text as the chat reads it: 0 or 1, or either with a decimal
// symbol and one to eleven digits, at most 1, rounded half up to hundredths.
std::optional<int> ChannelPercent(std::string_view text, char separator) {
    if (text == "0" || text == "1") {
        return text == "0" ? 0 : 100;
    }
    if (text.size() < 3 || text.size() > 13 || (text[1] != '.' && text[1] != separator)) {
        return std::nullopt;
    }
    int thousandths = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        if (i < 5) {
            thousandths = thousandths * 10 + (text[i] - '0');
        }
    }
    for (std::size_t i = text.size(); i < 5; ++i) {
        thousandths *= 10;
    }
    if (text[0] == '1') {
        return text.find_first_not_of('0', 2) == std::string_view::npos ? std::optional<int>(100)
                                                                        : std::nullopt;
    }
    return text[0] == '0' ? std::optional<int>((thousandths + 5) / 10) : std::nullopt;
}

struct ColourPart {
    std::size_t length;  // from its ";" to its "]", both counted
    TColor color;
};

// The colour part ";" red " " green " " blue "]" at the start of `text`, if one is there.
std::optional<ColourPart> ColourPartAtStart(std::string_view text, char separator) {
    if (text.empty() || text[0] != ';') {
        return std::nullopt;
    }
    // ";", three channel texts of at most 13 bytes, two blanks and "]".
    constexpr std::size_t kLongestColourPart = 1 + 3 * 13 + 2 + 1;
    const std::size_t close = text.substr(0, kLongestColourPart).find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view channels = text.substr(1, close - 1);
    const std::size_t first = channels.find(' ');
    const std::size_t second =
        first == std::string_view::npos ? std::string_view::npos : channels.find(' ', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto red = ChannelPercent(channels.substr(0, first), separator);
    const auto green = ChannelPercent(channels.substr(first + 1, second - first - 1), separator);
    const auto blue = ChannelPercent(channels.substr(second + 1), separator);
    if (!red || !green || !blue) {
        return std::nullopt;
    }
    return ColourPart{close + 1, GridColor(*red, *green, *blue)};
}

// A ";" after the first byte of `text`, at the start of a character, that a colour part
// follows within the text: the chat would end a tag of this text there.
bool HoldsAColourPart(std::string_view text, char separator) {
    for (std::size_t at = 0; at < text.size(); at += CellLength(text, at)) {
        if (at > 0 && ColourPartAtStart(text.substr(at), separator)) {
            return true;
        }
    }
    return false;
}

// Whether `text` ends with a lone lead byte, counted in characters from its start.
bool EndsWithALoneLeadByte(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (codepage::IsDBCSLeadByte(text[at]) && at + 1 == text.size()) {
            return true;
        }
        at += CellLength(text, at);
    }
    return false;
}

// The runs with neighbours of one colour joined, as a walk over their cells gives them.
std::vector<ChatRun> Joined(const std::vector<ChatRun>& runs) {
    std::vector<ChatRun> joined;
    for (const ChatRun& run : runs) {
        if (!joined.empty() && joined.back().color == run.color) {
            joined.back().text += run.text;
        } else {
            joined.push_back(run);
        }
    }
    return joined;
}

std::string EncodeRuns(const std::vector<ChatRun>& runs, char separator) {
    std::string text;
    std::vector<TColor> colors;
    for (const ChatRun& run : runs) {
        text += run.text;
        colors.insert(colors.end(), run.text.size(), run.color);
    }
    return EncodeChatMarkup(
        text, static_cast<int>(text.size()),
        [&colors](int position, int) { return colors[static_cast<std::size_t>(position - 1)]; },
        separator);
}

// The encoder's runs, found here by a walk of its cells.
std::vector<ChatRun> RunsOf(const Line& line) {
    std::vector<ChatRun> runs;
    TColor last = 0;
    for (std::size_t at = 0; at < line.text.size();) {
        const std::size_t length = CellLength(line.text, at);
        const TColor color = line.colors[at];
        if (runs.empty() || color != last) {
            runs.push_back({"", SnapToGrid(color)});
            last = color;
        }
        runs.back().text += line.text.substr(at, length);
        at += length;
    }
    return runs;
}

bool SameRuns(const std::vector<ChatRun>& a, const std::vector<ChatRun>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || a[i].color != b[i].color) {
            return false;
        }
    }
    return true;
}

// The runs read from `markup` are its tags as the chat reads them: each opening, its text, and
// the first colour part after the text, in that part's colour, and nothing else.
void CheckReading(std::string_view markup, const std::vector<ChatRun>& runs, char separator) {
    constexpr std::string_view kOpening = "[charname:";
    Expect(!runs.empty(), "markup read holds a tag");
    std::size_t at = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ChatRun& run = runs[i];
        const bool last = i + 1 == runs.size();
        Expect(!run.text.empty(), "every run read holds text");
        Expect(SnapToGrid(run.color) == run.color, "every colour read lies on the grid");
        Expect(markup.substr(at, kOpening.size()) == kOpening, "every tag read opens there");
        at += kOpening.size();
        Expect(markup.substr(at, run.text.size()) == run.text, "a run's text stands in its tag");
        at += run.text.size();
        Expect(!HoldsAColourPart(run.text, separator),
               "a tag read ends at the first colour part after its text");
        Expect(last || !EndsWithALoneLeadByte(run.text),
               "only the last tag's text may end with a lone lead byte");
        const auto part = ColourPartAtStart(markup.substr(at), separator);
        Expect(part.has_value(), "a colour part follows each text read");
        Expect(part->color == run.color, "a run read has the colour its part gives");
        at += part->length;
    }
    Expect(at == markup.size(), "the tags read are the whole markup");

    const std::string written = ChatTagsOf(runs, separator);
    const auto again = DecodeChatMarkup(written, separator);
    Expect(again.has_value() && SameRuns(*again, runs),
           "markup written from runs read must read as the same runs");
    Expect(EncodeRuns(runs, separator) == ChatTagsOf(Joined(runs), separator),
           "encoding the runs read must give their tags, neighbours of one colour joined");
}

// The chat's reading, the plain way: from each opening, character by character, to the first
// ";" after the first byte that a colour part follows; a lone lead byte before it only when
// that part ends the markup.
std::optional<std::vector<ChatRun>> ChatReading(std::string_view markup, char separator) {
    constexpr std::string_view kOpening = "[charname:";
    std::vector<ChatRun> runs;
    std::size_t at = 0;
    while (at < markup.size()) {
        if (markup.substr(at, kOpening.size()) != kOpening) {
            return std::nullopt;
        }
        const std::string_view rest = markup.substr(at + kOpening.size());
        std::size_t textLength = 0;
        std::optional<ColourPart> part;
        for (std::size_t i = 0; i < rest.size(); i += CellLength(rest, i)) {
            if (i > 0 && (part = ColourPartAtStart(rest.substr(i), separator))) {
                textLength = i;
                break;
            }
            if (CellLength(rest, i) == 2 && rest[i + 1] == ';') {
                part = ColourPartAtStart(rest.substr(i + 1), separator);
                if (part && i + 1 + part->length == rest.size()) {
                    textLength = i + 1;
                    break;
                }
                part.reset();
            }
        }
        if (!part) {
            return std::nullopt;
        }
        runs.push_back({std::string(rest.substr(0, textLength)), part->color});
        at += kOpening.size() + textLength + part->length;
    }
    if (runs.empty()) {
        return std::nullopt;
    }
    return runs;
}

void CheckMarkupAsItStands(std::string_view markup, char separator) {
    const auto runs = DecodeChatMarkup(markup, separator);
    const auto chat = ChatReading(markup, separator);
    Expect(runs.has_value() == chat.has_value() && (!runs || SameRuns(*runs, *chat)),
           "the decoder must read what the chat reads, and only that");
    if (runs) {
        CheckReading(markup, *runs, separator);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    if ((data[0] & 2) != 0) {
        CheckMarkupAsItStands(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1),
                              separator);
        return 0;
    }
    const Line line = LineFrom(data + 1, size - 1);
    if ((data[0] & 4) != 0) {
        CheckMarkupAsItStands(line.text, separator);
        return 0;
    }
    if (line.text.empty()) {
        return 0;
    }
    const std::string markup = EncodeChatMarkup(
        line.text, static_cast<int>(line.text.size()),
        [&line](int position, int) { return line.colors[static_cast<std::size_t>(position - 1)]; },
        separator);
    const std::vector<ChatRun> encoded = RunsOf(line);
    bool ownColourPart = false;
    for (const ChatRun& run : encoded) {
        ownColourPart = ownColourPart || HoldsAColourPart(run.text, separator);
    }
    CheckMarkupAsItStands(markup, separator);
    const auto runs = DecodeChatMarkup(markup, separator);
    if (!ownColourPart) {
        Expect(runs.has_value(), "every line the encoder writes must read as markup");
        Expect(SameRuns(*runs, encoded), "the runs read must be the encoder's, on the grid");
        Expect(ChatTagsOf(*runs, separator) == markup,
               "the tags of the runs read must be the markup byte for byte");
    }
    return 0;
}

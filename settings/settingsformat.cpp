// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsformat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <utility>

#include "codepage/codepage.h"
#include "settings/nameindex.h"
#include "settings/utf8.h"

namespace settings {
namespace {

// Turns the settings file's bytes into entries and back. ParseSettings hands the bytes to a
// Reader: ReadLine sorts out one line at a time, StartSection closes the entry before it and opens
// the next, AddField collects raw values, and FinishPreset or FinishKeptLine converts and checks
// them before Keep stores the entry. Faults are noted and reading goes on, except that a wrong
// format line stops it. FormatSettings goes the other way. ColorText and ColorFromText, and
// EscapedMarkup and UnescapedMarkup, are pairs: a change to one needs the matching change to the
// other.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kMostStepsText = "most";

// Written straight after the format line. Each line has to start with '#', or the reader would
// take it for a section or a key and note damage in a file the program wrote itself.
constexpr std::string_view kHeader =
    "# Gradient presets and kept lines of chatcolor. The program writes this file whole\n"
    "# whenever it saves them: comments are not kept.\n"
    "# [preset]: name, stops (2 to 8 colours #RRGGBB), steps (most, or a count of colours).\n"
    "# [line]: name, markup (the line's chat markup; \\\\ is a backslash, \\xHH a byte of\n"
    "# code page 949). [end] closes the file.\n";

// Every byte below $80 of the code page is the same byte in UTF-8.
bool IsAscii(std::string_view bytes) {
    // The cast matters where char is signed: a byte such as 0xB0 would be negative there and pass
    // as below 0x80.
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The digit's value in either case, or -1 for any other character; callers test for the -1 before
// they do arithmetic with it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A byte as two upper-case hex digits, as escapes and colours are written.
void AppendHexDigits(std::string& out, unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// The escape is four characters for any byte, and UnescapedMarkup takes exactly two digits after
// the x, so a hex digit that follows in the text is not drawn into it.
void AppendHexByte(std::string& out, unsigned char byte) {
    out += "\\x";
    AppendHexDigits(out, byte);
}

// One byte of plain ASCII text: itself, a backslash doubled, a control byte as \xHH.
void AppendEscapedAscii(std::string& out, unsigned char byte) {
    if (byte == '\\') {
        out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
        AppendHexByte(out, byte);
    } else {
        out += static_cast<char>(byte);
    }
}

// The UTF-8 of a character of the code page when it converts there and back to the same bytes.
std::optional<std::string> CharacterText(std::string_view bytes) {
    std::optional<std::string> utf8 = codepage::DecodeToUtf8(bytes);
    // A failed encoding is an empty optional, which compares unequal to the bytes, so it is
    // refused here just like a conversion that comes back different.
    if (!utf8 || codepage::EncodeUtf8(*utf8) != bytes) {
        return std::nullopt;
    }
    return utf8;
}

// A blank at either end would be trimmed away from the value.
void EscapeEndBlanks(std::string& text) {
    // The back goes first. A text of one blank becomes \x20, whose front is then a backslash, so
    // it is not escaped a second time. Tabs need no care here: as control bytes they are escaped
    // already.
    if (!text.empty() && text.back() == ' ') {
        text.pop_back();
        text += "\\x20";
    }
    if (!text.empty() && text.front() == ' ') {
        text.replace(0, 1, "\\x20");
    }
}

// Takes "most" or plain digits up to kMaxPresetSteps. A sign, an inner blank or an empty text
// gives nothing; leading zeros are accepted, so "007" reads as 7.
std::optional<int> StepsFromText(std::string_view text) {
    if (text == kMostStepsText) {
        return kMostSteps;
    }
    // Seven digits are at most 9999999, which fits an int, so from_chars below cannot overflow and
    // its result needs no check.
    if (text.empty() || text.size() > 7 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int steps = 0;
    std::from_chars(text.data(), text.data() + text.size(), steps);
    if (steps > kMaxPresetSteps) {
        return std::nullopt;
    }
    return steps;
}

std::string StepsText(int steps) {
    return steps == kMostSteps ? std::string(kMostStepsText) : std::to_string(steps);
}

// Splits at runs of blanks. One colour that does not read refuses the whole list, while an empty
// text gives an empty list: the number of stops is not judged here but left to PresetFault.
std::optional<std::vector<TColor>> StopsFromText(std::string_view text) {
    std::vector<TColor> stops;
    while (!(text = Trimmed(text)).empty()) {
        const auto end = std::find_if(text.begin(), text.end(), IsBlank);
        const std::size_t length = static_cast<std::size_t>(end - text.begin());
        const std::optional<TColor> stop = ColorFromText(text.substr(0, length));
        if (!stop) {
            return std::nullopt;
        }
        stops.push_back(*stop);
        text.remove_prefix(length);
    }
    return stops;
}

// None holds before the first section and after [end], where a key is a fault. Unknown is inside a
// section whose name was not recognised: its keys are skipped without a further note.
enum class Section { None, Preset, Line, Unknown };

// The keys an entry may hold, each at most once.
enum class Key { Name, Stops, Steps, Markup, Unknown };

// The number of real keys, which is the size of the Reader's fields_. Key::Unknown has the value
// 4, one past its end, so it must be turned away before a key is used as an index. A new key goes
// before Unknown and raises this number.
constexpr int kKeys = 4;

// "name" belongs to both kinds of entry; the others only to their own, so "stops" under [line] is
// an unknown key.
Key KeyOf(std::string_view key, Section section) {
    if (key == "name") {
        return Key::Name;
    }
    if (section == Section::Preset) {
        return key == "stops" ? Key::Stops : key == "steps" ? Key::Steps : Key::Unknown;
    }
    return key == "markup" ? Key::Markup : Key::Unknown;
}

// The value of a key as the file holds it, trimmed.
struct Field {
    std::string_view value;
    int line = 0;
    bool given = false;
};

// The markup's text escapes each byte in at most four characters ("\xHH").
constexpr std::size_t kMaxMarkupTextBytes = 4 * kMaxKeptLineMarkupBytes;

std::size_t Occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// "chatcolor-settings N" with N a number above 1, written without leading zeros.
bool NamesANewerFormat(std::string_view line) {
    // The least length covers the blank and one character after it, so number is never empty and
    // front() below is valid.
    if (!line.starts_with(kFormatName) || line.size() < kFormatName.size() + 2 ||
        line[kFormatName.size()] != ' ') {
        return false;
    }
    const std::string_view number = line.substr(kFormatName.size() + 1);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // "chatcolor-settings 2" and "chatcolor-settings 12" pass; "1" is this format, and "0" or "02"
    // name none.
    return number.front() != '0' && number != "1";
}

// Reads the file line by line into entries, noting what it cannot take. Each line is looked at
// once and each entry's name once, so that reading grows with the file and no faster.
class Reader {
  public:
    explicit Reader(std::string_view bytes)
        : rest_(bytes),
          presetNames_(parsed_.content.presets),
          lineNames_(parsed_.content.keptLines) {
        if (rest_.starts_with(kByteOrderMark)) {
            rest_.remove_prefix(kByteOrderMark.size());
        }
        // Room for as many entries as there are section lines, so that the lists never move.
        const std::size_t presets = Occurrences(rest_, "[preset]");
        // Text in comments and values is counted too, so the figure can be too high but not too
        // low: kHeader mentions each section once, so a written file with three presets gives at
        // least four.
        const std::size_t lines = Occurrences(rest_, "[line]");
        parsed_.content.presets.reserve(presets);
        parsed_.content.keptLines.reserve(lines);
        presetNames_.Reserve(presets);
        lineNames_.Reserve(lines);
    }

    // Callable on a temporary only, since it moves the result out of the reader and leaves nothing
    // to read again.
    ParsedSettings Read() && {
        // A file of nothing but a byte order mark counts as empty too, as the constructor has
        // taken the mark off. Without this return it would be noted as lacking its format line.
        if (rest_.empty()) {
            return std::move(parsed_);  // an empty file holds nothing to lose
        }
        while (!rest_.empty() && !rejected_) {
            ReadLine();
        }
        if (rejected_) {
            parsed_.content = {};
            return std::move(parsed_);
        }
        // A file cut short has no section line after its last entry to close it, so it is closed
        // here; if all its keys were read, the entry is kept although the missing [end] is noted.
        // After [end] this does nothing.
        FinishEntry();
        if (!formatSeen_) {
            Problem(0, "no format line: not a settings file");
            parsed_.content = {};
        } else if (!ended_) {
            Problem(0, "no [end]: the file may be cut short");
        }
        return std::move(parsed_);
    }

  private:
    void ReadLine() {
        ++lineNumber_;
        const std::size_t lineBreak = rest_.find('\n');
        if (lineBreak == std::string_view::npos) {
            // The line is dropped even if it looks complete: a cut value such as "steps=12" from
            // "steps=128" would otherwise read as a valid one.
            Problem(lineNumber_, "a line without its line break: the file may be cut short");
            rest_ = {};
            return;
        }
        std::string_view line = rest_.substr(0, lineBreak);
        rest_.remove_prefix(lineBreak + 1);
        // Lets a file saved with CR LF line ends read the same.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Tested on one line at a time, so that stray bytes cost that line and not the file. If
        // the line held a key of an entry, the entry then lacks it and is left out as well.
        if (!IsUtf8(line)) {
            Problem(lineNumber_, "not UTF-8 text");
            return;
        }
        line = Trimmed(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            return;
        }
        // The first line that is not blank or a comment must be the format line. Until it has been
        // seen no section or key is looked at, so nothing can have been kept when rejected_ is
        // set.
        if (!formatSeen_) {
            formatSeen_ = true;
            parsed_.newerFormat = NamesANewerFormat(line);
            if (line != kFormatLine && !parsed_.newerFormat) {
                Problem(lineNumber_, "not a settings file of this format");
                rejected_ = true;
            }
            return;
        }
        if (ended_) {
            Problem(lineNumber_, "text after [end]");
        } else if (line.front() == '[') {
            StartSection(line);
        } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
            // The split is at the first '=', so a value may hold more of them: "name=a=b" gives
            // the value "a=b".
            AddField(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
        } else {
            Problem(lineNumber_, "neither a section nor key=value");
        }
    }

    void StartSection(std::string_view line) {
        // Comes before entryLine_ is changed, because faults of the entry being closed are
        // reported on that entry's own section line.
        FinishEntry();
        entryLine_ = lineNumber_;
        if (line == "[preset]") {
            section_ = Section::Preset;
        } else if (line == "[line]") {
            section_ = Section::Line;
        } else if (line == "[end]") {
            // section_ stays None, as FinishEntry left it.
            ended_ = true;
        } else {
            section_ = Section::Unknown;
            // A later version's own sections are what this version does not know of it.
            if (!parsed_.newerFormat) {
                Problem(lineNumber_, "an unknown section");
            }
        }
    }

    void AddField(std::string_view key, std::string_view value) {
        if (section_ == Section::None) {
            Problem(lineNumber_, "a key outside any entry");
            return;
        }
        if (section_ == Section::Unknown) {
            return;
        }
        const Key known = KeyOf(key, section_);
        // An unknown key is noted but does not break the entry, which is still kept if its own
        // keys are whole.
        if (known == Key::Unknown) {
            if (!parsed_.newerFormat) {
                Problem(lineNumber_, "an unknown key");
            }
            return;
        }
        Field& field = fields_[static_cast<std::size_t>(known)];
        if (field.given) {
            Problem(lineNumber_, "a key given twice");
            // Neither of the two values can be preferred, so FinishPreset or FinishKeptLine leaves
            // the whole entry out.
            entryBroken_ = true;
            return;
        }
        // The value is a view into the file's bytes, not a copy; it is used when the entry is
        // closed, while those bytes are still there. The line number is for faults found in the
        // value then.
        field = {value, lineNumber_, true};
    }

    // The field when it was given; otherwise notes the fault on the entry's section line and gives
    // null.
    const Field* Take(Key key, std::string_view missing) {
        const Field& field = fields_[static_cast<std::size_t>(key)];
        if (!field.given) {
            Problem(entryLine_, missing);
            return nullptr;
        }
        return &field;
    }

    void FinishEntry() {
        if (section_ == Section::Preset) {
            FinishPreset();
        } else if (section_ == Section::Line) {
            FinishKeptLine();
        }
        // Without this reset the next entry would inherit values, and its own keys would count as
        // given twice.
        fields_ = {};
        entryBroken_ = false;
        section_ = Section::None;
    }

    void FinishPreset() {
        // All the keys are taken before any is tested, so that an entry lacking two keys gets a
        // note for each.
        const Field* name = Take(Key::Name, "an entry without its name");
        const Field* stops = Take(Key::Stops, "an entry without its stops");
        const Field* steps = Take(Key::Steps, "an entry without its steps");
        if (entryBroken_ || !name || !stops || !steps) {
            return;
        }
        Preset preset;
        const std::optional<std::vector<TColor>> stopColors = StopsFromText(stops->value);
        const std::optional<int> stepsValue = StepsFromText(steps->value);
        if (!stopColors || !stepsValue) {
            // When both values fail, one note is made, on the line of the stops.
            Problem(!stopColors ? stops->line : steps->line, "a value that does not read");
            return;
        }
        preset.name = TrimmedNameView(name->value);
        preset.stops = *stopColors;
        preset.steps = *stepsValue;
        if (PresetFault(preset) != EntryFault::None) {
            Problem(entryLine_, "a preset that cannot be stored");
            return;
        }
        Keep(parsed_.content.presets, presetNames_, std::move(preset));
    }

    void FinishKeptLine() {
        const Field* name = Take(Key::Name, "an entry without its name");
        const Field* markup = Take(Key::Markup, "an entry without its markup");
        if (entryBroken_ || !name || !markup) {
            return;
        }
        // Too long for any markup the program keeps: not worth unescaping.
        if (markup->value.size() > kMaxMarkupTextBytes) {
            Problem(entryLine_, "a kept line that cannot be stored");
            return;
        }
        std::optional<std::string> bytes = UnescapedMarkup(markup->value);
        if (!bytes) {
            Problem(markup->line, "a markup that does not read");
            return;
        }
        KeptLine line{std::string(TrimmedNameView(name->value)), std::move(*bytes)};
        if (KeptLineFault(line) != EntryFault::None) {
            Problem(entryLine_, "a kept line that cannot be stored");
            return;
        }
        Keep(parsed_.content.keptLines, lineNames_, std::move(line));
    }

    template <class Entry>
    void Keep(std::vector<Entry>& list, NameIndex<Entry>& names, Entry entry) {
        // Added first, because the index is given a position in the list, not a name; an entry
        // whose name is already there is taken off again.
        list.push_back(std::move(entry));
        if (!names.Add(list.size() - 1)) {
            list.pop_back();
            Problem(entryLine_, "a name given twice: the first entry is kept");
        }
    }

    void Problem(int line, std::string_view what) {
        // Compares the count before this fault: with a limit of 100, the hundredth sees 99 and is
        // noted, the next is only counted.
        if (parsed_.problemCount++ < kMaxNotedProblems) {
            parsed_.problems.push_back({line, what});
        }
    }

    // What is still to be read, a view into the caller's bytes, which must outlive the reader.
    std::string_view rest_;
    // Must stay declared before the two name indexes, which are constructed from its lists.
    ParsedSettings parsed_;
    NameIndex<Preset> presetNames_;
    NameIndex<KeptLine> lineNames_;
    int lineNumber_ = 0;
    bool formatSeen_ = false;
    bool rejected_ = false;
    bool ended_ = false;
    Section section_ = Section::None;
    int entryLine_ = 0;
    std::array<Field, kKeys> fields_{};
    bool entryBroken_ = false;
};

}  // namespace

std::string ColorText(TColor color) {
    std::string text = "#";
    for (const std::uint8_t channel : {RedOf(color), GreenOf(color), BlueOf(color)}) {
        AppendHexDigits(text, channel);
    }
    return text;
}

// Exactly '#' and six hex digits in either case: "#F83600" gives 15*16+8 = 248, 3*16+6 = 54 and 0.
std::optional<TColor> ColorFromText(std::string_view text) {
    if (text.size() != 7 || text.front() != '#') {
        return std::nullopt;
    }
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[static_cast<std::size_t>(1 + 2 * i)]);
        const int low = HexDigit(text[static_cast<std::size_t>(2 + 2 * i)]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = high * 16 + low;
    }
    return RGB(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
               static_cast<std::uint8_t>(channels[2]));
}

// Tries the cheapest way first: plain ASCII needs no conversion, a markup that converts whole is
// converted once, and only one with bytes that do not convert back the same is taken character by
// character. UnescapedMarkup has to give the same bytes whichever way was taken.
std::string EscapedMarkup(std::string_view markup) {
    std::string text;
    text.reserve(markup.size());
    if (IsAscii(markup)) {
        for (const char c : markup) {
            AppendEscapedAscii(text, static_cast<unsigned char>(c));
        }
    } else if (const std::optional<std::string> whole = CharacterText(markup)) {
        // Every byte below $80 of the code page is the same byte in UTF-8.
        for (const char c : *whole) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                AppendEscapedAscii(text, byte);
            } else {
                text += c;
            }
        }
    } else {
        for (std::size_t i = 0; i < markup.size();) {
            const auto byte = static_cast<unsigned char>(markup[i]);
            if (byte < 0x80) {
                AppendEscapedAscii(text, byte);
                ++i;
                continue;
            }
            // A lead byte at the very end has no partner and is taken alone, which also keeps
            // markup[i + k] within the markup.
            const std::size_t length =
                codepage::IsDBCSLeadByte(byte) && i + 1 < markup.size() ? 2 : 1;
            if (const std::optional<std::string> character =
                    length == 2 ? CharacterText(markup.substr(i, 2)) : std::nullopt) {
                text += *character;
            } else {
                // When a pair is no character, both its bytes are escaped, the second even if it
                // is plain ASCII.
                for (std::size_t k = 0; k < length; ++k) {
                    AppendHexByte(text, static_cast<unsigned char>(markup[i + k]));
                }
            }
            i += length;
        }
    }
    EscapeEndBlanks(text);
    return text;
}

// Goes from backslash to backslash, converting the text between two escapes in one piece. Bytes
// from escapes go straight to the result, never through the code page. One bad escape, or text the
// code page lacks, refuses the whole.
std::optional<std::string> UnescapedMarkup(std::string_view text) {
    std::string bytes;
    std::size_t literalStart = 0;
    bytes.reserve(text.size());
    const auto takeLiteral = [&](std::size_t end) {
        const std::string_view literal = text.substr(literalStart, end - literalStart);
        // Plain ASCII is the same bytes in the code page.
        if (IsAscii(literal)) {
            bytes += literal;
            return true;
        }
        const std::optional<std::string> encoded = codepage::EncodeUtf8(literal);
        if (encoded) {
            bytes += *encoded;
        }
        return encoded.has_value();
    };
    // Stepping by single bytes is sound, as no byte of a longer UTF-8 character equals a
    // backslash.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            ++i;
            continue;
        }
        if (!takeLiteral(i) || i + 1 >= text.size()) {
            return std::nullopt;
        }
        if (text[i + 1] == '\\') {
            bytes += '\\';
            i += 2;
        } else if (text[i + 1] == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
                   HexDigit(text[i + 3]) >= 0) {
            // For "a\x20" the literal "a" is taken first, then 2*16+0 = 32 is added as one byte,
            // and i ends at 5, the text's end.
            bytes += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 4;
        } else {
            return std::nullopt;
        }
        // The next literal starts after the escape; otherwise the escape's own characters would be
        // copied too.
        literalStart = i;
    }
    if (!takeLiteral(text.size())) {
        return std::nullopt;
    }
    return bytes;
}

ParsedSettings ParseSettings(std::string_view bytes) {
    return Reader(bytes).Read();
}

std::string FormatSettings(const SettingsContent& content) {
    std::string text(kFormatLine);
    text += '\n';
    text += kHeader;
    for (const Preset& preset : content.presets) {
        text += "\n[preset]\nname=";
        // Names are written without escaping, so a line break or an outer blank in one would not
        // survive reading; the caller must pass normalised, valid entries.
        text += preset.name;
        text += "\nstops=";
        for (std::size_t i = 0; i < preset.stops.size(); ++i) {
            if (i > 0) {
                text += ' ';
            }
            text += ColorText(preset.stops[i]);
        }
        text += "\nsteps=";
        text += StepsText(preset.steps);
        text += '\n';
    }
    for (const KeptLine& line : content.keptLines) {
        text += "\n[line]\nname=";
        text += line.name;
        text += "\nmarkup=";
        text += EscapedMarkup(line.markup);
        text += '\n';
    }
    text += "\n[end]\n";
    return text;
}

}  // namespace settings

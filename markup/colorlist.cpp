// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/colorlist.h"

#include <array>
#include <new>
#include <stdexcept>

#include "markup/textforms.h"

namespace {

// Keeps a list of labelled colours with at most one selected entry, and finds entries by colour or
// by typed prefix. Before the standard colours are filled in, setting a colour only records it as
// requested; filling replaces the entries and then selects by that record, so a colour set early
// takes effect later. Searches run from the front, so of two entries that match, the earlier one
// is found.
const std::array<ColorEntry, 16>& StandardColors() {
    static const std::array<ColorEntry, 16> colors{{
        {"Black", clBlack},
        {"Maroon", clMaroon},
        {"Green", clGreen},
        {"Olive", clOlive},
        {"Navy", clNavy},
        {"Purple", clPurple},
        {"Teal", clTeal},
        {"Gray", clGray},
        {"Silver", clSilver},
        {"Red", clRed},
        {"Lime", clLime},
        {"Yellow", clYellow},
        {"Blue", clBlue},
        {"Fuchsia", clFuchsia},
        {"Aqua", clAqua},
        {"White", clWhite},
    }};
    return colors;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string LabelOfColor(TColor color) {
    for (const ColorEntry& entry : StandardColors()) {
        if (entry.color == color) {
            return entry.label;
        }
    }
    return ColorCaption(color);
}

void ColorList::FillStandardColors() {
    // Assigning drops entries added before the fill. The flag must be set before SetSelected runs,
    // which would otherwise leave the old index in place.
    entries_.assign(StandardColors().begin(), StandardColors().end());
    filled_ = true;
    SetSelected(requested_);
}

TColor ColorList::Selected() const {
    if (!filled_) {
        return requested_;
    }
    return selected_ ? entries_[static_cast<std::size_t>(*selected_)].color : clNoEntrySelected;
}

void ColorList::SetSelected(TColor color) {
    if (filled_) {
        // A colour that no entry holds clears the selection, yet is still remembered as requested,
        // so Selected and RequestedColor can then differ.
        selected_ = IndexOfColor(color);
    }
    requested_ = color;
}

std::optional<int> ColorList::IndexOfColor(TColor color) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].color == color) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void ColorList::AddColor(std::string label, TColor color) {
    if (Count() >= capacity_) {
        throw std::runtime_error("Unable to insert a line");
    }
    try {
        // A failed push_back leaves the vector as it was, so both failures leave the same state
        // and give the same error.
        entries_.push_back({std::move(label), color});
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Unable to insert a line");
    }
}

void ColorList::SelectIndex(int index) {
    if (index >= 0 && index < Count()) {
        selected_ = index;
    }
}

std::optional<int> ColorList::FindLabelPrefix(std::string_view prefix) const {
    // "b" finds Black at index 0, and only "blu" reaches Blue at 12. An empty prefix matches the
    // first entry.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (StartsWithIgnoringCase(entries_[i].label, prefix)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

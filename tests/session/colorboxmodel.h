// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "markup/color.h"

namespace model {

// The colour box: its entries, the selected one and the type-ahead, by the box's own rules.
class ColorBoxModel {
  public:
    struct Entry {
        std::string label;
        TColor color;
    };

    // What a key or a typed character did to the box.
    struct Outcome {
        bool consumed = false;  // the box used the key; otherwise it goes on to the control
        bool changed = false;   // the change event was raised
    };

    ColorBoxModel();

    std::vector<Entry> entries;
    int selected = 0;
    std::string prefix;
    std::optional<std::int64_t> lastTyped;

    TColor Selected() const { return entries[static_cast<std::size_t>(selected)].color; }
    std::optional<int> IndexOf(TColor color) const;
    std::optional<int> FindPrefix(const std::string& search) const;

    // A typed character at `now`: "\b" for Backspace, "\t" for Tab, "\x1b" for Escape, else its
    // code page bytes (nothing when the code page cannot hold it).
    Outcome Type(const std::optional<std::string>& bytes, std::int64_t now);
    // An arrow, Home, End, Page Up or Page Down key from `from` (the highlighted entry).
    Outcome Move(int key, int from, int pageSize);
    // A click on an entry of the open list, or Enter on the highlighted one.
    Outcome Choose(int index);

    // The colour button's part after OK: selects the picked colour, appending it first when no
    // entry holds it.
    void Pick(TColor color);
};

// "red,green,blue" of a colour, written by the model.
std::string LabelOf(TColor color);

}  // namespace model

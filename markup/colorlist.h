// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the colour box's entries, their order, labels and selection, and which entry a typed
// prefix finds; drawing them and answering keys are left to platform/colorbox.

// The ordered list of labelled colours behind the colour box, with at most one selected entry.

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color.h"

struct ColorEntry {
    std::string label;
    TColor color;
};

// The label a colour takes in the list when the program adds it: a standard colour's name
// ("Red"), any other colour's caption ("255,128,0"). A system colour gives the caption of its
// low bytes, as ColorCaption does.
std::string LabelOfColor(TColor color);

class ColorList {
  public:
    // Empties the list, appends the 16 standard colours, and selects by the requested colour.
    void FillStandardColors();

    // The selected colour; the requested one while the list is not filled, clNoEntrySelected
    // when no entry is selected.
    TColor Selected() const;
    // Selects the first entry that holds `color`, or none; remembers it as the requested colour.
    void SetSelected(TColor color);

    std::optional<int> IndexOfColor(TColor color) const;
    // Appends one entry; the selection stays. Throws std::runtime_error("Unable to insert a
    // line") when the list cannot take another entry, and then the list is unchanged.
    void AddColor(std::string label, TColor color);
    // The user's choice of an entry; the requested colour stays.
    void SelectIndex(int index);
    // The lowest index whose label begins with `prefix`, ASCII letters compared without case.
    std::optional<int> FindLabelPrefix(std::string_view prefix) const;

    const std::vector<ColorEntry>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    std::optional<int> SelectedIndex() const { return selected_; }
    TColor RequestedColor() const { return requested_; }
    bool Filled() const { return filled_; }

    // How many entries the list can hold; lowered by tests to reach the full list.
    void SetCapacity(int capacity) { capacity_ = capacity; }

  private:
    std::vector<ColorEntry> entries_;
    std::optional<int> selected_;
    TColor requested_ = clBlack;
    bool filled_ = false;
    int capacity_ = std::numeric_limits<int>::max();
};

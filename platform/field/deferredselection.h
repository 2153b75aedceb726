// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides where a selection set from code stands as edits come before it is shown; showing it to
// the widget, and when, is left to the field.

#include <optional>

namespace field {

// A selection the program sets from code, kept apart from the widget's own cursor until the
// widget is next shown it. Moving Qt's cursor measures the line several times (to repaint the
// old and the new selection, to scroll, to tell the input method), so the copy command's walk,
// which sets a selection for every cell, would cost milliseconds if each one reached the widget.
// Positions are the document's; edits made before the selection is shown move it along as a
// cursor would be moved.
class DeferredSelection {
  public:
    struct Range {
        int start = 0;
        int end = 0;  // where the caret is
        bool operator==(const Range&) const = default;
    };
    struct Pending {
        Range range;
        bool scrollToCaret = false;  // asked for by any of the selections set since last shown
    };

    // Sets the selection; true when nothing was pending before, so that the caller arranges for
    // it to be shown.
    bool Set(Range range, bool scrollToCaret);
    // The selection set and not yet shown, if any.
    const std::optional<Pending>& Get() const { return pending_; }
    // Hands the pending selection over for showing; nothing is pending afterwards.
    std::optional<Pending> Take();
    // Forgets the pending selection: the widget's own cursor moved after it and has the last word.
    void Drop() { pending_.reset(); }
    // `removed` positions at `from` were replaced by `added` ones.
    void FollowEdit(int from, int removed, int added);

  private:
    std::optional<Pending> pending_;
};

}  // namespace field

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/deferredselection.h"

#include <utility>

namespace field {

bool DeferredSelection::Set(Range range, bool scrollToCaret) {
    const bool first = !pending_;
    // Assigned, not emplaced: clang does not take a nested struct with default member
    // initialisers as default-constructible inside its enclosing class.
    pending_ = Pending{range, (pending_ && pending_->scrollToCaret) || scrollToCaret};
    return first;
}

std::optional<DeferredSelection::Pending> DeferredSelection::Take() {
    return std::exchange(pending_, std::nullopt);
}

void DeferredSelection::FollowEdit(int from, int removed, int added) {
    if (!pending_) {
        return;
    }
    const auto follow = [&](int& position) {
        if (position >= from + removed) {
            position += added - removed;
        } else if (position > from) {
            position = from;
        }
    };
    follow(pending_->range.start);
    follow(pending_->range.end);
}

}  // namespace field

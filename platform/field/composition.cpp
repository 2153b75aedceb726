// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/composition.h"

#include <utility>

namespace field {

void Composition::Begin(const QTextCharFormat& format, std::optional<Replaced> replaced) {
    pending_ = true;
    format_ = format;
    replaced_ = std::move(replaced);
}

std::optional<Composition::Replaced> Composition::End() {
    pending_ = false;
    return std::exchange(replaced_, std::nullopt);
}

QString Composition::WithoutRepeat(const QString& commit, const QString& preedit) {
    // An event with both strings empty leaves taken_ set, so a repeat that arrives in a later
    // event is still caught.
    if (!taken_ || (commit.isEmpty() && preedit.isEmpty())) {
        return commit;
    }
    const bool repeat = commit == *taken_;
    // Forgotten even on a mismatch, so the same text committed once more is typed.
    taken_.reset();
    return repeat ? QString() : commit;
}

}  // namespace field

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/keptlinemarkup.h"

#include <utility>

namespace settings {

std::optional<std::vector<ChatRun>> ReadKeptLine(const KeptLine& line, char decimalSymbol) {
    // With a symbol other than its own, a tag's colour part reads as text of the next tag, and
    // that reading gives back the kept bytes too: of the readings that do, the one with the most
    // tags is the line as it was kept (today's symbol first on a tie).
    std::optional<std::vector<ChatRun>> best;
    std::optional<std::vector<ChatRun>> first;
    for (const char symbol : {decimalSymbol, ',', '.'}) {
        auto runs = DecodeChatMarkup(line.markup, symbol);
        if (!runs) {
            continue;
        }
        // A reading our copy wrote with that symbol gives back the markup byte for byte.
        if (ChatTagsOf(*runs, symbol) == line.markup && (!best || runs->size() > best->size())) {
            best = runs;
        }
        if (!first) {
            first = std::move(runs);
        }
    }
    return best ? best : first;
}

}  // namespace settings

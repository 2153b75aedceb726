// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/chatmarkup.h"

#include <array>

#include "markup/textforms.h"

namespace {
// The colour part ";red green blue]" that ends every tag, gathered so that the tag takes three
// appends; a channel text holds at most four bytes.
class ColourPart {
  public:
    ColourPart(TColor color, char separator) {
        Add(';');
        Add(ChannelText(RedOf(color), separator));
        Add(' ');
        Add(ChannelText(GreenOf(color), separator));
        Add(' ');
        Add(ChannelText(BlueOf(color), separator));
        Add(']');
    }
    std::string_view View() const { return {bytes_.data(), size_}; }

  private:
    void Add(char byte) { bytes_.at(size_++) = byte; }
    void Add(const std::string& text) {
        for (const char byte : text) {
            Add(byte);
        }
    }

    std::array<char, 24> bytes_{};
    std::size_t size_ = 0;
};
}  // namespace

void AppendChatTag(std::string& markup, std::string_view runText, TColor color, char separator) {
    const ColourPart colourPart(color, separator);
    markup.append("[charname:").append(runText).append(colourPart.View());
}

std::string MakeChatTag(std::string_view runText, TColor color, char separator) {
    std::string tag;
    AppendChatTag(tag, runText, color, separator);
    return tag;
}

std::string MakeChatTag(std::string_view runText, TColor color) {
    return MakeChatTag(runText, color, kFullStop);
}

#include "markup/chatmarkup.h"

#include <array>

#include "markup/textforms.h"

namespace {
// The colour part ";red green blue]" that ends every tag, gathered so that the tag takes three
// appends; a channel text holds at most four bytes.
class ColourPart {
  public:
    explicit ColourPart(TColor color) {
        Add(';');
        Add(ChannelText(RedOf(color)));
        Add(' ');
        Add(ChannelText(GreenOf(color)));
        Add(' ');
        Add(ChannelText(BlueOf(color)));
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

void AppendChatTag(std::string& markup, std::string_view runText, TColor color) {
    const ColourPart colourPart(color);
    markup.append("[charname:").append(runText).append(colourPart.View());
}

std::string MakeChatTag(std::string_view runText, TColor color) {
    std::string tag;
    AppendChatTag(tag, runText, color);
    return tag;
}

#include "chatmarkup.h"

#include "textforms.h"

void AppendChatTag(std::string& markup, std::string_view runText, TColor color) {
    markup += "[charname:";
    markup += runText;
    markup += ';';
    markup += ChannelText(RedOf(color));
    markup += ' ';
    markup += ChannelText(GreenOf(color));
    markup += ' ';
    markup += ChannelText(BlueOf(color));
    markup += ']';
}

std::string MakeChatTag(std::string_view runText, TColor color) {
    std::string tag;
    AppendChatTag(tag, runText, color);
    return tag;
}

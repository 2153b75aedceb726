// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/textforms.h"

// Turns colours into text: three channels as decimal numbers, or one channel as a short fraction
// of 255. The separator is passed in, so nothing here reads the locale.
std::string ColorCaption(TColor color) {
    return std::to_string(RedOf(color)) + ',' + std::to_string(GreenOf(color)) + ',' +
           std::to_string(BlueOf(color));
}

std::string ChannelText(std::uint8_t channel, char separator) {
    // The nearest whole percentage; for whole channel values no tie can arise.
    const int percent = (200 * channel + 255) / 510;
    if (percent == 0) {
        return "0";
    }
    if (percent == 100) {
        return "1";
    }
    std::string text{'0', separator, static_cast<char>('0' + percent / 10)};
    // A trailing zero is dropped: channel 128 gives 50 percent and "0.5", channel 191 gives 75 and
    // "0.75".
    if (percent % 10 != 0) {
        text += static_cast<char>('0' + percent % 10);
    }
    return text;
}

std::string ChannelText(std::uint8_t channel) {
    return ChannelText(channel, kFullStop);
}

char DecimalSeparatorFromSymbol(std::string_view symbol) {
    // An empty symbol or one of several UTF-8 bytes does not fit a char.
    return symbol.size() == 1 ? symbol.front() : '.';
}

#include "markup/textforms.h"

#include <atomic>

namespace {
std::atomic<char> g_decimalSeparator{'.'};
}

std::string ColorCaption(TColor color) {
    return std::to_string(RedOf(color)) + ',' + std::to_string(GreenOf(color)) + ',' +
           std::to_string(BlueOf(color));
}

std::string ChannelText(std::uint8_t channel) {
    // The nearest whole percentage; for whole channel values no tie can arise.
    const int percent = (200 * channel + 255) / 510;
    if (percent == 0) {
        return "0";
    }
    if (percent == 100) {
        return "1";
    }
    std::string text{'0', DecimalSeparator(), static_cast<char>('0' + percent / 10)};
    if (percent % 10 != 0) {
        text += static_cast<char>('0' + percent % 10);
    }
    return text;
}

char DecimalSeparator() {
    return g_decimalSeparator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) {
    g_decimalSeparator.store(separator, std::memory_order_relaxed);
}

char DecimalSeparatorFromSymbol(std::string_view symbol) {
    return symbol.size() == 1 ? symbol.front() : '.';
}

#include "bytepositions.h"

#include <QString>
#include <QTextBlock>

#include <algorithm>

#include "codepage.h"

namespace field {
namespace {

// The field lets in only characters of the code page; should another one ever be there, it is
// given as "?" rather than dropped.
std::string EncodeLine(std::u16string_view text) {
    std::string bytes;
    while (true) {
        codepage::Encoded prefix = codepage::EncodePrefix(text);
        bytes += prefix.bytes;
        if (prefix.converted == text.size()) {
            return bytes;
        }
        bytes += '?';
        const bool pair = QChar::isHighSurrogate(text[prefix.converted]) &&
                          prefix.converted + 1 < text.size() &&
                          QChar::isLowSurrogate(text[prefix.converted + 1]);
        text.remove_prefix(prefix.converted + (pair ? 2 : 1));
    }
}

}  // namespace

int TextBytes(QStringView text) {
    int bytes = 0;
    for (QChar c : text) {
        bytes += CharBytes(c);
    }
    return bytes;
}

int DocumentBytes(const QTextDocument& document) {
    int bytes = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        bytes += TextBytes(block.text());
        if (block.next().isValid()) {
            bytes += kLineBreakBytes;
        }
    }
    return bytes;
}

int ByteOffsetOf(const QTextDocument& document, int position) {
    int bytes = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const int start = block.position();
        if (position <= start + text.size() || !block.next().isValid()) {
            const int inBlock = std::clamp(position - start, 0, static_cast<int>(text.size()));
            return bytes + TextBytes(QStringView(text).left(inBlock));
        }
        bytes += TextBytes(text) + kLineBreakBytes;
    }
    return bytes;
}

int PositionOfByte(const QTextDocument& document, int byteOffset) {
    int bytes = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const int start = block.position();
        for (int i = 0; i < text.size(); ++i) {
            const int width = CharBytes(text[i]);
            if (bytes + width > byteOffset) {
                return start + i;
            }
            bytes += width;
        }
        if (bytes + kLineBreakBytes > byteOffset || !block.next().isValid()) {
            return start + static_cast<int>(text.size());
        }
        bytes += kLineBreakBytes;
    }
    return 0;
}

std::string LinesTextOf(const QTextDocument& document) {
    if (document.isEmpty()) {
        return {};
    }
    std::string lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines += EncodeLine(block.text().toStdU16String());
        lines += "\r\n";
    }
    return lines;
}

}  // namespace field

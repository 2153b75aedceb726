// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/bytepositions.h"

#include <QString>
#include <QTextBlock>

#include <algorithm>

#include "codepage/codepage.h"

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
        text.remove_prefix(
            prefix.converted +
            CharacterUnits(QStringView(text), static_cast<qsizetype>(prefix.converted)));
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

ByteMap::ByteMap(const QTextDocument& document) {
    int bytes = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QChar c : block.text()) {
            offsets_.push_back(bytes);
            bytes += CharBytes(c);
        }
        offsets_.push_back(bytes);  // the end of the line, before its CR LF
        if (block.next().isValid()) {
            bytes += kLineBreakBytes;
        }
    }
}

int ByteMap::ByteOffsetOf(int position) const {
    const int last = static_cast<int>(offsets_.size()) - 1;
    return offsets_[static_cast<std::size_t>(std::clamp(position, 0, last))];
}

int ByteMap::PositionOfByte(int byteOffset) const {
    // The last position at or before the offset: offsets inside a character or a line break
    // round down to its start.
    const auto after = std::upper_bound(offsets_.begin(), offsets_.end(), std::max(byteOffset, 0));
    return static_cast<int>(after - offsets_.begin()) - 1;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/incomingtext.h"

#include <QBrush>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>

#include <string>

#include "codepage/codepage.h"
#include "platform/field/bytepositions.h"

namespace field {
namespace {

// A document that loads nothing: no image, style sheet or other resource named by the HTML it
// reads, neither from a file nor from the network nor from a data URL.
class InertDocument : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

bool IsLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

bool CodePageHolds(QStringView character) {
    return codepage::Encode(std::u16string_view(character.utf16(), character.size())).has_value();
}

void AppendRun(std::vector<TextRun>& runs, TextRun run) {
    if (run.text.isEmpty()) {
        return;
    }
    if (!runs.empty() && runs.back().kind == run.kind && runs.back().color == run.color) {
        runs.back().text += run.text;
        return;
    }
    runs.push_back(std::move(run));
}

}  // namespace

QString ToFieldText(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        const qsizetype length =
            (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += u'\n';
            i += 2;
            continue;
        }
        if (IsLineBreak(c)) {
            out += u'\n';
        } else if (c == 0x00A0) {
            out += u' ';
        } else if (c == u'\t' || (c >= 0x20 && c < 0x7F)) {
            out += QChar(c);
        } else if (c >= 0x80 && CodePageHolds(text.mid(i, length))) {
            out += text.mid(i, length);
        } else {
            out += u'?';
        }
        i += length;
    }
    return out;
}

std::vector<TextRun> RunsFromHtml(const QString& html) {
    InertDocument document;
    document.setHtml(html);
    std::vector<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            AppendRun(runs,
                      {QStringLiteral("\n"), runs.empty() ? RunColor::Automatic : runs.back().kind,
                       runs.empty() ? QColor() : runs.back().color});
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!fragment.isValid() || format.isImageFormat()) {
                continue;
            }
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);
            TextRun run{ToFieldText(text), RunColor::Automatic, QColor()};
            const QBrush foreground = format.foreground();
            if (format.hasProperty(QTextFormat::ForegroundBrush) &&
                foreground.style() == Qt::SolidPattern) {
                run.kind = RunColor::Explicit;
                // Opaque: the field shows the colour that the markup will carry.
                run.color = QColor(foreground.color().rgb());
            }
            AppendRun(runs, std::move(run));
        }
    }
    return runs;
}

std::vector<TextRun> RunsFromMimeData(const QMimeData& data) {
    if (data.hasHtml()) {
        std::vector<TextRun> runs = RunsFromHtml(data.html());
        if (!runs.empty()) {
            return runs;
        }
    }
    std::vector<TextRun> runs;
    if (data.hasText()) {
        AppendRun(runs, {ToFieldText(data.text()), RunColor::Automatic, QColor()});
    }
    return runs;
}

int RunBytes(const std::vector<TextRun>& runs) {
    int bytes = 0;
    for (const TextRun& run : runs) {
        for (QChar c : run.text) {
            bytes += c == u'\n' ? kLineBreakBytes : CharBytes(c);
        }
    }
    return bytes;
}

void CutToFit(std::vector<TextRun>& runs, int available) {
    int used = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        QString& text = runs[r].text;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int width = text[i] == u'\n' ? kLineBreakBytes : CharBytes(text[i]);
            if (used + width > available) {
                text.truncate(i);
                runs.resize(text.isEmpty() ? r : r + 1);
                return;
            }
            used += width;
        }
    }
}

}  // namespace field

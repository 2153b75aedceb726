// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/incomingtext.h"

#include <QBrush>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "codepage/codepage.h"
#include "platform/field/bytepositions.h"
#include "platform/field/inertdocument.h"

namespace field {
namespace {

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

// Qt's HTML reader takes time that grows with the square of how deeply its elements nest
// (20,000 nested <div> took 7 s, 1,024 nested tables a quarter of a second) and, for a flood of
// elements, with the HTML's size. Measured with bench/paste on a desktop machine of 2026, a
// paste of HTML at both limits took at most 14 ms from the data's arrival to the field holding
// it (the worst case found: a style sheet applied to many elements; a flood of line breaks,
// paragraphs or table cells took 8 ms), well within the 100 ms that a paste or drop may take.
// Larger or deeper HTML is taken as plain text.
constexpr qsizetype kMostHtmlRead = 16 * 1024;
constexpr int kDeepestHtmlRead = 64;
// Of HTML that is not read, the text is looked for in its first million characters: stripping
// them takes about 10 ms, where 50 MB would take half a second. Text that far in is not a
// line a user meant to paste into a field of a few hundred bytes.
constexpr qsizetype kMostHtmlStripped = 1'000'000;

struct Tag {
    QStringView name;
    bool closing = false;
    bool selfClosing = false;
};

// The tag that runs from the "<" at `open` to the ">" at `close`.
Tag TagAt(QStringView html, qsizetype open, qsizetype close) {
    Tag tag;
    qsizetype i = open + 1;
    if (i < close && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < close && (html[i].isLetterOrNumber() || html[i] == u'-' || html[i] == u':')) {
        ++i;
    }
    tag.name = html.mid(nameStart, i - nameStart);
    tag.selfClosing = close > open + 1 && html[close - 1] == u'/';
    return tag;
}

bool IsOneOf(QStringView name, std::initializer_list<const char16_t*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char16_t* n) {
        return name.compare(QStringView(n), Qt::CaseInsensitive) == 0;
    });
}

bool IsVoidElement(QStringView name) {
    return IsOneOf(name, {u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input",
                          u"link", u"meta", u"param", u"source", u"track", u"wbr"});
}

bool IsHiddenElement(QStringView name) {
    return IsOneOf(name, {u"style", u"script", u"title"});
}

bool IsBlockElement(QStringView name) {
    return IsOneOf(name, {u"p",  u"div",   u"li",         u"tr",  u"h1", u"h2",      u"h3",
                          u"h4", u"h5",    u"h6",         u"ul",  u"ol", u"dl",      u"dt",
                          u"dd", u"table", u"blockquote", u"pre", u"hr", u"address", u"center"});
}

// The character a reference names ("amp", "#38", "#x26"), for the common named ones and any
// numbered one.
std::optional<QString> CharacterReference(QStringView name) {
    static const std::pair<const char16_t*, char16_t> named[] = {
        {u"amp", u'&'},  {u"lt", u'<'},    {u"gt", u'>'},
        {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", 0x00A0}};
    for (const auto& [n, c] : named) {
        if (name == QStringView(n)) {
            return QString(QChar(c));
        }
    }
    if (name.size() < 2 || name.front() != u'#') {
        return std::nullopt;
    }
    bool ok = false;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    if (!ok || code == 0 || code > 0x10FFFF) {
        return std::nullopt;
    }
    const char32_t point = code;
    return QString::fromUcs4(&point, 1);
}

// A run of the colour a format of HTML gives.
TextRun RunOfFormat(QString text, const QTextCharFormat& format) {
    TextRun run{std::move(text), RunColor::Automatic, QColor()};
    const QBrush foreground = format.foreground();
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        foreground.style() == Qt::SolidPattern) {
        run.kind = RunColor::Explicit;
        // Opaque: the field shows the colour that the markup will carry.
        run.color = QColor(foreground.color().rgb());
    }
    return run;
}

// The UTF-16 units of text that can give `available` bytes of the field: a character of the
// field takes at least one byte and comes from at most two units.
qsizetype UnitsFor(int available) {
    return 2 * static_cast<qsizetype>(std::max(available, 0)) + 2;
}

// Plain text in the typing format. Of very long text only the start that could fit is
// converted.
std::vector<TextRun> PlainRuns(QStringView text, int available) {
    const qsizetype units = UnitsFor(available);
    std::vector<TextRun> runs;
    AppendRun(runs, {ToFieldText(QStringView(text).left(units)), RunColor::Insertion, QColor()});
    return runs;
}

}  // namespace

QString ToFieldText(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        const qsizetype length = CharacterUnits(text, i);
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

QString ReceivedToFieldText(QStringView received) {
    QString text;
    for (const QChar c : received) {
        if (c == u'\r' || c == u'\n') {
            text += u'\n';
        } else if (c == u'\b') {
            text += c;
        } else if (c.unicode() >= 0x20 || c == u'\t') {
            text += ToFieldText(QStringView(&c, 1));
        }
    }
    return text;
}

std::vector<TextRun> RunsFromHtml(const QString& html) {
    InertDocument document;
    document.setHtml(html);
    std::vector<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            // The break before a block carries the block's character format.
            AppendRun(runs, RunOfFormat(QStringLiteral("\n"), block.charFormat()));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!fragment.isValid() || format.isImageFormat()) {
                continue;
            }
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);
            AppendRun(runs, RunOfFormat(ToFieldText(text), format));
        }
    }
    return runs;
}

std::vector<TextRun> RunsFromMimeData(const QMimeData& data, int available) {
    if (data.hasHtml()) {
        const QString html = data.html();
        if (CanReadHtmlAtOnce(html)) {
            std::vector<TextRun> runs = RunsFromHtml(html);
            if (!runs.empty()) {
                return runs;
            }
        } else if (!data.hasText()) {
            return PlainRuns(
                TextOfHtml(QStringView(html).left(kMostHtmlStripped), UnitsFor(available)),
                available);
        }
    }
    if (data.hasText()) {
        return PlainRuns(data.text(), available);
    }
    return {};
}

QTextCharFormat FormatOfRun(const TextRun& run, QTextCharFormat insertion) {
    if (run.kind == RunColor::Automatic) {
        insertion.clearForeground();
    } else if (run.kind == RunColor::Explicit) {
        insertion.setForeground(run.color);
    }
    return insertion;
}

bool CanReadHtmlAtOnce(QStringView html) {
    if (html.size() > kMostHtmlRead) {
        return false;
    }
    int depth = 0;
    for (qsizetype i = html.indexOf(u'<'); i >= 0; i = html.indexOf(u'<', i + 1)) {
        if (html.mid(i, 4) == u"<!--") {
            i = html.indexOf(u"-->", i);
            if (i < 0) {
                break;
            }
            continue;
        }
        const qsizetype close = html.indexOf(u'>', i);
        if (close < 0) {
            break;
        }
        const Tag tag = TagAt(html, i, close);
        if (tag.closing) {
            depth = std::max(depth - 1, 0);
        } else if (!tag.name.isEmpty() && !tag.selfClosing && !IsVoidElement(tag.name)) {
            if (++depth > kDeepestHtmlRead) {
                return false;
            }
        }
        i = close;
    }
    return true;
}

QString TextOfHtml(QStringView html, qsizetype most) {
    QString text;
    bool blank = false;
    const auto lineBreak = [&] {
        if (!text.isEmpty() && !text.endsWith(u'\n')) {
            text += u'\n';
        }
        blank = false;
    };
    for (qsizetype i = 0; i < html.size() && text.size() < most;) {
        const QChar c = html[i];
        if (c == u'<') {
            if (html.mid(i, 4) == u"<!--") {
                const qsizetype end = html.indexOf(u"-->", i);
                i = end < 0 ? html.size() : end + 3;
                continue;
            }
            const qsizetype close = html.indexOf(u'>', i);
            if (close < 0) {
                break;
            }
            const Tag tag = TagAt(html, i, close);
            i = close + 1;
            if (!tag.closing && IsHiddenElement(tag.name)) {
                const QString end = QStringLiteral("</") + tag.name.toString();
                const qsizetype at = html.indexOf(end, i, Qt::CaseInsensitive);
                i = at < 0 ? html.size() : at;
            } else if (tag.name.compare(u"br", Qt::CaseInsensitive) == 0) {
                text += u'\n';
                blank = false;
            } else if (!text.isEmpty() && !text.endsWith(u'\n') && IsBlockElement(tag.name)) {
                lineBreak();
            }
            continue;
        }
        if (c.isSpace()) {
            blank = !text.isEmpty() && !text.endsWith(u'\n');
            ++i;
            continue;
        }
        if (blank) {
            text += u' ';
            blank = false;
        }
        if (c == u'&') {
            const qsizetype end = html.indexOf(u';', i);
            if (end > i && end - i <= 10) {
                if (const std::optional<QString> decoded =
                        CharacterReference(html.mid(i + 1, end - i - 1))) {
                    text += *decoded;
                    i = end + 1;
                    continue;
                }
            }
        }
        text += c;
        ++i;
    }
    while (text.endsWith(u'\n')) {
        text.chop(1);
    }
    return text;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/session/randomtext.h"

namespace session {

// Builds random text, text lengths and HTML fragments by drawing from the caller's generator, so
// each call also moves on the random sequence that later calls see. RandomCharacters rolls a
// percentage per step and appends one piece of the kind it falls on. A piece can be two UTF-16
// units, as with CR LF, an emoji or a tag character, so the result can be longer than the
// requested length. RandomHtml takes its visible text from RandomCharacters and escapes it before
// putting it between tags.
QString RandomCharacters(std::mt19937_64& random, int length) {
    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    const auto uniform = [&](int n) { return static_cast<int>(random() % std::uint64_t(n)); };
    QString text;
    for (int i = 0; i < length; ++i) {
        const int kind = uniform(100);
        if (kind < 45) {
            // 0x20 plus at most 0x5E ends at 0x7E, so DEL is left to the control character branch.
            text += QChar(char16_t(0x20 + uniform(0x5F)));
        } else if (kind < 75) {
            // The highest draw, 11171, gives 0xD7A3, the last precomposed Hangul syllable.
            text += QChar(char16_t(0xAC00 + uniform(11172)));
        } else if (kind < 80) {
            static const char16_t* breaks[] = {u"\r\n", u"\r", u"\n", u"\u2028", u"\u2029"};
            text += QString::fromUtf16(breaks[uniform(5)]);
        } else if (kind < 82) {
            text += u'\t';
        } else if (kind < 85) {
            text += QChar(char16_t(0x00A0));
        } else if (kind < 88) {
            text += QStringLiteral("é");
        } else if (kind < 91) {
            text += QStringLiteral("\U0001F600");
        } else if (kind < 93) {
            text += QChar(char16_t(uniform(2) ? 0x01 : 0x7F));
        } else if (kind < 94) {
            text += QStringLiteral("\U000E0041");
        } else if (kind < 96) {
            text += QChar(char16_t(0x3131 + uniform(0x5E)));
        } else if (kind < 98) {
            text += QStringLiteral("漢字");
        } else {
            text += QChar(char16_t(0x1100 + uniform(0x13)));
        }
    }
    return text;
}

int RandomLength(std::mt19937_64& random) {
    // Six in ten lengths are 1 to 10, three in ten are 10 to 59, and one in ten is 200 to 399.
    const int kind = static_cast<int>(random() % 10);
    if (kind < 6) {
        return 1 + static_cast<int>(random() % 10);
    }
    if (kind < 9) {
        return 10 + static_cast<int>(random() % 50);
    }
    return 200 + static_cast<int>(random() % 200);
}

QString RandomHtml(std::mt19937_64& random) {
    const auto uniform = [&](int n) { return static_cast<int>(random() % std::uint64_t(n)); };
    const auto text = [&] {
        // Escaping keeps a drawn < or & from becoming markup. CR and LF turn into spaces, but
        // U+2028 and U+2029 pass through.
        return RandomCharacters(random, 1 + uniform(12))
            .toHtmlEscaped()
            .replace(u'\r', u' ')
            .replace(u'\n', u' ');
    };
    const auto color = [&] {
        // Each channel is padded to two hex digits: 255, 10, 0 gives #ff0a00.
        return QStringLiteral("#%1%2%3")
            .arg(uniform(256), 2, 16, QLatin1Char('0'))
            .arg(uniform(256), 2, 16, QLatin1Char('0'))
            .arg(uniform(256), 2, 16, QLatin1Char('0'));
    };
    QString html;
    const int parts = 1 + uniform(6);
    for (int i = 0; i < parts; ++i) {
        switch (uniform(12)) {
            case 0:
                html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color(), text());
                break;
            case 1:
                html += QStringLiteral("<font color=\"%1\">%2</font>").arg(color(), text());
                break;
            case 2:
                html += QStringLiteral("<b>%1</b>").arg(text());
                break;
            case 3:
                html += QStringLiteral("<img src=\"picture.png\" width=\"20\" height=\"20\">");
                break;
            case 4:
                html += QStringLiteral("<a href=\"http://example.invalid/\">%1</a>").arg(text());
                break;
            case 5:
                html += QStringLiteral("<table><tr><td>%1</td><td>%2</td></tr></table>")
                            .arg(text(), text());
                break;
            case 6:
                html += QStringLiteral("<p>%1</p>").arg(text());
                break;
            case 7:
                html += QStringLiteral("<br>");
                break;
            case 8:
                html += QStringLiteral("&nbsp;&eacute;&#x1F600;");
                break;
            case 9:
                // One unbroken run of 200 to 399 letters, with no space to wrap at.
                html += QString(200 + uniform(200), u'w');
                break;
            case 10:
                html += QStringLiteral(
                            "<span style=\"color:rgba(0,0,255,0.3); font-size:30pt\">"
                            "%1</span>")
                            .arg(text());
                break;
            default:
                html += text();
                break;
        }
    }
    // Half of the results are a bare fragment, the other half a whole document.
    if (uniform(2)) {
        html = QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>");
    }
    return html;
}

}  // namespace session

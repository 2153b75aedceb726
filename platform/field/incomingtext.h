// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what every incoming character becomes in the field, and the colour of pasted and dropped
// text: RunsFromMimeData the kind of each run, FormatOfRun its format. Reading the data once is
// left to mimesnapshot; the insertion, its limit and its undo step to the field (richedit).

#include <QColor>
#include <QMimeData>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>

#include <climits>
#include <limits>
#include <vector>

// Text on its way into the field, from any source: keys, the clipboard, a drop, the input
// method. The field holds only characters of code page 949, because what it shows is what the
// copied markup carries. At entry:
// - every line break (CR LF, CR, LF, U+2028, U+2029) becomes "\n", which the field stores as a
//   paragraph break;
// - a no-break space becomes a blank, which looks the same;
// - a tab stays;
// - any other control character, and every character the code page cannot hold, becomes "?",
//   as text put into an ANSI window does; it is neither dropped nor hidden.
namespace field {

QString ToFieldText(QStringView text);

// The field text of typed characters that OnKeyPress let through, character by character: a
// carriage return or a line feed is a line break, a tab and printable characters are taken as
// ToFieldText takes them, a backspace stays "\b" for the caller to act on, and other control
// characters are dropped.
QString ReceivedToFieldText(QStringView received);

// How a run of incoming text is coloured.
enum class RunColor {
    Insertion,  // the format that typed text would take there
    Automatic,  // the insertion format without a colour of its own (the desktop's text colour)
    Explicit,   // the insertion format with `color`
};

struct TextRun {
    QString text;  // in field text: line breaks as "\n"
    RunColor kind = RunColor::Insertion;
    QColor color;
};

// The text and text colours of pasted or dropped data, the one place where their colours are
// decided:
// - Rich text (text/html that can be read at once, see below) keeps the colour it gives each
//   character and line break; rich text without a colour of its own keeps the automatic colour.
//   This is the one way text in the automatic colour reaches the field: the colour commands never
//   apply it. HTML is reduced to its text (images, tables, links and fonts leave only their text)
//   and its text colours; nothing that it names is loaded.
// - Everything else is plain text and takes the format typing at the insertion point would
//   take, a colour just set for the next typed text included, so that it looks and copies as
//   typed text does: data that offers text/plain and no text/html, data whose HTML holds no
//   text, and HTML too large or too deeply nested to read at once. Such HTML gives the data's
//   text/plain when it offers one, else the HTML's own text with its markup stripped.
// At most `available` bytes are read.
std::vector<TextRun> RunsFromMimeData(const QMimeData& data, int available = INT_MAX);
std::vector<TextRun> RunsFromHtml(const QString& html);

// Whether Qt's HTML reader can read the HTML at once (well within 100 ms), by its size and the
// depth to which its elements nest, found in one pass.
bool CanReadHtmlAtOnce(QStringView html);
// The text of HTML with its markup stripped in one pass, as a reader shows it: tags and
// comments gone, the content of style, script and title elements left out, runs of white space
// one blank, a line break for <br> and between paragraphs, list items, rows and similar blocks,
// and the common character references decoded. The scan stops once the text holds `most`
// UTF-16 units.
QString TextOfHtml(QStringView html, qsizetype most = std::numeric_limits<qsizetype>::max());

// The format a run takes, given the format typed text would take where it goes in.
QTextCharFormat FormatOfRun(const TextRun& run, QTextCharFormat insertion);

// Bytes the runs take in the field: a line break counts the two of its CR LF.
int RunBytes(const std::vector<TextRun>& runs);

// Cuts the runs at a character boundary so that they take at most `available` bytes: the first
// character that does not fit ends them; empty runs are removed.
void CutToFit(std::vector<TextRun>& runs, int available);

}  // namespace field

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMimeData>
#include <QString>
#include <QStringView>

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

// The text and text colours of pasted or dropped data. HTML is reduced to its text (images,
// tables, links and fonts leave only their text) and its text colours; nothing that it names is
// loaded. Plain text has the automatic colour.
std::vector<TextRun> RunsFromMimeData(const QMimeData& data);
std::vector<TextRun> RunsFromHtml(const QString& html);

// Bytes the runs take in the field: a line break counts the two of its CR LF.
int RunBytes(const std::vector<TextRun>& runs);

// Cuts the runs at a character boundary so that they take at most `available` bytes: the first
// character that does not fit ends them; empty runs are removed.
void CutToFit(std::vector<TextRun>& runs, int available);

}  // namespace field

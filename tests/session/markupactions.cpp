// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/session/randomtext.h"
#include "tests/session/session.h"
#include "tests/session/sessionhelpers.h"
#include "tests/support/formcontrols.h"
#include "ui/Unit1.h"

using session::Hex;
using session::Printable;

namespace {

// The percentage a channel's text shows: the nearest whole number to channel * 100 / 255.
int PercentOf(int channel) {
    // Several channels share a percentage, since 256 values map onto 101: 127 gives 49.8 and 128
    // gives 50.2, so both show 50.
    return static_cast<int>(std::lround(channel * 100.0 / 255.0));
}

// The channel value that the markup paste gives a percentage: of the values that show it, the
// nearest to percent * 2.55, the higher one on a tie.
int FixedChannelOf(int percent) {
    // -1 means no match yet. A percentage made by PercentOf has at least the channel it came from,
    // so FixedColorOf never gets -1 back.
    int best = -1;
    for (int channel = 0; channel < 256; ++channel) {
        // Both sides are scaled by 100 to stay in whole numbers. Channels rise, so <= lets the
        // later one win a tie: for 50 percent the target is 12750, 127 and 128 are each 50 away,
        // and 128 is kept.
        if (PercentOf(channel) == percent &&
            (best < 0 ||
             std::abs(channel * 100 - percent * 255) <= std::abs(best * 100 - percent * 255))) {
            best = channel;
        }
    }
    return best;
}

// Applying this twice changes nothing more, because a fixed channel shows the same percentage as
// the one it replaced. Gradient relies on that to recognise colours that are already fixed.
TColor FixedColorOf(TColor color) {
    return RGB(static_cast<std::uint8_t>(FixedChannelOf(PercentOf(RedOf(color)))),
               static_cast<std::uint8_t>(FixedChannelOf(PercentOf(GreenOf(color)))),
               static_cast<std::uint8_t>(FixedChannelOf(PercentOf(BlueOf(color)))));
}

// Two colours match when each channel shows the same percentage, so red 127 and red 128 count as
// equal.
bool SameColourPart(TColor a, TColor b) {
    return FixedColorOf(a) == FixedColorOf(b);
}

}  // namespace

void Session::Gradient() {
    const bool ok = Chance(70);
    // 0 leaves the dialog's own step setting alone; otherwise 2 to 13 steps are asked for.
    const int steps = Chance(50) ? 2 + Uniform(12) : 0;
    Count(ok ? "gradient, OK" : "gradient, Cancel");
    Note(QStringLiteral("gradient by the menu, %1 steps, %2")
             .arg(steps == 0 ? QStringLiteral("smoothest") : QString::number(steps))
             .arg(ok ? "OK" : "Cancel"));
    const model::FieldModel before = fieldModel_;
    // The script is filled here because ArmDialog sets only a colour answer. The timer must run
    // before the menu click: the modal dialog holds up that click until the timer's handler closes
    // it.
    dialog_ = DialogScript{};
    dialog_.expected = true;
    dialog_.gradientOk = ok;
    dialog_.gradientSteps = steps;
    dialogTimer_.start();
    ContextMenu(4);
    dialogTimer_.stop();
    if (before.cells.empty()) {
        if (dialog_.gradientShown) {
            Fail(QStringLiteral("the gradient opened over an empty field"));
        }
        if (Controls(form_).N5()->isEnabled()) {
            Fail(QStringLiteral("the menu offered the gradient over an empty field"));
        }
        return;
    }
    if (!dialog_.gradientShown) {
        Fail(QStringLiteral("the gradient command opened no dialog"));
        return;
    }
    if (!WaitForWindowAndFocus()) {
        Fail(QStringLiteral("the window and its focus did not come back after the gradient"));
    }
    if (!ok) {
        return;  // the checks after the action compare the field with the unchanged model
    }
    // The colours are the gradient's: the model takes them from the field, after checking that
    // only the cells of the selection (the whole line without one) changed, in as many colours
    // as the steps allow, from the start colour to the end colour.
    ResyncEverything();
    const int from = before.HasSelection() ? before.SelStart() : 0;
    const int to = before.HasSelection() ? before.SelEnd() : before.Size();
    // Differing texts must end the check here, since the loop below reads both models at the same
    // index.
    if (fieldModel_.LinesText() != before.LinesText() || fieldModel_.anchor != before.anchor ||
        fieldModel_.position != before.position) {
        Fail(QStringLiteral("the gradient changed the text or the selection"));
        return;
    }
    std::set<TColor> colours;
    std::vector<TColor> visible;
    for (int i = 0; i < before.Size(); ++i) {
        const model::Cell& was = before.cells[std::size_t(i)];
        const model::Cell& is = fieldModel_.cells[std::size_t(i)];
        // Line breaks are left out of both the colour count and the outside check, whatever colour
        // they carry.
        if (was.IsLineBreak()) {
            continue;
        }
        if (i < from || i >= to) {
            if (was.color != is.color) {
                Fail(
                    QStringLiteral("the gradient recoloured cell %1 outside the selection").arg(i));
                return;
            }
            continue;
        }
        colours.insert(is.color);
        visible.push_back(is.color);
    }
    if (visible.empty()) {
        return;
    }
    // Fewer colours than steps are accepted, as when 3 cells get a gradient of 10 steps; only more
    // is a failure.
    if (static_cast<int>(colours.size()) > std::max(dialog_.stepsTaken, 1)) {
        Fail(QStringLiteral("the gradient of %1 steps gave %2 colours")
                 .arg(dialog_.stepsTaken)
                 .arg(colours.size()));
    }
    // The ends are compared by percentage because the dialog's colours need not be fixed values. A
    // single visible cell is held to the start colour only.
    if (!SameColourPart(visible.front(), dialog_.gradientStart) ||
        (visible.size() > 1 && !SameColourPart(visible.back(), dialog_.gradientEnd))) {
        Fail(QStringLiteral("the gradient runs from %1 to %2, not from %3 to %4")
                 .arg(Hex(visible.front()), Hex(visible.back()), Hex(dialog_.gradientStart),
                      Hex(dialog_.gradientEnd)));
    }
    for (const TColor colour : colours) {
        if (FixedColorOf(colour) != colour) {
            Fail(
                QStringLiteral("the gradient's colour %1 is not the fixed value of its colour part")
                    .arg(Hex(colour)));
        }
    }
}

void Session::PasteMarkup() {
    // Runs of random text and colour written as markup; the texts hold no ";", so that the
    // markup has one reading. Sometimes something that is not markup.
    struct Run {
        QString text;
        TColor color;
    };
    std::vector<Run> runs(static_cast<std::size_t>(1 + Uniform(4)));
    QString markup;
    for (Run& run : runs) {
        // Removing the semicolons can leave nothing of a short text, hence the fallback below.
        run.text = session::RandomCharacters(random_, 1 + Uniform(12)).remove(u';');
        if (run.text.isEmpty()) {
            run.text = QStringLiteral("x");
        }
        run.color =
            RGB(static_cast<std::uint8_t>(Uniform(256)), static_cast<std::uint8_t>(Uniform(256)),
                static_cast<std::uint8_t>(Uniform(256)));
        markup +=
            QStringLiteral("[charname:") + run.text + u';' +
            QString::fromStdString(model::ChannelTextOf(RedOf(run.color), decimalSeparator_)) +
            u' ' +
            QString::fromStdString(model::ChannelTextOf(GreenOf(run.color), decimalSeparator_)) +
            u' ' +
            QString::fromStdString(model::ChannelTextOf(BlueOf(run.color), decimalSeparator_)) +
            u']';
    }
    const bool isMarkup = Chance(80);
    if (!isMarkup) {
        // One character after the last bracket must make the whole text count as not markup, so
        // nothing of it may be pasted and the model stays as it is.
        markup += Chance(50) ? QStringLiteral(" ") : QStringLiteral("x");
    }
    Count(isMarkup ? "paste markup" : "paste markup, not markup");
    Note(QStringLiteral("paste markup %1").arg(Printable(markup.left(80))));
    QGuiApplication::clipboard()->setText(markup);
    // Armed for real markup too, so that an unexpected message box is closed and reported instead
    // of holding up the session.
    ArmDialog(std::nullopt);
    ContextMenu(5);
    dialogTimer_.stop();
    if (!isMarkup) {
        if (!dialog_.messageShown) {
            Fail(QStringLiteral("pasting what is not markup showed no message"));
        }
        if (!WaitForWindowAndFocus()) {
            Fail(QStringLiteral("the window and its focus did not come back after the message"));
        }
        return;
    }
    if (dialog_.messageShown) {
        Fail(QStringLiteral("markup was taken for something else"));
    }
    std::vector<model::Piece> pieces;
    for (const Run& run : runs) {
        // The expected colour is the fixed one, not the random one: red 127 in a run must arrive
        // as 128.
        const std::vector<model::Piece> piecesOfRun =
            model::FieldPieces(run.text, model::Tint::Explicit, FixedColorOf(run.color));
        pieces.insert(pieces.end(), piecesOfRun.begin(), piecesOfRun.end());
    }
    // All runs enter the model in one insertion, as a single paste does.
    fieldModel_.Insert(pieces);
}

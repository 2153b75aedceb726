// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/session/session.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>

#include "platform/application/application.h"
#include "platform/colordialog/colordialogwindow.h"
#include "tests/session/cp949.h"
#include "tests/session/sessionhelpers.h"
#include "tests/support/formcontrols.h"
#include "ui/Unit1.h"
#include "ui/gradientdialog.h"

using session::FormatColor;
using session::Hex;
using session::KeyName;
using session::Printable;
using session::ToQColor;
using session::ToTColor;

namespace {

constexpr int kRecentActions = 25;

// RandomAnswer draws an index below 16 into this table, so its length and that number must change
// together.
const TColor kStandardColors[] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                  clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                  clBlue,  clFuchsia, clAqua,   clWhite};

// The handler that was installed before the filter; it is set only between
// QuietOffscreenNotices(true) and the matching call with false.
QtMessageHandler g_testLogHandler = nullptr;

void SkipOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    if (g_testLogHandler) {
        g_testLogHandler(type, context, text);
    }
}

}  // namespace

// Calls must come in pairs, true and then false. A second true in a row would store the filter as
// its own target, and the next message it passes on would recurse without end.
void QuietOffscreenNotices(bool quiet) {
    if (quiet) {
        g_testLogHandler = qInstallMessageHandler(SkipOffscreenNotices);
    } else {
        qInstallMessageHandler(g_testLogHandler);
        g_testLogHandler = nullptr;
    }
}

// The form comes first, since the field and the box are borrowed from it. The constructor then
// runs the first full check, so a failure while opening is reported as action 0.
Session::Session(std::uint64_t seed) : seed_(seed), random_(seed) {
    RecordShownExceptions();
    Application->CreateForm(Form1);
    form_ = Form1;
    field_ = Controls(form_).RichEdit();
    box_ = Controls(form_).ColorBox();
    // The box reads the session's own clock, so type-ahead pauses depend on the seed and not on
    // how fast the test runs.
    box_->SetTickSource([this] { return now_; });

    const QString point = QLocale::system().decimalPoint();
    // A separator that is not a single ASCII character is not taken over, and the point stays.
    if (point.size() == 1 && point.front().unicode() < 0x80) {
        decimalSeparator_ = static_cast<char>(point.front().unicode());
    }

    // With interval 0 the timer fires on each turn of the event loop, including the one a modal
    // dialog runs, which is how a dialog gets answered while the click that opened it has not
    // returned.
    dialogTimer_.setInterval(0);
    QObject::connect(&dialogTimer_, &QTimer::timeout, [this] {
        // Until a dialog is up this is null, no cast below matches, and the timer goes on firing.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* window = qobject_cast<ColorDialogWindow*>(modal)) {
            dialogTimer_.stop();
            dialog_.colorDialogShown = true;
            dialog_.openedWith = window->CurrentColor();
            // A colour dialog that no action announced is cancelled, so it changes no colour.
            if (dialog_.expected && dialog_.answer) {
                window->SetCurrentColor(*dialog_.answer);
                window->accept();
            } else {
                window->reject();
            }
        } else if (auto* gradient = qobject_cast<TGradientDialog*>(modal)) {
            dialogTimer_.stop();
            dialog_.gradientShown = true;
            dialog_.gradientStart = gradient->StartColor();
            dialog_.gradientEnd = gradient->EndColor();
            if (dialog_.gradientSteps > 0) {
                Controls(gradient).StepsEdit()->setValue(dialog_.gradientSteps);
            }
            // Read after the value is set, so it holds the number of steps the dialog really took.
            dialog_.stepsTaken = gradient->Steps();
            if (dialog_.expected && dialog_.gradientOk) {
                gradient->accept();
            } else {
                gradient->reject();
            }
        } else if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            dialogTimer_.stop();
            dialog_.messageShown = true;
            message->accept();
        }
    });

    form_->show();
    // After this failure Run performs no action and returns the report at once.
    if (!QTest::qWaitForWindowActive(form_)) {
        Fail(QStringLiteral("the main form did not become active"));
        return;
    }
    CheckAll();
}

Session::~Session() {
    dialogTimer_.stop();
    delete Form1;
    Form1 = nullptr;
}

std::optional<QString> Session::Run(int actions) {
    for (index_ = 1; index_ <= actions && !failure_; ++index_) {
        Step();
    }
    return failure_;
}

// Gives 0 to n - 1, and 0 without drawing a number when n is 1 or less. The engine's sequence is
// fixed by the C++ standard and % adds nothing that varies by library, so a seed repeats its
// choices; an added or removed draw shifts all later ones.
int Session::Uniform(int n) {
    return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<std::uint64_t>(n));
}

int Session::Pick(std::initializer_list<int> weights) {
    return Pick(std::vector<int>(weights));
}

// Walks the weights, taking each from the roll until it falls inside one. With 35, 25, 40 and a
// roll of 62, 27 is left after the first and 2 after the second, so index 2 is chosen.
int Session::Pick(const std::vector<int>& weights) {
    int total = 0;
    for (const int w : weights) {
        total += w;
    }
    int roll = Uniform(total);
    int index = 0;
    for (const int w : weights) {
        if (roll < w) {
            return index;
        }
        roll -= w;
        ++index;
    }
    // Reached only when no weight is positive; the last index is returned, or -1 for an empty
    // list.
    return index - 1;
}

int Session::DeletingWeight() const {
    // Deleting grows with the text, so that the field keeps filling up to the limit and
    // emptying again.
    const int bytes = fieldModel_.Bytes();
    return bytes > 200 ? 16 : bytes > 100 ? 8 : 3;
}

// Follows DeletingWeight through its three levels: 3, 8 and 16 become 2, 5 and 9.
int Session::DeleteWeight() const {
    return DeletingWeight() / 2 + 1;
}

// Actions call this before they touch the window, so a failing action is itself the last one in
// the report.
void Session::Note(const QString& description) {
    recent_.push_back(QStringLiteral("#%1 %2").arg(index_).arg(description));
    if (recent_.size() > kRecentActions) {
        recent_.pop_front();
    }
}

// Only the first failure is kept; what follows from it would hide the cause. The report is built
// at once, while model and field still show the state that failed.
void Session::Fail(const QString& what) {
    if (failure_) {
        return;
    }
    QString report = QStringLiteral("seed %1, action %2 (%3): %4\nlast actions:\n")
                         .arg(seed_)
                         .arg(index_)
                         .arg(QString::fromUtf8(action_), what);
    for (const QString& action : recent_) {
        report += QStringLiteral("  ") + action + u'\n';
    }
    report +=
        QStringLiteral("model: %1 cells, selection %2..%3, %4\n")
            .arg(fieldModel_.Size())
            .arg(fieldModel_.anchor)
            .arg(fieldModel_.position)
            .arg(fieldModel_.pending ? QStringLiteral("colour set for the next typed text ") +
                                           Hex(*fieldModel_.pending)
                                     : QStringLiteral("no colour set for the next typed text"));
    // Up to three cells on either side of the selection are listed, cut off at the ends of the
    // text.
    const int from = std::max(0, fieldModel_.SelStart() - 3);
    const int to = std::min(fieldModel_.Size(), fieldModel_.SelEnd() + 3);
    for (int i = from; i < to; ++i) {
        report += QStringLiteral("  cell %1 %2 %3\n")
                      .arg(i)
                      .arg(Printable(fieldModel_.cells[std::size_t(i)].bytes),
                           Hex(fieldModel_.cells[std::size_t(i)].color));
    }
    report += QStringLiteral("field: selection %1..%2, its cursor's format %3\n")
                  .arg(field_->textCursor().anchor())
                  .arg(field_->textCursor().position())
                  .arg(Hex(FormatColor(field_->textCursor().charFormat())));
    // The failing action's number serves as the count, so the replay stops right at the failure.
    report +=
        QStringLiteral(
            "replay: CHATCOLOR_SESSION_SEED=%1 CHATCOLOR_SESSION_ACTIONS=%2 session_tests sessions")
            .arg(seed_)
            .arg(index_);
    failure_ = report;
}

void Session::Step() {
    // The type-ahead's clock: quick typing builds a prefix, a pause of half a second or more
    // starts a new one.
    now_ += Chance(60) ? Uniform(300) : 300 + Uniform(1500);
    ShownExceptions().clear();
    expectedExceptions_.clear();
    // The model's focus, not the window's, decides which actions are open; weights are worked out
    // anew because some depend on the text's length.
    const std::span<const Action> actions = ActionsAt(focus_);
    std::vector<int> weights;
    for (const Action& action : actions) {
        weights.push_back(action.weight.Of(*this));
    }
    const Action& action = actions[static_cast<std::size_t>(Pick(weights))];
    action_ = action.name;
    (this->*action.run)();
    // Posted events have to be delivered before the check, or it would compare a window that is
    // still catching up.
    QCoreApplication::processEvents();
    CheckAll();
}

// An open popup takes the keys ahead of the focus widget, as Qt itself routes them.
QWidget* Session::KeyTarget() const {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    return QApplication::focusWidget() ? QApplication::focusWidget() : form_;
}

void Session::Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, KeyTarget(), key, text, modifiers);
}

// The click goes to the window at mapped coordinates, not straight to the widget, so Qt's own hit
// testing and focus handling take part.
void Session::ClickAt(QWidget* widget, QPoint point, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers) {
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), button, modifiers, widget->mapTo(top, point));
}

// An empty commit only changes the preedit; a commit with a preedit ends one composition and
// starts the next in a single event.
void Session::Commit(const QString& commit, const QString& preedit) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QObject* target = QGuiApplication::focusObject();
    QCoreApplication::sendEvent(target ? target : KeyTarget(), &event);
}

// Measures with a cursor of its own, so the field's caret and selection stay put. The one-pixel
// margin rejects points on the very edge of the viewport.
std::optional<QPoint> Session::PointOf(int position) const {
    QTextCursor cursor(field_->document());
    cursor.setPosition(position);
    const QRect caret = field_->cursorRect(cursor);
    const QPoint point(caret.center().x(), caret.center().y());
    if (!field_->viewport()->rect().adjusted(1, 1, -1, -1).contains(point)) {
        return std::nullopt;
    }
    return point;
}

std::vector<int> Session::VisiblePositions() const {
    std::vector<int> positions;
    // A text of n cells has n + 1 caret places, so the end counts too. Cell numbers are used
    // directly as document positions.
    for (int p = 0; p <= fieldModel_.Size(); ++p) {
        if (PointOf(p)) {
            positions.push_back(p);
        }
    }
    return positions;
}

// Has to be called before the input that opens the dialog; callers stop the timer afterwards in
// case no dialog came.
void Session::ArmDialog(std::optional<QColor> answer) {
    dialog_ = DialogScript{};
    dialog_.expected = true;
    dialog_.answer = answer;
    dialogTimer_.start();
}

std::optional<QColor> Session::RandomAnswer() {
    if (Chance(30)) {
        return std::nullopt;
    }
    const int kind = Pick({35, 25, 40});
    if (kind == 0) {
        return ToQColor(kStandardColors[Uniform(16)]);
    }
    // The entries after the first 16 are drawn from here; while there are none, this case falls
    // through to a random colour.
    if (kind == 1 && boxModel_.entries.size() > 16) {
        return ToQColor(
            boxModel_
                .entries[16 + static_cast<std::size_t>(Uniform(int(boxModel_.entries.size()) - 16))]
                .color);
    }
    return QColor(Uniform(256), Uniform(256), Uniform(256));
}

bool Session::WaitForWindowAndFocus() {
    // While the list is open the box is expected to have the focus, since only Field is told
    // apart.
    QWidget* expected = focus_ == Focus::Field ? static_cast<QWidget*>(field_) : box_;
    return QTest::qWaitFor(
        [&] {
            return QApplication::activeWindow() == form_ && QApplication::focusWidget() == expected;
        },
        2000);
}

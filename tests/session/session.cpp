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
#include <stdexcept>

#include "platform/application/application.h"
#include "platform/colordialog/colordialogwindow.h"
#include "tests/session/cp949.h"
#include "tests/session/sessionhelpers.h"
#include "ui/Unit1.h"

using session::FormatColor;
using session::Hex;
using session::KeyName;
using session::Printable;
using session::ToQColor;
using session::ToTColor;

namespace {

constexpr int kRecentActions = 25;

const TColor kStandardColors[] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                  clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                  clBlue,  clFuchsia, clAqua,   clWhite};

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

void QuietOffscreenNotices(bool quiet) {
    if (quiet) {
        g_testLogHandler = qInstallMessageHandler(SkipOffscreenNotices);
    } else {
        qInstallMessageHandler(g_testLogHandler);
        g_testLogHandler = nullptr;
    }
}

QStringList& ShownExceptions() {
    static QStringList shown;
    return shown;
}

void RecordingClipboard::SetAsText(std::string_view text) {
    if (failing) {
        throw std::runtime_error("Cannot open clipboard");
    }
    writes.emplace_back(text);
}

Session::Session(std::uint64_t seed) : seed_(seed), random_(seed) {
    ShownExceptions().clear();
    TApplication::SetExceptionPresenter([](const QString& text) { ShownExceptions() << text; });
    Application->CreateForm(Form1);
    form_ = Form1;
    field_ = form_->RichEdit;
    box_ = form_->ColorBox;
    box_->SetTickSource([this] { return now_; });

    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.front().unicode() < 0x80) {
        decimalSeparator_ = static_cast<char>(point.front().unicode());
    }

    dialogTimer_.setInterval(0);
    QObject::connect(&dialogTimer_, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* window = qobject_cast<ColorDialogWindow*>(modal)) {
            dialogTimer_.stop();
            dialog_.colorDialogShown = true;
            dialog_.openedWith = window->currentColor();
            if (dialog_.expected && dialog_.answer) {
                window->setCurrentColor(*dialog_.answer);
                window->accept();
            } else {
                window->reject();
            }
        } else if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            dialogTimer_.stop();
            dialog_.messageShown = true;
            message->accept();
        }
    });

    form_->show();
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

int Session::Uniform(int n) {
    return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<std::uint64_t>(n));
}

int Session::Pick(std::initializer_list<int> weights) {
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
    return index - 1;
}

void Session::Note(const QString& description) {
    recent_.push_back(QStringLiteral("#%1 %2").arg(index_).arg(description));
    if (recent_.size() > kRecentActions) {
        recent_.pop_front();
    }
}

void Session::Fail(const QString& what) {
    if (failure_) {
        return;
    }
    QString report =
        QStringLiteral("seed %1, action %2: %3\nlast actions:\n").arg(seed_).arg(index_).arg(what);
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
    switch (focus_) {
        case Focus::Field:
            StepInField();
            break;
        case Focus::Box:
            StepInBox();
            break;
        case Focus::List:
            StepInList();
            break;
    }
    QCoreApplication::processEvents();
    CheckAll();
}

QWidget* Session::KeyTarget() const {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    return QApplication::focusWidget() ? QApplication::focusWidget() : form_;
}

void Session::Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, KeyTarget(), key, text, modifiers);
}

void Session::ClickAt(QWidget* widget, QPoint point, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers) {
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), button, modifiers, widget->mapTo(top, point));
}

void Session::Commit(const QString& commit, const QString& preedit) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QObject* target = QGuiApplication::focusObject();
    QCoreApplication::sendEvent(target ? target : KeyTarget(), &event);
}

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
    for (int p = 0; p <= fieldModel_.Size(); ++p) {
        if (PointOf(p)) {
            positions.push_back(p);
        }
    }
    return positions;
}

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
    if (kind == 1 && boxModel_.entries.size() > 16) {
        return ToQColor(
            boxModel_
                .entries[16 + static_cast<std::size_t>(Uniform(int(boxModel_.entries.size()) - 16))]
                .color);
    }
    return QColor(Uniform(256), Uniform(256), Uniform(256));
}

bool Session::WaitForWindowAndFocus() {
    QWidget* expected = focus_ == Focus::Field ? static_cast<QWidget*>(field_) : box_;
    return QTest::qWaitFor(
        [&] {
            return QApplication::activeWindow() == form_ && QApplication::focusWidget() == expected;
        },
        2000);
}

void Session::StepInField() {
    const int bytes = fieldModel_.Bytes();
    // Deleting grows with the text, so that the field keeps filling up to the limit and
    // emptying again.
    const int deleting = bytes > 200 ? 16 : bytes > 100 ? 8 : 3;
    switch (Pick({16, 9, 2, 4, 2, 3, 3, deleting, deleting / 2 + 1, 8, 4, 2, 1, 4, 1, 2, 3, 2, 1, 3,
                  1,  2, 1, 3, 2, 4, 1, 1})) {
        case 0: {
            const char c = static_cast<char>(0x20 + Uniform(0x5F));
            Count("type ASCII");
            Note(QStringLiteral("type '%1'").arg(QChar(c)));
            TypeCharacter(QString(QChar(c)));
            break;
        }
        case 1: {
            const char16_t syllable = static_cast<char16_t>(Chance(90) ? 0xAC00 + Uniform(11172)
                                                                       : 0x3131 + Uniform(0x5E));
            const QString text(QChar{syllable});
            Count("type Hangul");
            Note(QStringLiteral("type Hangul U+%1").arg(int(syllable), 4, 16));
            TypeCharacter(text);
            break;
        }
        case 2: {
            static const QString others[] = {
                QStringLiteral("é"),      QStringLiteral("\U0001F600"), QStringLiteral("\u00A0"),
                QStringLiteral("漢"),     QStringLiteral("ß"),          QStringLiteral("\u0301"),
                QStringLiteral("\u200B"), QStringLiteral("€"),          QStringLiteral("\uE000"),
                QStringLiteral("£"),
            };
            const QString& text = others[Uniform(std::size(others))];
            Count("type other character");
            Note(QStringLiteral("type %1").arg(Printable(text)));
            TypeCharacter(text);
            break;
        }
        case 3:
        case 4:
            InputMethod();
            break;
        case 5: {
            static const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {
                {Qt::Key_Return, Qt::NoModifier},  {Qt::Key_Return, Qt::ShiftModifier},
                {Qt::Key_Return, Qt::AltModifier}, {Qt::Key_Enter, Qt::KeypadModifier},
                {Qt::Key_M, Qt::ControlModifier},
            };
            const auto& [key, modifiers] = enters[Uniform(std::size(enters))];
            Count("Enter");
            Note(KeyName(key, modifiers));
            // Enter types character 13, which the key-press handler discards.
            Key(key, modifiers, QStringLiteral("\r"));
            break;
        }
        case 6: {
            const bool j = Chance(50);
            Count("line feed");
            Note(j ? QStringLiteral("Ctrl+J") : QStringLiteral("Ctrl+Enter"));
            Key(j ? Qt::Key_J : Qt::Key_Return, Qt::ControlModifier);
            fieldModel_.Insert({model::Piece{"\r\n"}});
            break;
        }
        case 7:
            Count("Backspace");
            Note(QStringLiteral("Backspace"));
            Key(Qt::Key_Backspace, {}, QStringLiteral("\b"));
            fieldModel_.Backspace();
            break;
        case 8:
            Count("Delete");
            Note(QStringLiteral("Delete"));
            Key(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
            fieldModel_.Delete();
            break;
        case 9: {
            const bool left = Chance(50);
            const bool shift = Chance(40);
            Count(shift ? "Shift+arrow" : "arrow");
            Note(QStringLiteral("%1%2").arg(shift ? "Shift+" : "", left ? "Left" : "Right"));
            Key(left ? Qt::Key_Left : Qt::Key_Right, shift ? Qt::ShiftModifier : Qt::NoModifier);
            int target = fieldModel_.position;
            if (!shift && fieldModel_.HasSelection()) {
                target = left ? fieldModel_.SelStart() : fieldModel_.SelEnd();
            } else {
                target = std::clamp(fieldModel_.position + (left ? -1 : 1), 0, fieldModel_.Size());
            }
            fieldModel_.Select(shift ? fieldModel_.anchor : target, target);
            break;
        }
        case 10: {
            const bool home = Chance(50);
            const bool shift = Chance(40);
            const bool ctrl = Chance(25);
            Qt::KeyboardModifiers modifiers;
            if (shift) {
                modifiers |= Qt::ShiftModifier;
            }
            if (ctrl) {
                modifiers |= Qt::ControlModifier;
            }
            Count("Home/End");
            Note(QStringLiteral("%1%2%3").arg(ctrl ? "Ctrl+" : "", shift ? "Shift+" : "",
                                              home ? "Home" : "End"));
            Key(home ? Qt::Key_Home : Qt::Key_End, modifiers);
            int target = 0;
            if (ctrl) {
                target = home ? 0 : fieldModel_.Size();
            } else {
                target = home ? fieldModel_.LineStart(fieldModel_.position)
                              : fieldModel_.LineEnd(fieldModel_.position);
            }
            fieldModel_.Select(shift ? fieldModel_.anchor : target, target);
            break;
        }
        case 11: {
            // Moves by line or by word depend on the layout and Qt's word boundaries: the
            // selection is taken from the field, the text must stay as it was.
            static const std::pair<Qt::Key, Qt::KeyboardModifiers> moves[] = {
                {Qt::Key_Up, Qt::NoModifier},
                {Qt::Key_Down, Qt::NoModifier},
                {Qt::Key_Up, Qt::ShiftModifier},
                {Qt::Key_Down, Qt::ShiftModifier},
                {Qt::Key_Left, Qt::ControlModifier},
                {Qt::Key_Right, Qt::ControlModifier},
                {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
            };
            const auto& [key, modifiers] = moves[Uniform(std::size(moves))];
            Count("line or word move");
            Note(KeyName(key, modifiers));
            Key(key, modifiers);
            ResyncSelection();
            break;
        }
        case 12:
            Count("select all");
            Note(QStringLiteral("Ctrl+A"));
            Key(Qt::Key_A, Qt::ControlModifier);
            fieldModel_.Select(0, fieldModel_.Size());
            break;
        case 13:
            ClickInField(false);
            break;
        case 14:
            ClickInField(true);
            break;
        case 15:
            DragInField();
            break;
        case 16:
            PastePlain();
            break;
        case 17:
            PasteHtml();
            break;
        case 18:
            Count("cut");
            Note(QStringLiteral("Ctrl+X"));
            Key(Qt::Key_X, Qt::ControlModifier);
            fieldModel_.RemoveSelection();
            break;
        case 19: {
            const bool back = Chance(30);
            Count("Tab to the colour box");
            Note(back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"));
            Key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier,
                QStringLiteral("\t"));
            focus_ = Focus::Box;
            break;
        }
        case 20:
            ClickBox();
            break;
        case 21:
            ColorButton();
            break;
        case 22:
            Background(Chance(40));
            break;
        case 23:
            Undo(false);
            break;
        case 24:
            Undo(true);
            break;
        case 25:
            Copy(Uniform(3), false);
            break;
        case 26:
            Copy(Uniform(3), Chance(30));
            break;
        default: {
            switch (Uniform(4)) {
                case 0:
                    Help();
                    break;
                case 1:
                    ContextMenu(-1);
                    break;
                default: {
                    // Shortcuts of no command: nothing happens.
                    const bool alt = Chance(50);
                    Count("Ctrl+Shift+C or Ctrl+Alt+C");
                    Note(alt ? QStringLiteral("Ctrl+Alt+C") : QStringLiteral("Ctrl+Shift+C"));
                    Key(Qt::Key_C,
                        Qt::ControlModifier | (alt ? Qt::AltModifier : Qt::ShiftModifier));
                    break;
                }
            }
            break;
        }
    }
}

void Session::StepInBox() {
    switch (Pick({10, 5, 3, 3, 2, 2, 2, 1, 1, 2, 1, 1, 1})) {
        case 0: {
            // Letters the labels begin with, others, digits and commas of the custom labels.
            static const char letters[] = "bmgonptsrlyfawBRGxhk0123456789,ueic";
            const char c = letters[Uniform(int(std::size(letters)) - 1)];
            Count("colour box: type-ahead");
            Note(QStringLiteral("in the box type '%1'").arg(QChar(c)));
            TypeCharacter(QString(QChar(c)));
            break;
        }
        case 1: {
            static const Qt::Key keys[] = {Qt::Key_Up,   Qt::Key_Down,   Qt::Key_Home,
                                           Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown,
                                           Qt::Key_Down, Qt::Key_Up};
            const Qt::Key key = keys[Uniform(std::size(keys))];
            Count("colour box: arrow");
            Note(QStringLiteral("in the box ") + KeyName(key));
            Key(key);
            BoxKey(key, {}, QString());
            break;
        }
        case 2:
            Count("colour box: Backspace");
            Note(QStringLiteral("in the box Backspace"));
            Key(Qt::Key_Backspace, {}, QStringLiteral("\b"));
            BoxKey(Qt::Key_Backspace, {}, QStringLiteral("\b"));
            break;
        case 3: {
            const bool back = Chance(30);
            Count("colour box: Tab");
            Note(back ? QStringLiteral("in the box Shift+Tab") : QStringLiteral("in the box Tab"));
            Key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier,
                QStringLiteral("\t"));
            BoxKey(Qt::Key_Tab, {}, QStringLiteral("\t"));
            break;
        }
        case 4: {
            const int how = Uniform(3);
            Count("colour box: open the list by key");
            if (how == 0) {
                Note(QStringLiteral("in the box F4"));
                Key(Qt::Key_F4);
                BoxKey(Qt::Key_F4, {}, QString());
            } else if (how == 1) {
                Note(QStringLiteral("in the box Alt+Down"));
                Key(Qt::Key_Down, Qt::AltModifier);
                BoxKey(Qt::Key_Down, Qt::AltModifier, QString());
            } else {
                Note(QStringLiteral("in the box Space"));
                Key(Qt::Key_Space, {}, QStringLiteral(" "));
                BoxKey(Qt::Key_Space, {}, QStringLiteral(" "));
            }
            break;
        }
        case 5: {
            static const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_Escape, "\x1b"},
                                                                   {Qt::Key_Return, "\r"},
                                                                   {Qt::Key_Delete, "\x7f"},
                                                                   {Qt::Key_Left, ""},
                                                                   {Qt::Key_Right, ""}};
            const auto& [key, text] = keys[Uniform(std::size(keys))];
            Count("colour box: other key");
            Note(QStringLiteral("in the box ") + KeyName(key));
            Key(key, {}, QString::fromLatin1(text));
            BoxKey(key, {}, QString::fromLatin1(text));
            break;
        }
        case 6: {
            const QString text = Chance(60) ? QString(QChar(char16_t(0xAC00 + Uniform(11172))))
                                            : QStringLiteral("é");
            Count("colour box: type other character");
            Note(QStringLiteral("in the box type %1").arg(Printable(text)));
            TypeCharacter(text);
            break;
        }
        case 7: {
            static const char* commits[] = {"r", "bl", "g", "한", "ye", "x", "1", "fu"};
            const QString commit = QString::fromUtf8(commits[Uniform(std::size(commits))]);
            Count("colour box: input method commit");
            Note(QStringLiteral("in the box input method commits %1").arg(Printable(commit)));
            Commit(commit);
            for (const char32_t c : model::CodePoints(commit)) {
                const model::ColorBoxModel::Outcome outcome =
                    boxModel_.Type(model::Cp949Of(c), now_);
                if (outcome.changed) {
                    ColorBoxChange();
                }
            }
            break;
        }
        case 8: {
            static const Qt::Key keys[] = {Qt::Key_C, Qt::Key_B, Qt::Key_V, Qt::Key_Z, Qt::Key_J};
            const Qt::Key key = keys[Uniform(std::size(keys))];
            Count("colour box: Ctrl key");
            Note(QStringLiteral("in the box ") + KeyName(key, Qt::ControlModifier));
            ArmDialog(std::nullopt);
            dialog_.expected = false;
            Key(key, Qt::ControlModifier);
            dialogTimer_.stop();
            if (dialog_.colorDialogShown) {
                Fail(QStringLiteral("a Ctrl key in the colour box opened the colour dialog"));
            }
            break;
        }
        case 9:
            ClickInField(false);
            break;
        case 10:
            ClickBox();
            break;
        case 11:
            ColorButton();
            break;
        default:
            Copy(1, false);
            break;
    }
}

void Session::StepInList() {
    switch (Pick({5, 5, 1, 1, 1, 1, 4, 1})) {
        case 0: {
            static const Qt::Key keys[] = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                           Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
            const Qt::Key key = keys[Uniform(std::size(keys))];
            Count("open list: arrow");
            Note(QStringLiteral("in the list ") + KeyName(key));
            Key(key);
            ListKey(key, QString());
            break;
        }
        case 1: {
            static const char letters[] = "bmgonptsrlyfawxh0123456789,";
            const char c = letters[Uniform(int(std::size(letters)) - 1)];
            Count("open list: type-ahead");
            Note(QStringLiteral("in the list type '%1'").arg(QChar(c)));
            TypeCharacter(QString(QChar(c)));
            break;
        }
        case 2:
            Count("open list: Backspace");
            Note(QStringLiteral("in the list Backspace"));
            Key(Qt::Key_Backspace, {}, QStringLiteral("\b"));
            ListKey(Qt::Key_Backspace, QStringLiteral("\b"));
            break;
        case 3:
            Count("open list: Enter");
            Note(QStringLiteral("in the list Enter"));
            Key(Qt::Key_Return, {}, QStringLiteral("\r"));
            ListKey(Qt::Key_Return, QStringLiteral("\r"));
            break;
        case 4:
            Count("open list: Escape");
            Note(QStringLiteral("in the list Escape"));
            Key(Qt::Key_Escape, {}, QStringLiteral("\x1b"));
            ListKey(Qt::Key_Escape, QStringLiteral("\x1b"));
            break;
        case 5:
            Count("open list: Tab");
            Note(QStringLiteral("in the list Tab"));
            Key(Qt::Key_Tab, {}, QStringLiteral("\t"));
            ListKey(Qt::Key_Tab, QStringLiteral("\t"));
            break;
        case 6:
            ClickListEntry();
            break;
        default:
            Count("open list: Space");
            Note(QStringLiteral("in the list Space"));
            Key(Qt::Key_Space, {}, QStringLiteral(" "));
            ListKey(Qt::Key_Space, QStringLiteral(" "));
            break;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/modalguard.h"
#include "tests/support/recordingclipboard.h"
#include "tests/support/shownexceptions.h"
#include "ui/Unit1.h"

// The program's main form, created and shown as at start-up.
TForm1* CreateMainForm();
void DestroyMainForm();

// Opens the field's context menu as the Menu key does and gives its enabled items.
QList<QAction*> EnabledItemsOfTheOpenedMenu();

class TGradientDialog;
// Opens the gradient dialog over the field's line, as RunDialog does.
bool RunGradientDialog(const std::function<void(TGradientDialog*)>& act);

// Presses the copy button; what it wrote to the clipboard last, or nothing.
std::string Copied(RecordingClipboard& clipboard);

// Gives the field's bytes [start, start + length) the colour, through its selection.
void ColourField(int start, int length, TColor color);
// Types the text into the field, selects the whole line and gives it the colour.
void TypeSelectedLine(const QString& text, TColor color);

// The number of tags in chat markup.
int TagCount(const std::string& markup);

// Types text into the focused widget as key presses; Hangul arrives as key events with text.
void TypeText(QWidget* widget, const QString& text);

// Runs `act` on the first modal window of type T as soon as it shows. A window of another type,
// or this one left open by `act`, fails the test (tests/support/modalguard.h).
template <class T>
void WhenModalShows(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            const AnsweringModal answering(window);
            act(window);
        }
    });
    timer->start();
}

// Opens a modal dialog of type T by `open`; `act` sees it once it is the active window. The
// dialog is closed afterwards when `act` left it open (a failed check returns early). True when
// it was shown and accepted; a dialog that never showed or never became active fails the test.
template <class T>
bool RunDialog(const std::function<void()>& open, const std::function<void(T*)>& act) {
    bool shown = false;
    bool accepted = false;
    WhenModalShows<T>([&shown, &accepted, act](T* dialog) {
        shown = true;
        // Keys reach the dialog, and its shortcuts work, once it is the active window.
        // (qWaitForWindowActive would not wait: a transient window counts as active while its
        // parent is.)
        if (QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; })) {
            act(dialog);
        } else {
            QTest::qFail(qPrintable(QStringLiteral("%1 did not become active")
                                        .arg(T::staticMetaObject.className())),
                         __FILE__, __LINE__);
        }
        if (dialog->isVisible()) {
            dialog->reject();
        }
        accepted = dialog->result() == QDialog::Accepted;
    });
    open();
    if (!shown) {
        QTest::qFail(
            qPrintable(QStringLiteral("%1 did not show").arg(T::staticMetaObject.className())),
            __FILE__, __LINE__);
    }
    return accepted;
}

// One answer to each modal window, in the order they open, each shown only once its turn comes;
// counts the windows answered. A window left open by a failed answer, or one more than there are
// answers, fails the test and is closed (tests/support/modalguard.h).
class ModalAnswerSequence {
  public:
    using Answer = std::function<void(QWidget*)>;
    explicit ModalAnswerSequence(std::vector<Answer> answers) : answers_(std::move(answers)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || window == last_ || next_ >= answers_.size()) {
                return;
            }
            last_ = window;
            const AnsweringModal answering(window);
            // As a user does, once the window has come up: an answer before that would leave
            // the window's activation still to come after it closed.
            QVERIFY(QTest::qWaitForWindowActive(window));
            answers_[next_++](window);
        });
        poll_.start(10);
    }
    std::size_t Answered() const { return next_; }

  private:
    std::vector<Answer> answers_;
    std::size_t next_ = 0;
    QPointer<QWidget> last_;
    QTimer poll_;
};

// Clicks the button, each modal window it opens taking the next answer; how many were answered.
std::size_t ClickAnswering(QAbstractButton* button,
                           std::vector<ModalAnswerSequence::Answer> answers);

// Answers the name question with `name`; `seen` gets the name it started from.
ModalAnswerSequence::Answer Named(const QString& name, QString* seen = nullptr);
ModalAnswerSequence::Answer Cancelled();
// Answers a message box with its button of that text; `text` gets the box's message.
ModalAnswerSequence::Answer Pressed(const QString& button, QString* text = nullptr);

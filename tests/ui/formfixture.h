// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/recordingclipboard.h"
#include "tests/support/shownexceptions.h"
#include "ui/Unit1.h"

// The program's main form, created and shown as at start-up.
TForm1* CreateMainForm();
void DestroyMainForm();

// Types text into the focused widget as key presses; Hangul arrives as key events with text.
void TypeText(QWidget* widget, const QString& text);

// Runs `act` on the first modal window of type T as soon as it shows.
template <class T>
void WhenModalShows(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
}

// Answers each modal window of type T that shows while it lives, at most once each; the answer
// closes it. Unlike WhenModalShows it stops with its scope, so that an answer a test did not need
// never reaches a later test's window.
template <class T>
class ModalAnswers {
  public:
    explicit ModalAnswers(std::function<void(T*)> answer) {
        QObject::connect(&poll_, &QTimer::timeout, [this, answer] {
            auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
            if (window && window != answered_) {
                answered_ = window;
                ++shown_;
                answer(window);
            }
        });
        poll_.start(10);
    }
    int Shown() const { return shown_; }

  private:
    QTimer poll_;
    QPointer<QObject> answered_;  // null again once it is gone, whatever comes at its address
    int shown_ = 0;
};

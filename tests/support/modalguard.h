// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which modal windows a widget test answers itself; the guard of modalguard.cpp, built
// into every Qt Test program, fails the running test on any other modal window that stays open,
// naming it, and closes it, so that an unexpected message box fails the test within seconds
// instead of waiting for a user until the test's time runs out.

#include <QPointer>
#include <QWidget>

// The property by which a window is known to be answered by the test.
inline constexpr char kAnsweredByTest[] = "chatcolorAnsweredByTest";

// While it lives, the test is answering the window: the guard leaves it alone. A window still
// open after its answer is the guard's again.
class AnsweringModal {
  public:
    explicit AnsweringModal(QWidget* window) : window_(window) {
        window->setProperty(kAnsweredByTest, true);
    }
    ~AnsweringModal() {
        if (window_) {
            window_->setProperty(kAnsweredByTest, false);
        }
    }
    AnsweringModal(const AnsweringModal&) = delete;
    AnsweringModal& operator=(const AnsweringModal&) = delete;

  private:
    QPointer<QWidget> window_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides where the keyboard goes back to after a modal window; opening and closing the window is
// left to the caller.

#include <QPointer>
#include <QWidget>

// Gives the keyboard back, when it goes out of scope, to the window and the control that had it
// when it was made: around a modal window, also on desktops that do not hand the activation back
// to a closed dialog's parent by themselves.
class FocusReturn {
  public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

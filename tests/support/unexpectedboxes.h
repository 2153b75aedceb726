// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what becomes of a message box that no answer of a test takes: a fault that brings one
// up would otherwise hold the test in the box's event loop until the test run's timeout.

#include <QString>

#include <chrono>
#include <functional>

// Watches the active modal window: a message box that stays up for `patience` is reported
// (its title and text) and then closed with its escape button (or its default or first one),
// so that the test goes on to its end. Replaces the watch set before.
void WatchForUnexpectedBoxes(std::chrono::milliseconds patience,
                             std::function<void(const QString& box)> report);

// The watch of the form tests: a failure of the running test that names the box, after a few
// seconds, far more than any answer of a test takes to come.
void FailOnUnexpectedBoxes();

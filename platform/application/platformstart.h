// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what becomes of a failure of Qt's platform while the application object is made: the
// line to say is the caller's (platform/display's), the start itself QApplication's.

#include <string>

namespace platform {

// While it watches, a fatal message from Qt (its platform plugin could not be loaded or could
// not open its display, which Qt answers by aborting) prints `failureLine` alone on the standard
// error and ends the program with exit code 1. What Qt says meanwhile is held back, so that a
// failed start says one line; once the start has succeeded it goes to Qt's own output, in order.
// One watch at a time.
class PlatformStartWatch {
  public:
    explicit PlatformStartWatch(std::string failureLine);
    ~PlatformStartWatch();
    PlatformStartWatch(const PlatformStartWatch&) = delete;
    PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;

    // The start has succeeded: Qt's own handling of its messages again, those held back first.
    void Started();
};

}  // namespace platform

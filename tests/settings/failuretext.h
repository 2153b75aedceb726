// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the settings tests report a failure of the settings file they did not expect: what failed,
// where and why, as a developer reads it; the words the user reads are ui/'s.

#include <string>
#include <system_error>

#include "settings/settingsfile.h"

inline std::string Described(const settings::SettingsError& failure) {
    return "action " + std::to_string(static_cast<int>(failure.action)) + " on \"" + failure.path +
           "\": " + std::generic_category().message(failure.error);
}

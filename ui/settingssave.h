// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the user is told when the settings are read at start and saved after a change;
// what is read and written is settings/'s.

#include <string>

#include "settings/settingsfile.h"
#include "settings/settingsstore.h"

// One sentence in Korean naming the file and the system's reason, UTF-8: what the user is told
// of a failure of the settings file.
std::string SettingsErrorText(const settings::SettingsError& failure);

// Reads the user's settings file into the store. The program starts whatever the file holds: a
// file that cannot be read, or is damaged, is reported on standard error and the lists hold what
// could be read (nothing of the user's at worst; the built-in presets are always there).
void LoadSettings(settings::SettingsStore& store);

// Saves the store's changes beside the window's thread, which goes on painting and answering
// while the save runs or waits for another copy's lock. A failure is shown in a message box
// naming the file and the reason (a refusal of a later version's file once), and the changes
// stay in memory for the next save; a damaged file kept aside before it was replaced is told in
// a message box too. True when saved.
bool SaveSettings(settings::SettingsStore& store);

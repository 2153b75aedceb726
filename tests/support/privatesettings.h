// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Points XDG_CONFIG_HOME at a new empty folder that lasts until the process ends, so that the
// forms a test makes never read or write the settings of whoever runs it. Gives the folder.
QString UsePrivateSettingsFolder();

// The settings file the program reads and writes under that folder.
QString PrivateSettingsFile();

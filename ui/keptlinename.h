// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the name of a line to keep is asked and checked: the name the question starts
// from, what is said of a name that cannot be stored, and the question before a kept line is
// replaced. The rules of names are settings/entries'; keeping the line is the main form's.

#include <QString>
#include <QWidget>

#include <optional>
#include <string>

#include "settings/settingsstore.h"

// The field's text as a name: its line breaks and other control characters as blanks, trimmed,
// at most settings::kMaxNameLength characters.
QString SuggestedKeptLineName(const QString& fieldText);

// Asks for a name, starting from `suggested`, until the user gives one that can be stored or
// cancels. A fault of the name is said in a message box, and the question comes again with the
// name as typed; a name already taken by a kept line is replaced only when the user says so,
// else the question comes again. The name trimmed, as it will be stored; nothing when cancelled.
std::optional<std::string> AskKeptLineName(const settings::SettingsStore& store,
                                           const QString& suggested, QWidget* parent);

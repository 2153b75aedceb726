// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the user names a preset or a kept line: the dialog that asks for the name and the
// words for a name the settings refuse. The rules of names are settings/entries'.

#include <QString>
#include <QWidget>

#include <optional>

#include "settings/entries.h"

// Asks for a name in a small modal dialog over `parent`, the proposed name filled in and
// selected; nothing when the user cancels. The name is given as typed: the settings trim it.
std::optional<QString> AskEntryName(QWidget* parent, const QString& title, const QString& label,
                                    const QString& proposed);

// One sentence in Korean saying why an entry cannot be kept.
QString EntryFaultText(settings::EntryFault fault);

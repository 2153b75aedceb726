// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the user names a preset or a kept line: the question that asks for the name, what
// is said of a name the settings refuse, and the question before an entry of that name is
// replaced. The rules of names are settings/entries'; storing the entry is the caller's.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "settings/entries.h"

struct NameQuestion {
    QString title;     // the question's caption
    QString proposed;  // the name it starts from
    // Whether an entry already has the (trimmed) name; it is replaced only when the user says so.
    std::function<bool(const std::string&)> taken;
    // The question before replacing; "%1" stands for the name.
    QString replaceQuestion;
};

// Asks for a name until the user gives one that can be stored or cancels. A fault of the name is
// said in a message box and the question comes again with the name as typed; so does "아니요" to
// replacing a taken name. The name trimmed, as it will be stored; nothing when cancelled.
std::optional<std::string> AskEntryName(QWidget* parent, const NameQuestion& question);

// One sentence in Korean saying why a name cannot be stored.
QString NameFaultText(settings::EntryFault fault);

// A text as a proposed name: its line breaks and other control characters as blanks, trimmed, at
// most settings::kMaxNameLength characters.
QString TextAsName(const QString& text);

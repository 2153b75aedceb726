// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the application's title and the text of an exception's message box; showing them is
// left to the application.

#include <QString>

// The application's title taken from the executable's path: the folder removed, cut at the first
// full stop, every letter after the first in lower case ("/usr/bin/ChatColor.bin" -> "Chatcolor").
QString ApplicationTitleFromPath(const QString& executablePath);

// The text of an exception's message box: a full stop is appended when the message's last byte
// sorts after the full stop ("Cannot open clipboard" -> "Cannot open clipboard.").
QString ExceptionMessageText(const QString& message);

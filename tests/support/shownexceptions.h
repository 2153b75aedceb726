// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The messages of exceptions that escaped event handlers, as the exception box would show them.
QStringList& ShownExceptions();

// Empties ShownExceptions and lets the application record there instead of showing a box.
void RecordShownExceptions();

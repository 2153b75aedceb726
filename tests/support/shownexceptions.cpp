// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/shownexceptions.h"

#include "platform/application/application.h"

// Gathers messages in one function static, which the installed presenter appends to and
// RecordShownExceptions empties before a test.
QStringList& ShownExceptions() {
    static QStringList shown;
    return shown;
}

void RecordShownExceptions() {
    ShownExceptions().clear();
    TApplication::SetExceptionPresenter([](const QString& text) { ShownExceptions() << text; });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/privatesettings.h"

#include <QTemporaryDir>

namespace {

// Keeps one temporary folder in a function static, made on first use, so that the variable and the
// file path name the same place.
QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

}  // namespace

QString UsePrivateSettingsFolder() {
    qputenv("XDG_CONFIG_HOME", Folder().path().toLocal8Bit());
    return Folder().path();
}

QString PrivateSettingsFile() {
    return Folder().path() + QStringLiteral("/chatcolor/settings.conf");
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

// The translator is installed only once its file has loaded; if either step fails it is deleted
// here, otherwise its parent, the application, deletes it.
QTranslator* InstallQtTranslation(const QLocale& locale) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

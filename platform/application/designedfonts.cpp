// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/designedfonts.h"

#include <qpa/qplatformfontdatabase.h>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

struct DesignedFont {
    QString family;
    QStringList substitutes;
};

QList<DesignedFont> DesignedFonts() {
    return {{QStringLiteral("굴림체"),
             {QStringLiteral("NanumGothicCoding"), QStringLiteral("Noto Sans Mono CJK KR"),
              QStringLiteral("NanumGothic")}},
            {QStringLiteral("굴림"),
             {QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR")}}};
}

// The family of that name in Qt's font database, looked up as the alias is registered with.
bool Installed(const QString& family) {
    return !QFontDatabase::styles(family).isEmpty();
}

}  // namespace

void RegisterDesignedFonts() {
    for (const DesignedFont& font : DesignedFonts()) {
        QFont::insertSubstitutions(font.family, font.substitutes);
        if (Installed(font.family)) {
            continue;
        }
        // With NanumGothic the one listed font installed, the first family passes over two names
        // and takes the third.
        for (const QString& substitute : font.substitutes) {
            if (Installed(substitute)) {
                QPlatformFontDatabase::registerAliasToFontFamily(substitute, font.family);
                break;
            }
        }
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/title.h"

// Stateless string helpers, each building its result from its argument alone.
QString ApplicationTitleFromPath(const QString& executablePath) {
    QString name = executablePath.section(QLatin1Char('/'), -1);
    const qsizetype stop = name.indexOf(QLatin1Char('.'));
    // A leading dot leaves nothing: "/opt/.tool" gives an empty title.
    if (stop >= 0) {
        name.truncate(stop);
    }
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name;
}

QString ExceptionMessageText(const QString& message) {
    const QByteArray bytes = message.toUtf8();
    // Unsigned, so a last byte of 0x80 or more also gains the stop; "!" (0x21) does not.
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) > '.') {
        return message + QLatin1Char('.');
    }
    return message;
}

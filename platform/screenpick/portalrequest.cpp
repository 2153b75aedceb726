// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpick/portalrequest.h"

#include <QDBusArgument>

#include <algorithm>
#include <cmath>

namespace screenpick {

// Builds the object path on which a portal request will answer and turns that answer's colour into
// a QColor. ColorOfResults checks the type of the "color" entry before unpacking it and passes its
// three fractions through ChannelOfFraction.
QString RequestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':'))) {
        sender.remove(0, 1);
    }
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPortalPath), sender, token);
}

int ChannelOfFraction(double fraction) {
    // NaN would pass through std::clamp unchanged, so it is caught first; infinities become 0 too.
    if (!std::isfinite(fraction)) {
        return 0;
    }
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128, while 1.2 is clamped to 255.
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

std::optional<QColor> ColorOfResults(const QVariantMap& results) {
    const QVariant color = results.value(QStringLiteral("color"));
    if (!color.canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    const auto argument = color.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)")) {
        return std::nullopt;
    }
    double red = 0;
    double green = 0;
    double blue = 0;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    return QColor(ChannelOfFraction(red), ChannelOfFraction(green), ChannelOfFraction(blue));
}

}  // namespace screenpick

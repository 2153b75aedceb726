// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <functional>

// The images of the program's tool bar, in the order of its image list.
inline const QStringList kToolBarImages = {
    QStringLiteral(":/images/colorgrid.svg"),
    QStringLiteral(":/images/copy.svg"),
    QStringLiteral(":/images/help.svg"),
    QStringLiteral(":/images/windowarrow.svg"),
};

// The colours of the colour grid image: a picture drawn on the pixel grid holds these alone,
// without a blended pixel between them.
inline bool IsColorGridColor(QRgb pixel) {
    if (qAlpha(pixel) == 0) {
        return true;
    }
    static const QRgb colors[] = {
        qRgb(0, 0, 0),       qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 0, 255),
        qRgb(192, 192, 192), qRgb(0, 192, 0), qRgb(0, 255, 255), qRgb(255, 0, 255),
    };
    for (QRgb color : colors) {
        if (pixel == color) {
            return true;
        }
    }
    return false;
}

inline int CountPixels(const QImage& image, const std::function<bool(QColor)>& test,
                       QRect area = {}) {
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    if (area.isNull()) {
        area = plain.rect();
    }
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += test(QColor::fromRgba(plain.pixel(x, y))) ? 1 : 0;
        }
    }
    return count;
}

inline bool IsOpaque(QColor c) {
    return c.alpha() == 255;
}
inline bool IsWhitish(QColor c) {
    return IsOpaque(c) && c.red() > 225 && c.green() > 225 && c.blue() > 225;
}
inline bool IsBluish(QColor c) {
    return IsOpaque(c) && c.blue() > c.red() + 80 && c.blue() > c.green() + 40;
}
inline bool IsGreenish(QColor c) {
    return IsOpaque(c) && c.green() > c.red() + 50 && c.green() > c.blue() + 50;
}
inline bool IsGreyish(QColor c) {
    return IsOpaque(c) && qAbs(c.red() - c.green()) < 12 && qAbs(c.green() - c.blue()) < 12 &&
           c.red() > 100 && c.red() < 235;
}

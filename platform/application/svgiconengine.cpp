// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/svgiconengine.h"

#include <QApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <utility>

// Renders an SVG file into pixmaps on request. Painting and pixmap requests both end in
// scaledPixmap, which looks in a cache first and draws only on a miss. The renderer behind it is
// created at first use and then kept.
SvgIconEngine::SvgIconEngine(QString path, QList<QSize> designSizes)
    : path_(std::move(path)), designSizes_(std::move(designSizes)) {}

// Defined here because unique_ptr needs the complete QSvgRenderer to delete it, and the header
// only declares that class.
SvgIconEngine::~SvgIconEngine() = default;

QSvgRenderer* SvgIconEngine::Renderer() {
    if (!renderer_) {
        renderer_ = std::make_unique<QSvgRenderer>(path_);
    }
    return renderer_.get();
}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                          QIcon::State state) {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A 16 by 16 rect at scale 2 is drawn as 32 by 32 pixels; the ratio set below makes it cover
    // 16 by 16 again.
    QPixmap drawing = scaledPixmap(rect.size() * scale, mode, state, scale);
    drawing.setDevicePixelRatio(scale);
    painter->drawPixmap(rect.topLeft(), drawing);
}

QSize SvgIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return size;
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

// `size` is in device pixels; QIcon has already multiplied it by the scale.
QPixmap SvgIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                    qreal) {
    // An empty size or unreadable file gives a null pixmap, which is not cached.
    if (size.isEmpty() || !Renderer()->isValid()) {
        return {};
    }
    // The scale is left out of the key because the size is already in device pixels.
    const QString cacheKey = QStringLiteral("%1x%2/%3/%4")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(int(mode))
                                 .arg(int(state));
    if (auto found = drawn_.constFind(cacheKey); found != drawn_.constEnd()) {
        return *found;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the drawing is
    // transparent.
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is moved into the pixmap.
        QPainter painter(&image);
        Renderer()->render(&painter, QRectF(QPointF(0, 0), size));
    }
    QPixmap drawing = QPixmap::fromImage(std::move(image));
    // Styles exist only under a QApplication; without one, every mode gets the normal drawing.
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QApplication::palette();
        const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, drawing, &option);
        if (!styled.isNull()) {
            drawing = styled;
        }
    }
    drawn_.insert(cacheKey, drawing);
    return drawing;
}

QString SvgIconEngine::key() const {
    return QStringLiteral("chatcolor-svg");
}

QIconEngine* SvgIconEngine::clone() const {
    // The clone reads the file again and starts with an empty cache.
    return new SvgIconEngine(path_, designSizes_);
}

bool SvgIconEngine::isNull() {
    return !Renderer()->isValid();
}

QList<QSize> SvgIconEngine::availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) {
    return designSizes_;
}

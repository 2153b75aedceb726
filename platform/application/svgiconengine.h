// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how an SVG icon is drawn at each size and scale; which files are icons is left to the
// forms and resources/.

#include <QHash>
#include <QIconEngine>
#include <QList>
#include <QPixmap>
#include <QString>

#include <memory>

class QSvgRenderer;

// An icon drawn from an SVG file. The file is read at the first request and each pixmap is drawn
// at the size asked for in device pixels, so the icon stays sharp at any scale factor. Copies of
// a QIcon share one engine, and with it the drawings already made. `designSizes`, when given,
// are the sizes the icon offers, so that a window icon is drawn at those sizes only.
class SvgIconEngine final : public QIconEngine {
  public:
    explicit SvgIconEngine(QString path, QList<QSize> designSizes = {});
    ~SvgIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;

  private:
    QSvgRenderer* Renderer();

    QString path_;
    QList<QSize> designSizes_;
    std::unique_ptr<QSvgRenderer> renderer_;
    QHash<QString, QPixmap> drawn_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Draws a line in its colours on a background, wrapped into as many lines as its width needs;
// which colours is left to the gradient dialog, the width to the dialog's layout.

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QTextLayout;

// A line of text drawn in its colours on a background, in the field's font, every character of
// it: a line wider than the widget goes on below, broken between words where it can be and
// between characters where it cannot, never inside one.
class TGradientPreview : public QWidget {
    Q_OBJECT
  public:
    explicit TGradientPreview(QWidget* parent = nullptr);

    using Runs = std::vector<std::pair<QString, QColor>>;
    void SetRuns(Runs runs);
    const Runs& DrawnRuns() const { return runs_; }
    void SetBackground(const QColor& color);
    QColor Background() const { return background_; }

    // Where the character at the position of the runs' joined text is drawn, in the widget's
    // coordinates.
    QRectF CharacterRect(int position) const;

    // As wide as the line, up to 32 syllables, and as high as its lines at that width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QString Text() const;
    // Lays the text out in lines of the width, from the origin; gives the height of the lines.
    qreal LayOut(QTextLayout& layout, qreal width) const;
    qreal WidestLine() const;
    // Where the first line starts, given the height of the lines at the widget's width.
    QPointF Origin(qreal textHeight) const;

    Runs runs_;
    QColor background_{Qt::black};
};

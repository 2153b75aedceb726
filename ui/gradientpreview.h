// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Draws a line in its colours on a background; which colours is left to the gradient dialog.

#include <QColor>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

// A line of text drawn in its colours on a background, as the field shows it.
class TGradientPreview : public QWidget {
    Q_OBJECT
  public:
    explicit TGradientPreview(QWidget* parent = nullptr);

    using Runs = std::vector<std::pair<QString, QColor>>;
    void SetRuns(Runs runs);
    const Runs& DrawnRuns() const { return runs_; }
    void SetBackground(const QColor& color);
    QColor Background() const { return background_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Runs runs_;
    QColor background_{Qt::black};
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how one tool button looks and answers the mouse; the look of its bar comes to it as a
// value from the bar, never read back from the bar.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include "platform/toolbar/imagelist.h"

// What a button shows of the bar it stands on. The bar hands it to each of its buttons whenever
// it changes and before a button is first shown; a button on no bar keeps the plain look.
struct ButtonLook {
    bool flat = false;
    bool showHint = false;
    bool showCaption = false;
    QPointer<const TImageList> images;
};

// A button of a tool bar: it shows the image of its look's image list at ImageIndex and, when
// the look shows hints, its Hint as a tool tip. It never takes the keyboard focus, so a click
// leaves the focus where it was. Styled as a separator it is a thin vertical line that draws no
// image and cannot be clicked.
class TToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TToolButtonStyle Style READ Style WRITE SetStyle)

  public:
    // Numbered as in the form description; the other button styles are not used.
    enum TToolButtonStyle { tbsButton = 0, tbsSeparator = 3 };
    Q_ENUM(TToolButtonStyle)

    explicit TToolButton(QWidget* parent = nullptr);

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    // Shown only on a bar that shows captions.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle style);
    bool IsSeparator() const { return style_ == tbsSeparator; }

    // The bar's part.
    void SetLook(const ButtonLook& look);
    void SetOnRowBreak(bool onBreak);

  signals:
    void OnClick(QObject* Sender);

  protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowLook();
    void ShowImage();
    void RaiseClick();

    ButtonLook look_;
    int imageIndex_ = -1;
    QString hint_;
    QString caption_;
    TToolButtonStyle style_ = tbsButton;
    bool onRowBreak_ = false;
};

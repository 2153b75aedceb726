// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides where the bar's controls stand and the look it hands to its buttons; the arithmetic of
// the placement is toolbarlayout's, and each button draws itself.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/toolbar/toolbutton.h"

class TImageList;

// A tool bar along the top edge of its parent, always as wide as the parent. It places its
// children itself, left to right in the order they were created: tool buttons at the bar's button
// size, separators and other controls at their own width, everything at the button height. A
// wrapable bar moves items that no longer fit into further rows; with AutoSize its height follows
// the rows. The bar never takes the keyboard focus; its controls keep the tab order of their
// creation.
class TToolBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Images READ Images WRITE SetImages)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Wrapable READ Wrapable WRITE SetWrapable)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
    Q_PROPERTY(TEdgeStyle EdgeInner READ EdgeInner WRITE SetEdgeInner)
    Q_PROPERTY(TEdgeStyle EdgeOuter READ EdgeOuter WRITE SetEdgeOuter)

  public:
    // Kept for the form description; the bar draws no edge lines.
    enum TEdgeStyle { esNone = 0, esRaised = 1, esLowered = 2 };
    Q_ENUM(TEdgeStyle)

    explicit TToolBar(QWidget* parent = nullptr);

    // The object name of the image list of the buttons; the list itself is looked up in the
    // window at first use, since it may be created after the bar.
    QString Images() const { return images_; }
    void SetImages(const QString& name);
    TImageList* ImageList() const;

    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int width);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int height);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Wrapable() const { return wrapable_; }
    void SetWrapable(bool wrapable);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool show);
    TEdgeStyle EdgeInner() const { return edgeInner_; }
    void SetEdgeInner(TEdgeStyle edge) { edgeInner_ = edge; }
    TEdgeStyle EdgeOuter() const { return edgeOuter_; }
    void SetEdgeOuter(TEdgeStyle edge) { edgeOuter_ = edge; }

    // The items the bar places, in their order: its child widgets that are not hidden.
    QList<QWidget*> Items() const;
    // The rows the items take at the bar's present width.
    int RowCount() const { return rows_; }

    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    ButtonLook Look() const;
    void ButtonsTakeLook();
    void FollowParent(QWidget* parent);
    // Takes the full width of the parent and, with AutoSize, the height of the rows.
    void Align();
    // Places the items; returns the rows they take at `barWidth`.
    int PlaceItems(int barWidth);
    void RequestPlacing();

    QString images_;
    mutable QPointer<TImageList> imageList_;
    mutable QMetaObject::Connection imageListChanged_;
    QPointer<QWidget> followed_;
    QList<QPointer<QWidget>> created_;  // the child widgets in the order they were created
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool flat_ = false;
    bool autoSize_ = false;
    bool wrapable_ = true;
    bool showHint_ = false;
    bool showCaptions_ = false;
    TEdgeStyle edgeInner_ = esNone;
    TEdgeStyle edgeOuter_ = esNone;
    int rows_ = 1;
    bool aligning_ = false;
};

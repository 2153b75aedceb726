// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which item a shortcut value names and that clicking an item raises its OnClick; when a
// key is looked up is left to the control that shows the menu, and what the item does to the form.

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QString>

class TMenuItem;

// A context menu. Its items' shortcuts are not registered with Qt: the control that shows the
// menu looks a key up with FindShortCut before its own handling, so the keys work only while that
// control has the focus. Qt adds no access keys to captions and removes no separators, so
// AutoHotkeys and AutoLineReduction are only kept.
class TPopupMenu : public QMenu {
    Q_OBJECT
    Q_PROPERTY(bool AutoHotkeys READ AutoHotkeys WRITE SetAutoHotkeys)
    Q_PROPERTY(bool AutoLineReduction READ AutoLineReduction WRITE SetAutoLineReduction)

  public:
    explicit TPopupMenu(QWidget* parent = nullptr);

    bool AutoHotkeys() const { return autoHotkeys_; }
    void SetAutoHotkeys(bool automatic) { autoHotkeys_ = automatic; }
    bool AutoLineReduction() const { return autoLineReduction_; }
    void SetAutoLineReduction(bool automatic) { autoLineReduction_ = automatic; }

    // The first enabled item whose shortcut value is `shortCut`, or nullptr.
    TMenuItem* FindShortCut(int shortCut) const;

    // Opens the menu with its top-left corner at a point in desktop coordinates.
    void Popup(const QPoint& globalPos);

  signals:
    // Raised each time the menu is about to show, however it is opened, so that the items can be
    // enabled for what the form holds then.
    void OnPopup(QObject* Sender);

  private:
    bool autoHotkeys_ = true;
    bool autoLineReduction_ = true;
};

// An item of a context menu. Created with the menu as its parent, it appends itself to it, so
// the items stand in their creation order. The caption "-" makes it a separator line. The
// shortcut's text is shown at the right of the caption.
class TMenuItem : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(bool AutoHotkeys READ AutoHotkeys WRITE SetAutoHotkeys)
    Q_PROPERTY(bool AutoLineReduction READ AutoLineReduction WRITE SetAutoLineReduction)

  public:
    explicit TMenuItem(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Virtual-key code plus scShift, scCtrl and scAlt (shortcut.h); 0 for none.
    int ShortCut() const { return shortCut_; }
    void SetShortCut(int shortCut);
    bool AutoHotkeys() const { return autoHotkeys_; }
    void SetAutoHotkeys(bool automatic) { autoHotkeys_ = automatic; }
    bool AutoLineReduction() const { return autoLineReduction_; }
    void SetAutoLineReduction(bool automatic) { autoLineReduction_ = automatic; }

    // Raises OnClick, as choosing the item does; a disabled item does nothing.
    void Click();

  signals:
    void OnClick(QObject* Sender);

  private:
    void UpdateText();

    QString caption_;
    int shortCut_ = 0;
    bool autoHotkeys_ = true;
    bool autoLineReduction_ = true;
};

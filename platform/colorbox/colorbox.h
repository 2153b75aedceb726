// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the colour box looks and answers keys and the mouse; its entries are kept by
// markup/colorlist, an entry is drawn by colorentry, the type-ahead prefix is typeahead's.

#include <QComboBox>

#include <cstdint>
#include <functional>
#include <string>

#include "markup/color.h"
#include "markup/colorlist.h"
#include "platform/colorbox/typeahead.h"

class ColorEntryDelegate;
class QAbstractItemView;

// The members of the colour box's Style. The box always shows the 16 standard colours under
// their English names (cbStandardColors | cbPrettyNames); the other members have no effect.
enum TColorBoxStyle {
    cbStandardColors = 0x01,
    cbExtendedColors = 0x02,
    cbSystemColors = 0x04,
    cbIncludeNone = 0x08,
    cbIncludeDefault = 0x10,
    cbCustomColor = 0x20,
    cbPrettyNames = 0x40,
};
using TColorBoxStyles = int;

// The colour combo box: a drop-down list of labelled colours kept in a ColorList, each entry
// drawn with a colour swatch. OnChange reports the user's choices only; nothing the program
// does to the box raises it. Typed characters pick entries by label prefix (type-ahead).
class TColorBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int Style READ Style WRITE SetStyle)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)

  public:
    explicit TColorBox(QWidget* parent = nullptr);
    ~TColorBox() override;

    const ColorList& Colors() const { return list_; }

    // The selected colour; the requested colour until the list is filled, clNoEntrySelected
    // when no entry is selected. Writing selects the first entry holding the colour, or none.
    TColor Selected() const { return list_.Selected(); }
    void SetSelected(TColor color);

    // Appends an entry (label in code page 949); the selection stays. Throws
    // std::runtime_error("Unable to insert a line") when the list is full, keeping its entries.
    void AddColor(const std::string& label, TColor color);
    // How many entries the list can hold.
    void SetCapacity(int capacity) { list_.SetCapacity(capacity); }

    // Creates the box's window now if it has none yet, which fills the list with the standard
    // colours. Happens by itself before the box is first shown.
    void HandleNeeded();
    bool HandleAllocated() const { return handleAllocated_; }

    TColorBoxStyles Style() const { return style_; }
    void SetStyle(TColorBoxStyles style) { style_ = style; }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    // How many entries the open list shows at most before it scrolls.
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int count);

    // The clock of the type-ahead, in milliseconds; a monotonic clock unless replaced.
    using TickSource = std::function<std::int64_t()>;
    void SetTickSource(TickSource source);
    // The type-ahead's prefix, in code page 949 bytes.
    const std::string& TypeAheadText() const { return typeAhead_.Text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    // Raised once for every choice of the user: a click on an entry of the open list (or Enter
    // on the highlighted one), the selected entry included; every move by an arrow key, Home,
    // End, Page Up, Page Down or the mouse wheel, in the closed or the open box; a typed
    // character that finds an entry other than the selected one; Backspace.
    void OnChange(QObject* Sender);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RebuildItems();
    void SyncCurrentIndex();
    void ChooseIndex(int index);
    void Activated(int index);
    bool MoveByKey(const QKeyEvent& event, int from);
    bool TypeText(const QString& text);
    bool TypeCharacter(QStringView character);
    bool HandlePopupKey(QKeyEvent* event);
    void ClosePopupIfFocusLeft();
    void RaiseChange();

    ColorList list_;
    TypeAheadPrefix typeAhead_;
    TickSource tickSource_;
    ColorEntryDelegate* delegate_;
    QAbstractItemView* popupView_ = nullptr;
    TColorBoxStyles style_ = cbStandardColors | cbPrettyNames;
    int itemHeight_ = 16;
    bool handleAllocated_ = false;
};

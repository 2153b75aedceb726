// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colorbox/colorbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListView>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>

#include "platform/application/eventhandler.h"
#include "platform/application/qstringconversion.h"
#include "platform/colorbox/colorboxaccessible.h"
#include "platform/colorbox/colorentry.h"

namespace {

std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Desktop styles tend to open a combo box's list as a menu holding every entry; the colour
// box opens a drop-down list below itself that scrolls after DropDownCount entries.
class DropDownListStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QString LabelText(const std::string& label) {
    return FromCodePage(label, InvalidBytes::AsLatin1);
}

bool HasCommandModifier(const QKeyEvent& event) {
    return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

bool IsTab(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) &&
           !HasCommandModifier(event);
}

// The characters a key types, as the type-ahead sees them; empty for a key that types nothing,
// and for shortcuts (Ctrl, Alt or Meta held).
QString KeyText(const QKeyEvent& event) {
    if (HasCommandModifier(event)) {
        return {};
    }
    switch (event.key()) {
        case Qt::Key_Backspace:
            return QStringLiteral("\b");
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return QStringLiteral("\t");
        case Qt::Key_Escape:
            return QStringLiteral("\x1b");
        default:
            return event.text();
    }
}

// Keys that still do their work in the open list when the type-ahead leaves them: Enter takes
// the highlighted entry, Escape closes the list.
bool PassesThroughOpenList(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return true;
        default:
            return false;
    }
}

// Keys with which the closed box opens its list.
bool OpensList(const QKeyEvent& event) {
    const bool plain = !HasCommandModifier(event);
    return (event.key() == Qt::Key_F4 && plain) || (event.key() == Qt::Key_Space && plain) ||
           (event.key() == Qt::Key_Down && event.modifiers() == Qt::AltModifier);
}

}  // namespace

TColorBox::TColorBox(QWidget* parent)
    : QComboBox(parent), tickSource_(SteadyMilliseconds), delegate_(new ColorEntryDelegate(this)) {
    colorbox::MakeAccessible(*this);
    auto* dropDownStyle = new DropDownListStyle(QApplication::style()->name());
    dropDownStyle->setParent(this);
    setStyle(dropDownStyle);

    setItemDelegate(delegate_);
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setUniformItemSizes(true);
    }
    popupView_ = view();
    // Installed after the list's own container filter, so it sees the list's keys first.
    popupView_->installEventFilter(this);

    // The labels are Latin letters, digits and commas: keys reach the type-ahead as they are,
    // whatever mode the input method is in, since the box takes no composition.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    popupView_->setAttribute(Qt::WA_InputMethodEnabled, false);
    setMaxVisibleItems(8);
    resize(sizeHint());

    connect(this, &QComboBox::activated, this, &TColorBox::Activated);
}

TColorBox::~TColorBox() = default;

void TColorBox::SetSelected(TColor color) {
    list_.SetSelected(color);
    SyncCurrentIndex();
}

void TColorBox::AddColor(const std::string& label, TColor color) {
    list_.AddColor(label, color);
    addItem(LabelText(label), color);
    SyncCurrentIndex();
}

void TColorBox::HandleNeeded() {
    if (handleAllocated_) {
        return;
    }
    handleAllocated_ = true;
    list_.FillStandardColors();
    RebuildItems();
}

void TColorBox::SetItemHeight(int height) {
    if (height <= 0) {
        return;
    }
    itemHeight_ = height;
    delegate_->SetItemHeight(height);
    popupView_->doItemsLayout();
    updateGeometry();
    update();
}

void TColorBox::SetDropDownCount(int count) {
    if (count > 0) {
        setMaxVisibleItems(count);
    }
}

void TColorBox::SetTickSource(TickSource source) {
    tickSource_ = source ? std::move(source) : TickSource(SteadyMilliseconds);
}

QSize TColorBox::sizeHint() const {
    // An entry plus the box's frame, 22 pixels for entries of 16; the width of the designed box.
    return QSize(114, itemHeight_ + 6);
}

bool TColorBox::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
            // The box's window is made before it is first shown: the list is filled by then.
            HandleNeeded();
            break;
        case QEvent::KeyPress:
            // Tab moves the focus before keyPressEvent would see it, but it is a typed
            // character all the same and times the type-ahead.
            if (IsTab(*static_cast<QKeyEvent*>(event))) {
                TypeText(QStringLiteral("\t"));
            }
            break;
        default:
            break;
    }
    return QComboBox::event(event);
}

void TColorBox::keyPressEvent(QKeyEvent* event) {
    if (MoveByKey(*event, currentIndex())) {
        event->accept();
        return;
    }
    if (IsTab(*event)) {
        event->ignore();
        return;
    }
    const QString text = KeyText(*event);
    if (!text.isEmpty() && TypeText(text)) {
        event->accept();
        return;
    }
    // What the type-ahead leaves goes on: to the keys that open the list, else to the parent.
    // QComboBox's own keyboard search is never run.
    if (OpensList(*event)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->ignore();
}

QVariant TColorBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) {
        return false;
    }
    return QComboBox::inputMethodQuery(query);
}

void TColorBox::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        TypeText(event->commitString());
    }
    event->accept();
}

void TColorBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int height = std::min(field.height(), itemHeight_);
    const QRect entry(field.left(), field.top() + (field.height() - height) / 2, field.width(),
                      height);
    // While the box has the focus its entry is drawn selected, as in the open list.
    const bool selected = hasFocus();
    const int index = currentIndex();
    if (index >= 0) {
        PaintColorEntry(painter, entry, itemData(index, kColorRole).toInt(), itemText(index),
                        selected, option.palette, font());
    } else if (selected) {
        painter.fillRect(entry, option.palette.brush(QPalette::Highlight));
    }
}

bool TColorBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popupView_) {
        if (event->type() == QEvent::KeyPress) {
            return HandlePopupKey(static_cast<QKeyEvent*>(event));
        }
        if (event->type() == QEvent::InputMethodQuery) {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            if (query->queries() == Qt::ImEnabled) {
                query->setValue(Qt::ImEnabled, false);
                query->accept();
                return true;
            }
        }
        if (event->type() == QEvent::InputMethod) {
            const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
            if (!commit.isEmpty() && TypeText(commit)) {
                ClosePopupIfFocusLeft();
            }
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TColorBox::RebuildItems() {
    clear();
    for (const ColorEntry& entry : list_.Entries()) {
        addItem(LabelText(entry.label), entry.color);
    }
    SyncCurrentIndex();
}

void TColorBox::SyncCurrentIndex() {
    const int wanted = list_.SelectedIndex().value_or(-1);
    if (currentIndex() != wanted) {
        setCurrentIndex(wanted);
    }
    update();
}

void TColorBox::ChooseIndex(int index) {
    list_.SelectIndex(index);
    SyncCurrentIndex();
    if (popupView_->isVisible()) {
        const QModelIndex item = model()->index(index, modelColumn(), rootModelIndex());
        popupView_->setCurrentIndex(item);
        popupView_->scrollTo(item);
    }
}

void TColorBox::Activated(int index) {
    list_.SelectIndex(index);
    SyncCurrentIndex();
    RaiseChange();
}

bool TColorBox::MoveByKey(const QKeyEvent& event, int from) {
    if (HasCommandModifier(event)) {
        return false;
    }
    const int last = count() - 1;
    const int page = std::max(1, DropDownCount() - 1);
    int target = 0;
    switch (event.key()) {
        case Qt::Key_Up:
            target = from - 1;
            break;
        case Qt::Key_Down:
            target = from + 1;
            break;
        case Qt::Key_PageUp:
            target = from - page;
            break;
        case Qt::Key_PageDown:
            target = from + page;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = last;
            break;
        default:
            return false;
    }
    if (last < 0) {
        return true;
    }
    if (from < 0) {
        // With no entry selected every move starts from the top; End still goes to the end.
        target = event.key() == Qt::Key_End ? last : 0;
    }
    target = std::clamp(target, 0, last);
    const std::optional<int> before = list_.SelectedIndex();
    ChooseIndex(target);
    if (before != target) {
        RaiseChange();
    }
    return true;
}

bool TColorBox::TypeText(const QString& text) {
    bool consumed = true;
    for (const char32_t codePoint : text.toUcs4()) {
        consumed = TypeCharacter(QString::fromUcs4(&codePoint, 1)) && consumed;
    }
    return consumed;
}

bool TColorBox::TypeCharacter(QStringView character) {
    typeAhead_.NoteTyped(tickSource_());
    if (character == u"\b") {
        typeAhead_.DropLastCharacter();
        RaiseChange();
        return true;
    }
    if (character == u"\t" || character == u"\x1b") {
        return false;
    }
    const std::optional<std::string> bytes = ToCodePage(character);
    if (!bytes) {
        return false;
    }
    std::string search = typeAhead_.Text() + *bytes;
    const std::optional<int> found = list_.FindLabelPrefix(search);
    if (!found) {
        return false;
    }
    const bool differs = list_.SelectedIndex() != found;
    ChooseIndex(*found);
    typeAhead_.Set(std::move(search));
    if (differs) {
        RaiseChange();
    }
    return true;
}

bool TColorBox::HandlePopupKey(QKeyEvent* event) {
    const QModelIndex highlighted = popupView_->currentIndex();
    if (MoveByKey(*event, highlighted.isValid() ? highlighted.row() : currentIndex())) {
        ClosePopupIfFocusLeft();
        return true;
    }
    if (IsTab(*event)) {
        // Tab leaves the open list as it leaves the closed box: to the next control.
        TypeText(QStringLiteral("\t"));
        hidePopup();
        focusNextPrevChild(event->key() == Qt::Key_Tab &&
                           !(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    const QString text = KeyText(*event);
    if (text.isEmpty()) {
        return false;
    }
    if (TypeText(text)) {
        ClosePopupIfFocusLeft();
        return true;
    }
    // Any other character that finds nothing stops here: the list's own search must not run.
    return !PassesThroughOpenList(*event);
}

void TColorBox::ClosePopupIfFocusLeft() {
    // A change handler that gives another control the focus ends the choice, as leaving the
    // box does: the list closes and the next key goes to that control.
    if (!popupView_->isVisible()) {
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && focus != popupView_ && !popupView_->isAncestorOf(focus)) {
        hidePopup();
    }
}

void TColorBox::RaiseChange() {
    platform::InvokeHandler([this] { emit OnChange(this); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/colordialogaccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include "markup/color.h"
#include "markup/colorlist.h"
#include "platform/colordialog/colorswatch.h"
#include "platform/colordialog/hls.h"
#include "platform/colordialog/huesaturationfield.h"
#include "platform/colordialog/luminancebar.h"
#include "platform/colordialog/swatchgrid.h"

namespace {

// A cell of a swatch grid, named by its colour. It belongs to no object of its own: the grid's
// interface makes it and deletes it.
class SwatchCellAccessible : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
  public:
    SwatchCellAccessible(SwatchGrid* grid, int index) : grid_(grid), index_(index) {}

    // The pointer empties itself when the grid is destroyed, and the count is read afresh, so a
    // cell becomes invalid if its grid goes away or shrinks below its index.
    bool isValid() const override { return grid_ && index_ < grid_->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(grid_);
    }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? colordialog::SwatchName(grid_->ColorAt(index_))
                                          : QString();
    }
    void setText(QAccessible::Text /*which*/, const QString& /*text*/) override {}
    // CellRect is in the grid's own coordinates, while accessibility clients expect screen
    // coordinates; only the corner needs mapping.
    QRect rect() const override {
        const QRect cell = grid_->CellRect(index_);
        return {grid_->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    // Keyboard focus belongs to the grid widget, so a cell counts as focused when the grid has
    // focus and its cursor stands on that cell. Selection is separate: the cursor can be on one
    // cell while another is selected.
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !grid_->isVisible();
        state.disabled = !grid_->isEnabled();
        state.focusable = true;
        state.focused = grid_->hasFocus() && grid_->CursorIndex() == index_;
        state.selectable = true;
        state.selected = isSelected();
        return state;
    }

    // Qt turns the returned void pointer straight back into the interface it asked for. With
    // several base classes these lie at different addresses, so each must be cast to its exact
    // type before it becomes a void pointer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    bool isSelected() const override { return grid_->SelectedIndex() == index_; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Cells are numbered row by row, the reverse of what cellAt computes: in a grid of 8 columns,
    // index 10 is column 2 of row 1.
    int columnIndex() const override { return index_ % grid_->Columns(); }
    int rowIndex() const override { return index_ / grid_->Columns(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // Goes through the grid itself, so the grid decides what a press on this cell does.
            grid_->ClickCell(index_);
        }
    }
    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

  private:
    QPointer<SwatchGrid> grid_;
    int index_;
};

// A swatch grid: a table with a cell for each swatch, row by row.
class SwatchGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit SwatchGridAccessible(SwatchGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~SwatchGridAccessible() override {
        // The cells have no object whose destruction would remove them from Qt's registry, so they
        // must be deleted here by id, or they would outlive the table they belong to.
        for (const QAccessible::Id id : std::as_const(cells_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    // A copy would hold the same ids and delete the same cells a second time.
    SwatchGridAccessible(const SwatchGridAccessible&) = delete;
    SwatchGridAccessible& operator=(const SwatchGridAccessible&) = delete;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        // The base class must still be asked, since it provides the other interfaces of a widget,
        // such as its actions.
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return Grid()->Count(); }
    QAccessibleInterface* child(int index) const override {
        // Checked before the lookup, because the hash would otherwise gain an entry for an index
        // that has no cell.
        if (index < 0 || index >= Grid()->Count()) {
            return nullptr;
        }
        // Looking up a new index inserts an id of 0, which means that no cell has been made yet.
        // The first request registers one and stores its id through this reference; later requests
        // return the same interface. Nothing may insert into the hash while the reference is in
        // use.
        QAccessible::Id& id = cells_[index];
        if (!id) {
            id = QAccessible::registerAccessibleInterface(new SwatchCellAccessible(Grid(), index));
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto cell = cells_.cbegin(); cell != cells_.cend(); ++cell) {
            // Cells report no object, so they are recognised by interface pointer. Only cells
            // already handed out by child can be found; anything else gives -1.
            if (QAccessible::accessibleInterface(cell.value()) == child) {
                return cell.key();
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point arrives in screen coordinates and is mapped to the grid's, as CellRect uses
        // them. A point outside every cell gives null.
        const QPoint at = Grid()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < Grid()->Count(); ++i) {
            if (Grid()->CellRect(i).contains(at)) {
                return child(i);
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // The cell named here is the one whose state reports focus, as both go by the grid's focus
        // and cursor.
        return Grid()->hasFocus() ? child(Grid()->CursorIndex()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Row and column are checked separately because a column too far right would otherwise
        // land in the next row: with 8 columns, row 0 and column 9 would give index 9, which is
        // row 1, column 1. The child method then checks the index against the count, which covers
        // a last row that is not full.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
            return nullptr;
        }
        return child(row * columnCount() + column);
    }
    // The grid has a single selected index, negative when there is none, so the count is 0 or 1.
    int selectedCellCount() const override { return Grid()->SelectedIndex() >= 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        if (Grid()->SelectedIndex() < 0) {
            return {};
        }
        return {child(Grid()->SelectedIndex())};
    }
    QString columnDescription(int /*column*/) const override { return {}; }
    QString rowDescription(int /*row*/) const override { return {}; }
    // Selection is by single cell, so no row or column is ever reported as selected, and the
    // requests below to select or unselect one are refused.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Grid()->Columns(); }
    int rowCount() const override { return Grid()->Rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int /*row*/) const override { return false; }
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}

  private:
    SwatchGrid* Grid() const { return static_cast<SwatchGrid*>(widget()); }

    // Maps a cell's index to its registered id. It is mutable because child is const yet makes
    // cells on demand; this object owns the cells behind the ids.
    mutable QHash<int, QAccessible::Id> cells_;
};

// The current colour: a picture described by the colour's label.
class ColorSwatchAccessible : public QAccessibleWidget {
  public:
    explicit ColorSwatchAccessible(ColorSwatch* swatch)
        : QAccessibleWidget(swatch, QAccessible::Graphic) {}

    QString text(QAccessible::Text which) const override {
        // A description set on the widget takes precedence; otherwise the label is worked out from
        // the colour at each request, so it needs no updating here.
        if (which == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            return colordialog::SwatchName(static_cast<ColorSwatch*>(widget())->Color());
        }
        return QAccessibleWidget::text(which);
    }
};

// The luminance bar: a slider from 0 to 240.
class LuminanceBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit LuminanceBarAccessible(LuminanceBar* bar)
        : QAccessibleWidget(bar, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text which) const override {
        // The same number as currentValue, as text for clients that read the value as a string.
        return which == QAccessible::Value ? QString::number(Bar()->Luminance())
                                           : QAccessibleWidget::text(which);
    }

    QVariant currentValue() const override { return Bar()->Luminance(); }
    // The request goes through the bar's own Pick. A variant that cannot be read as a number
    // arrives there as 0.
    void setCurrentValue(const QVariant& value) override { Bar()->Pick(value.toInt()); }
    QVariant maximumValue() const override { return hls::kScale; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    LuminanceBar* Bar() const { return static_cast<LuminanceBar*>(widget()); }
};

// The hue and saturation field: a colour chooser that tells its place.
class HueSaturationFieldAccessible : public QAccessibleWidget {
  public:
    explicit HueSaturationFieldAccessible(HueSaturationField* field)
        : QAccessibleWidget(field, QAccessible::ColorChooser) {}

    QString text(QAccessible::Text which) const override {
        // As with the swatch, a description set on the widget wins over the one made from the
        // current hue and saturation.
        if (which == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            const auto* field = static_cast<HueSaturationField*>(widget());
            return colordialog::HueSaturationText(field->Hue(), field->Saturation());
        }
        return QAccessibleWidget::text(which);
    }
};

QAccessibleInterface* ColorDialogFactory(const QString& className, QObject* object) {
    // Each cast relies on the class name just compared, so renaming one of these widget classes
    // means changing its string here too. Otherwise the widget would no longer get its interface
    // from this factory, with no error from the compiler.
    if (className == QLatin1String("SwatchGrid")) {
        return new SwatchGridAccessible(static_cast<SwatchGrid*>(object));
    }
    if (className == QLatin1String("ColorSwatch")) {
        return new ColorSwatchAccessible(static_cast<ColorSwatch*>(object));
    }
    if (className == QLatin1String("LuminanceBar")) {
        return new LuminanceBarAccessible(static_cast<LuminanceBar*>(object));
    }
    if (className == QLatin1String("HueSaturationField")) {
        return new HueSaturationFieldAccessible(static_cast<HueSaturationField*>(object));
    }
    // Null tells Qt that this factory does not handle the class, and the search goes on elsewhere.
    return nullptr;
}

}  // namespace

namespace colordialog {

void InstallAccessibility() {
    // The initialiser of the static runs once, so repeated calls install nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(&ColorDialogFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString SwatchName(const std::optional<QColor>& color) {
    // An unset colour is an empty slot and gets a fixed text, so that its cell still has a name to
    // be read out.
    if (!color) {
        return QStringLiteral("빈 칸");
    }
    const QColor rgb = color->toRgb();
    // LabelOfColor works on a TColor, so only the three 8-bit channels go in and any alpha is
    // dropped.
    const TColor value =
        RGB(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue()));
    return QString::fromStdString(LabelOfColor(value));
}

QString HueSaturationText(int hue, int saturation) {
    // Each arg call fills the lowest-numbered marker left, so hue must come first: 160 and 240
    // give "색조 160, 채도 240".
    return QStringLiteral("색조 %1, 채도 %2").arg(hue).arg(saturation);
}

}  // namespace colordialog

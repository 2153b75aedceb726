// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/stoprows.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

#include "markup/colorstops.h"
#include "markup/textforms.h"

namespace {

// Keeps a form's rows of colour controls matched to a list of gradient stops. The stops are the
// state that counts: adding, removing or replacing them changes the list first, and ShowStops then
// fits the number of rows and rewrites colours, names, button states and tab order. A choice in a
// box travels the other way, through ChooseFromBox into the list. The first and last rows come
// from the caller and stay; only middle rows are made and destroyed.
void FillFrom(TColorBox* box, const ColorList& colors) {
    box->HandleNeeded();
    for (const ColorEntry& entry : colors.Entries()) {
        if (!box->Colors().IndexOfColor(entry.color)) {
            box->AddColor(entry.label, entry.color);
        }
    }
}

// What the label calls a stop, for the label and for screen readers: the middle stops by their
// place among the middle ones.
QString StopName(int index, int count) {
    // With four stops, index 0 is the start and 3 the end, while 1 and 2 are the middle stops
    // numbered 1 and 2.
    if (index == 0) {
        return QStringLiteral("시작 색상");
    }
    if (index == count - 1) {
        return QStringLiteral("끝 색상");
    }
    return QStringLiteral("중간 색상 %1").arg(index);
}

void NameRow(const TStopRows::Row& row, const QString& name) {
    row.box->setAccessibleName(name);
    row.pick->setAccessibleName(name + QStringLiteral(" 고르기"));
    row.add->setAccessibleName(name + QStringLiteral(" 뒤에 색상 추가"));
    row.remove->setAccessibleName(name + QStringLiteral(" 빼기"));
}

}  // namespace

// Selects first and reads the selection back: if it differs, the box has no such entry, so one is
// added under the colour's caption and selected.
void SelectOrAdd(TColorBox* box, TColor color) {
    box->SetSelected(color);
    if (box->Selected() != color) {
        box->AddColor(ColorCaption(color), color);
        box->SetSelected(color);
    }
}

TStopRows::TStopRows(QFormLayout* layout, Row first, Row last, const ColorList& colors)
    : QObject(layout), layout_(layout), colors_(colors), rows_{first, last} {
    for (const Row& row : rows_) {
        FillFrom(row.box, colors_);
        Connect(row);
    }
    // Two stops for the two rows given, so the first ShowStops neither makes nor removes a row.
    stops_ = {clBlack, clBlack};
    ShowStops();
}

// The handlers capture the widget and look up its row when the signal comes, because a row's index
// can change as others are added or removed.
void TStopRows::Connect(const Row& row) {
    connect(row.box, &TColorBox::OnChange, this,
            [this, box = row.box] { ChooseFromBox(IndexOf(box)); });
    connect(row.pick, &QToolButton::clicked, this,
            [this, pick = row.pick] { emit PickRequested(IndexOf(pick)); });
    connect(row.add, &QToolButton::clicked, this, [this, add = row.add] {
        AddStopAfter(IndexOf(add));
        emit StopsChanged();
    });
    connect(row.remove, &QToolButton::clicked, this, [this, remove = row.remove] {
        RemoveStop(IndexOf(remove));
        emit StopsChanged();
    });
}

// Gives the number of rows, one past the last index, for a widget that belongs to none; callers
// pass widgets of present rows.
int TStopRows::IndexOf(QObject* widget) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [widget](const Row& row) {
        return row.box == widget || row.pick == widget || row.add == widget || row.remove == widget;
    });
    return static_cast<int>(found - rows_.begin());
}

// Accepts any number of stops. An empty list starts from black, a short one repeats its last
// colour up to the minimum, and a long one loses the stops beyond the maximum. Emits nothing, so
// the caller knows of the change already.
void TStopRows::SetStops(std::vector<TColor> stops) {
    if (stops.empty()) {
        stops.push_back(clBlack);
    }
    while (stops.size() < static_cast<std::size_t>(kMinGradientStops)) {
        stops.push_back(stops.back());
    }
    stops.resize(std::min(stops.size(), static_cast<std::size_t>(kMaxGradientStops)));
    stops_ = std::move(stops);
    ShowStops();
}

// Goes by way of the box, so the colour is recorded as a choice made there. If the box's own
// signal has recorded it already, the second call finds no difference and does not emit again.
void TStopRows::SetStop(int index, TColor color) {
    SelectOrAdd(rows_.at(static_cast<std::size_t>(index)).box, color);
    ChooseFromBox(index);
}

void TStopRows::AddStopAfter(int index) {
    if (Count() >= kMaxGradientStops) {
        return;
    }
    // The new stop copies the one before it: {A, B} with index 0 becomes {A, A, B}, and the focus
    // goes to the copy at index 1.
    stops_.insert(stops_.begin() + index + 1, stops_.at(static_cast<std::size_t>(index)));
    ShowStops();
    rows_.at(static_cast<std::size_t>(index) + 1).box->setFocus();
}

void TStopRows::RemoveStop(int index) {
    if (Count() <= kMinGradientStops) {
        return;
    }
    stops_.erase(stops_.begin() + index);
    ShowStops();
    // The focus goes to the stop that moved into the gap, or to the new last one: removing index 2
    // of three leaves two, and min(2, 1) gives row 1.
    rows_.at(static_cast<std::size_t>(std::min(index, Count() - 1))).box->setFocus();
}

// Copies captions, tooltips and the box's minimum width from the first row, so middle rows look
// like the form's own. The caller must put the returned row into rows_, where IndexOf searches.
TStopRows::Row TStopRows::MakeMiddleRow() {
    auto* parent = layout_->parentWidget();
    Row row;
    row.label = new QLabel(parent);
    row.box = new TColorBox(parent);
    row.box->setMinimumWidth(rows_.front().box->minimumWidth());
    const auto button = [parent](const QToolButton* like) {
        auto* made = new QToolButton(parent);
        made->setText(like->text());
        made->setToolTip(like->toolTip());
        return made;
    };
    row.pick = button(rows_.front().pick);
    row.add = button(rows_.front().add);
    row.remove = button(rows_.front().remove);
    row.label->setBuddy(row.box);
    auto* line = new QHBoxLayout;
    for (QWidget* widget : {static_cast<QWidget*>(row.box), static_cast<QWidget*>(row.pick),
                            static_cast<QWidget*>(row.add), static_cast<QWidget*>(row.remove)}) {
        line->addWidget(widget);
    }
    int layoutRow = 0;
    QFormLayout::ItemRole role;
    // The last row's present position is asked for because inserting there pushes that row down
    // and puts the new one just above it.
    layout_->getWidgetPosition(rows_.back().label, &layoutRow, &role);
    layout_->insertRow(layoutRow, row.label, line);
    FillFrom(row.box, colors_);
    Connect(row);
    return row;
}

// Rows are alike but for their colours: a stop is added or removed by adding or removing the last
// middle row and showing every colour again.
void TStopRows::MatchRowsToStops() {
    while (rows_.size() < stops_.size()) {
        rows_.insert(rows_.end() - 1, MakeMiddleRow());
    }
    while (rows_.size() > stops_.size()) {
        // Copied, not referenced, because the erase below destroys the element while its widgets
        // are still needed. As long as there are two stops or more, at least three rows stand
        // here, so the first and last are never taken.
        const Row row = rows_.at(rows_.size() - 2);
        rows_.erase(rows_.end() - 2);
        int layoutRow = 0;
        QFormLayout::ItemRole role;
        layout_->getWidgetPosition(row.label, &layoutRow, &role);
        // A button may be removing its own row from its click: the widgets go once it returns.
        const QFormLayout::TakeRowResult taken = layout_->takeRow(layoutRow);
        for (QWidget* widget : {static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.box),
                                static_cast<QWidget*>(row.pick), static_cast<QWidget*>(row.add),
                                static_cast<QWidget*>(row.remove)}) {
            // Deletion waits for the event loop, so the row is hidden at once, and disconnected so
            // that no late signal asks for the index of a row no longer in the list.
            widget->hide();
            widget->disconnect(this);
            widget->deleteLater();
        }
        // takeRow hands the layout items over without deleting them. Deleting these leaves the
        // widgets alone; they have their own deleteLater.
        delete taken.labelItem;
        delete taken.fieldItem;
    }
}

void TStopRows::ShowStops() {
    MatchRowsToStops();
    QWidget* previous = nullptr;
    for (int i = 0; i < Count(); ++i) {
        const Row& row = rows_.at(static_cast<std::size_t>(i));
        {
            // Without the blocker, showing a stop could come back through OnChange as a user's
            // choice.
            const QSignalBlocker blocker(row.box);
            SelectOrAdd(row.box, stops_.at(static_cast<std::size_t>(i)));
        }
        const QString name = StopName(i, Count());
        if (i > 0 && i < Count() - 1) {
            // The stop's number doubles as its access key, as in "(&1)"; the first and last labels
            // are left as the form has them.
            row.label->setText(name + QStringLiteral("(&%1)").arg(i));
        }
        NameRow(row, name);
        row.add->setEnabled(Count() < kMaxGradientStops);
        row.remove->setEnabled(Count() > kMinGradientStops);
        for (QWidget* widget :
             {static_cast<QWidget*>(row.box), static_cast<QWidget*>(row.pick),
              static_cast<QWidget*>(row.add), static_cast<QWidget*>(row.remove)}) {
            // Chains the controls row by row, since a row made later would otherwise come after
            // the older widgets in the tab order.
            if (previous) {
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
}

void TStopRows::ChooseFromBox(int index) {
    const Row& row = rows_.at(static_cast<std::size_t>(index));
    TColor& stop = stops_.at(static_cast<std::size_t>(index));
    // The box reports no entry while it has none selected; the colour then stays.
    if (row.box->Selected() == clNoEntrySelected) {
        SelectOrAdd(row.box, stop);
        return;
    }
    // Choosing the same colour again is no change, so listeners are not told.
    if (row.box->Selected() == stop) {
        return;
    }
    stop = row.box->Selected();
    emit StopsChanged();
}

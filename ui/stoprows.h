// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the gradient dialog's rows of stop colours: one row for each stop, from the start
// colour through the middle ones to the end colour, each a colour box, a "..." button for the
// colour dialog, a "+" button that adds a stop after it and a "−" button that removes it. The
// first and last rows come from the form description; the middle ones are made here. Picking a
// colour in the colour dialog, and what the stops make, are left to the dialog.

#include <QFormLayout>
#include <QLabel>
#include <QObject>
#include <QToolButton>

#include <vector>

#include "markup/color.h"
#include "markup/colorlist.h"
#include "platform/colorbox/colorbox.h"

class TStopRows : public QObject {
    Q_OBJECT
  public:
    struct Row {
        QLabel* label = nullptr;
        TColorBox* box = nullptr;
        QToolButton* pick = nullptr;
        QToolButton* add = nullptr;
        QToolButton* remove = nullptr;
    };

    // The rows of `layout` that show the first and the last stop; the middle rows go between
    // them. Every colour box offers the colour list's entries.
    TStopRows(QFormLayout* layout, Row first, Row last, const ColorList& colors);

    const std::vector<TColor>& Stops() const { return stops_; }
    int Count() const { return static_cast<int>(stops_.size()); }
    // Shows the stops, kMinGradientStops to kMaxGradientStops of them (others are cut or the
    // last one repeated), without telling StopsChanged.
    void SetStops(std::vector<TColor> stops);
    // Sets one stop as if the user had chosen it in its box.
    void SetStop(int index, TColor color);
    // Adds a stop after the stop at `index`, in its colour, and moves the focus to the new one's
    // box; nothing with kMaxGradientStops stops.
    void AddStopAfter(int index);
    // Removes the stop at `index` and moves the focus to the box now in its place (the last
    // one's when it was the last); nothing with kMinGradientStops stops.
    void RemoveStop(int index);

    const Row& RowAt(int index) const { return rows_.at(static_cast<std::size_t>(index)); }

  signals:
    // The user changed, added or removed a stop.
    void StopsChanged();
    // The user asks for the colour dialog for the stop at `index`.
    void PickRequested(int index);

  private:
    void Connect(const Row& row);
    int IndexOf(QObject* widget) const;
    Row MakeMiddleRow();
    void MatchRowsToStops();
    void ShowStops();
    void ChooseFromBox(int index);

    QFormLayout* layout_;
    ColorList colors_;
    std::vector<Row> rows_;
    std::vector<TColor> stops_;
};

// Selects the entry that holds the colour, appending one under its label when none does, as the
// colour button does.
void SelectOrAdd(TColorBox* box, TColor color);

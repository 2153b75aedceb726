// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the ends and steps of a gradient are chosen and previewed; the colours are
// markup/gradient's, putting them into the field is left to the main form.

#include <QDialog>
#include <QFont>

#include <cstddef>
#include <string>
#include <vector>

#include "markup/color.h"
#include "markup/colorlist.h"
#include "markup/gradient.h"
#include "platform/colordialog/colordialog.h"
#include "ui_GradientDialog.h"

// The gradient command's dialog: a start and an end colour, each from the colour list or the
// colour dialog, and the number of steps; it shows the selected text in the gradient and what
// the line's markup will then cost. It changes nothing outside itself: the caller applies
// SelectionColors when Execute returns true.
class TGradientDialog : public QDialog, public Ui::TGradientDialog {
    Q_OBJECT
  public:
    // The field's line as the copy command reads it, and the part to colour.
    struct Line {
        std::string text;                // the line's bytes up to its length
        std::vector<TColor> cellColors;  // one for each cell of CellsOf(text)
        std::size_t selectionStart = 0;  // byte offset of the first cell to colour
        std::size_t selectionLength = 0;
    };

    // The colours start as those of the selection's first and last cell. The colour list gives
    // the entries to choose from; the colour dialog's colour and custom colours are copied, and
    // ColorDialogState gives them back as they stand when the dialog closes.
    TGradientDialog(Line line, const ColorList& colors, const TColorDialog& colorDialog,
                    TColor background, const QFont& font, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();

    TColor StartColor() const { return start_; }
    TColor EndColor() const { return end_; }
    void SetStartColor(TColor color);
    void SetEndColor(TColor color);
    // Distinct colours of the gradient, 2 up to MaxSteps.
    int Steps() const { return StepsEdit->value(); }
    int MaxSteps() const;
    // One colour for each cell of the selection, the line breaks included.
    std::vector<TColor> SelectionColors() const;
    // What the whole line's markup costs with the selection in the gradient.
    MarkupFigures Figures() const;
    const TColorDialog& ColorDialogState() const { return colorDialog_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::string_view SelectionText() const;
    void ChooseColor(TColorBox* box, TColor& color, TColor chosen);
    void PickColor(TColorBox* box, TColor& color);
    void Update();

    Line line_;
    TColorDialog colorDialog_;
    TColor start_ = clBlack;
    TColor end_ = clBlack;
    bool smoothest_ = true;  // the steps follow the largest number when the colours change
};

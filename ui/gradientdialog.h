// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the stop colours and steps of a gradient are chosen and previewed; the colours are
// markup/colorstops', the rows of stops ui/stoprows', the presets ui/presetchooser's, putting the
// colours into the field is left to the main form.

#include <QDialog>
#include <QFont>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "markup/color.h"
#include "markup/coloredline.h"
#include "markup/colorlist.h"
#include "markup/gradient.h"
#include "platform/colordialog/colordialog.h"
#include "settings/settingsstore.h"
#include "ui/presetchooser.h"
#include "ui/stoprows.h"
#include "ui_GradientDialog.h"

// The gradient command's dialog: two to eight stop colours, each from the colour list or the
// colour dialog, or a preset's, and the number of steps; it shows the selected text in the
// gradient and what the line's markup will then cost. It changes nothing in the field: the
// caller applies SelectionColors when Execute returns true. Presets saved or deleted in it are
// saved at once.
class TGradientDialog : public QDialog, private Ui::TGradientDialog {
    Q_OBJECT
  public:
    // The field's line as the copy command reads it, and the part to colour.
    using Line = ColoredLine;

    // Two stops, the colours of the selection's first and last cell. The colour list gives the
    // entries to choose from; the colour dialog's colour and custom colours are copied, and
    // ColorDialogState gives them back as they stand when the dialog closes. The store gives
    // the presets.
    TGradientDialog(Line line, const ColorList& colors, const TColorDialog& colorDialog,
                    settings::SettingsStore& store, TColor background, const QFont& font,
                    QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();

    const std::vector<TColor>& Stops() const { return stops_->Stops(); }
    TColor StartColor() const { return Stops().front(); }
    TColor EndColor() const { return Stops().back(); }
    // As if the user chose the colour in the stop's box.
    void SetStop(int index, TColor color) { stops_->SetStop(index, color); }
    void SetStartColor(TColor color) { SetStop(0, color); }
    void SetEndColor(TColor color) { SetStop(stops_->Count() - 1, color); }
    TStopRows& StopRows() { return *stops_; }
    TPresetChooser& Presets() { return *presets_; }
    // Distinct colours of the gradient, MinSteps up to MaxSteps.
    int Steps() const { return StepsEdit->value(); }
    int MinSteps() const;
    int MaxSteps() const;
    // One colour for each cell of the selection, the line breaks included.
    std::vector<TColor> SelectionColors() const;
    // What the whole line's markup costs with the selection in the gradient.
    MarkupFigures Figures() const;
    const TColorDialog& ColorDialogState() const { return colorDialog_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::string_view SelectionText() const;
    int SelectionCells() const;
    void PickColor(int stop);
    void UsePreset(const settings::Preset& preset);
    settings::Preset PresentAsPreset() const;
    // Shows the stops' gradient and its figures; the steps box keeps its value, or takes `steps`,
    // within the steps the stops allow.
    void Update(std::optional<int> steps = std::nullopt);
    // Gives the rows of choices the height they take, or as much as the screen leaves beside
    // the preview, the figures and the buttons: then they scroll, and follow the focus.
    void FitChoicesToScreen();

    Line line_;
    TColorDialog colorDialog_;
    TStopRows* stops_ = nullptr;
    TPresetChooser* presets_ = nullptr;
    bool smoothest_ = true;  // the steps follow the largest number when the colours change
};

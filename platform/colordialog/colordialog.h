// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the colour dialog component keeps between openings: the colour and the custom
// colours. The window of one opening is colordialogwindow's.

#include <QObject>
#include <QWidget>

#include <array>
#include <optional>

#include "markup/color.h"

// The colour dialog component of a form: it has no window of its own until Execute opens one.
// The picked colour and the custom colours live in the component for as long as it does; they
// are never saved, nor read from anywhere but the component itself.
class TColorDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Options READ Options WRITE SetOptions)
  public:
    static constexpr int kCustomColorCount = 16;
    using TCustomColors = std::array<std::optional<TColor>, kCustomColorCount>;

    // The parent is the owner: the dialog opens over its window.
    explicit TColorDialog(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

    // No option changes the dialog; they are kept for the form's sake.
    int Options() const { return options_; }
    void SetOptions(int options) { options_ = options; }

    TCustomColors CustomColors() const { return customColors_; }
    void SetCustomColors(const TCustomColors& colors) { customColors_ = colors; }

    // Opens the dialog modally with Color (resolved to plain RGB) as its current colour.
    // On OK, Color becomes the picked plain colour and the custom colours become the dialog's:
    // true. On Cancel, Escape or the close box, or when the dialog cannot be shown, nothing
    // changes: false.
    bool Execute();

  private:
    struct Picked {
        TColor color;
        TCustomColors customColors;
    };
    std::optional<Picked> RunWindow();

    TColor color_ = 0;
    int options_ = 0;
    TCustomColors customColors_;
    bool executing_ = false;
};

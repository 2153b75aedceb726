// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the parts of the colour dialog's window and how they follow one another; the colour
// arithmetic is left to hls, each control to its own file.

#include <QColor>
#include <QDialog>

#include <array>
#include <memory>
#include <optional>

#include "platform/colordialog/colordialog.h"
#include "platform/colordialog/hls.h"

class ColorSwatch;
class HueSaturationField;
class LuminanceBar;
class QLabel;
class QPushButton;
class QSpinBox;
class SwatchGrid;

namespace screenpick {
class ScreenPicker;
}

// The colour dialog's window, made for one opening. It opens in its basic form: the basic
// colours, the custom colour slots, OK and Cancel, and the button that opens the part for
// defining custom colours (hue and saturation field, luminance bar, number boxes, the current
// colour and the button that adds it to the custom colours).
//
// Object names for finding the parts: "ColorDialogWindow" (the window), "basicColors" and
// "customColors" (SwatchGrid), "defineCustomColorsButton", "customColorPart",
// "hueSaturationField", "luminanceBar", "currentColorSwatch", "hueBox", "saturationBox",
// "luminanceBox", "redBox", "greenBox", "blueBox" (QSpinBox), "addToCustomColorsButton",
// "pickScreenColorButton", "screenPickMessage" (QLabel), "okButton", "cancelButton".
class ColorDialogWindow : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kBasicColorCount = 48;
    // One slot for each of the component's custom colours.
    using CustomColorSlots = std::array<std::optional<QColor>, TColorDialog::kCustomColorCount>;

    explicit ColorDialogWindow(QWidget* parent = nullptr);
    ~ColorDialogWindow() override;

    QColor CurrentColor() const { return current_; }
    // Makes the colour current and marks the swatch that holds it: a basic colour first, else
    // a custom one; no mark when neither does.
    void SetCurrentColor(const QColor& color);

    CustomColorSlots CustomColors() const;
    // Fills the slots; the next colour added goes to the first empty one.
    void SetCustomColors(const CustomColorSlots& colors);

    bool IsCustomPartShown() const;
    void ShowCustomPart();

    // Writes the current colour into the custom slot the user chose last (or the next one in
    // turn) and moves on to the slot after it.
    void AddCurrentToCustomColors();

    static QColor BasicColor(int index);

    // The road to the screen's colours: the desktop's (screenpick::MakeScreenPicker) unless
    // another is set. A pick that runs is abandoned.
    void SetScreenPicker(std::unique_ptr<screenpick::ScreenPicker> picker);
    screenpick::ScreenPicker* ScreenPicker() const { return picker_.get(); }
    // Starts picking the current colour from the screen, as the button does.
    void PickFromScreen();

  signals:
    void CurrentColorChanged(const QColor& color);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildBasicPart();
    void BuildCustomPart();
    void ConnectParts();

    void BasicActivated(int index);
    void CustomActivated(int index);
    void SetRgb(const QColor& color, const QObject* source);
    void SetHls(const hls::Hls& value, const QObject* source);
    void RgbBoxEdited(const QObject* source);
    void HlsBoxEdited(const QObject* source);
    void ShowColor(const QObject* source);
    void ShowPickAvailability();
    void PickedFromScreen(const QColor& color);
    void NotPickedFromScreen(const QString& message);

    SwatchGrid* basic_ = nullptr;
    SwatchGrid* custom_ = nullptr;
    QPushButton* defineButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* pickButton_ = nullptr;
    QLabel* pickMessage_ = nullptr;
    QWidget* customPart_ = nullptr;
    HueSaturationField* field_ = nullptr;
    LuminanceBar* bar_ = nullptr;
    ColorSwatch* swatch_ = nullptr;
    QSpinBox* hueBox_ = nullptr;
    QSpinBox* saturationBox_ = nullptr;
    QSpinBox* luminanceBox_ = nullptr;
    QSpinBox* redBox_ = nullptr;
    QSpinBox* greenBox_ = nullptr;
    QSpinBox* blueBox_ = nullptr;
    QPushButton* addButton_ = nullptr;

    QColor current_ = Qt::black;
    // Kept apart from current_: at luminance 0 or 240 every hue gives the same colour, and the
    // hue the user set must not jump back.
    hls::Hls hls_;
    int nextCustomSlot_ = 0;
    bool shownOnce_ = false;
    std::unique_ptr<screenpick::ScreenPicker> picker_;
};

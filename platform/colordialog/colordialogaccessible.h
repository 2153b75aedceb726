// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the colour dialog's own controls are to screen readers: the swatch grids as tables
// of named cells, the current colour as a picture, the luminance bar as a slider, the hue and
// saturation field as a colour chooser; what the controls do is their own.

#include <QColor>
#include <QString>

#include <optional>

namespace colordialog {

// Lets Qt's accessibility ask here for the interfaces of SwatchGrid, ColorSwatch, LuminanceBar and
// HueSaturationField; their constructors call it, before anything can ask.
void InstallAccessibility();

// What a swatch is called: its colour's label as the colour box gives it ("Red", "255,128,0"), or
// "빈 칸" when it holds no colour.
QString SwatchName(const std::optional<QColor>& color);

// What the hue and saturation field tells of its place: "색조 120, 채도 240".
QString HueSaturationText(int hue, int saturation);

}  // namespace colordialog

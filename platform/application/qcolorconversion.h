// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how a colour value becomes a QColor and back, system colours through the desktop's
// palette; the values and their meaning are markup/color's.

#include <QColor>

#include "markup/color.h"

// A colour value as the screen shows it: plain colours as they are, system colours resolved to
// the desktop palette's colour for their index.
QColor ColorToQColor(TColor color);

// The plain colour value of a screen colour.
TColor QColorToColor(const QColor& color);

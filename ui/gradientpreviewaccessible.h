// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the gradient's preview is to screen readers: a picture described by the text it
// shows in the gradient; its name is the dialog's, the drawing the preview's own.

namespace gradientpreview {

// Lets Qt's accessibility ask here for the interface of TGradientPreview; the gradient dialog
// calls it before it makes its preview.
void InstallAccessibility();

}  // namespace gradientpreview

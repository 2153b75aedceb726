// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the colour box is to screen readers: a combo box named for what it chooses, with
// the selected colour's label as its value and description; the entries themselves are Qt's list.

class TColorBox;

namespace colorbox {

// Lets Qt's accessibility ask here for the colour box's interface, and tells screen readers when
// the box's description changes with its colour; the box's constructor calls it, before anything
// can ask.
void MakeAccessible(TColorBox& box);

}  // namespace colorbox

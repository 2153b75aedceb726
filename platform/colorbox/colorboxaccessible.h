// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the colour box, and every other combo box of the program, is to screen readers: a
// combo box named for what it chooses, with the chosen entry as its value and as the selected item
// of its list, the colour box's colour also as its description; the entries themselves are Qt's
// list.

class QComboBox;
class TColorBox;

namespace colorbox {

// Lets Qt's accessibility ask here for the interface of the colour box and of any other combo box.
// Qt keeps the first interface it makes of a widget: call it before a combo box is made.
void InstallAccessibility();

// Keeps the box's entry the selected item of its list, where screen readers look for the choice
// of a combo box named otherwise than by its entry; Qt's combo box tells them of each change of
// entry (its value). The colour box also tells them when its description changes with its
// colour. Installs the interface too; the colour box's constructor calls it for itself.
void MakeAccessible(QComboBox& box);
void MakeAccessible(TColorBox& box);

}  // namespace colorbox

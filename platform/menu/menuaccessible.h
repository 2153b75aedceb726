// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what a context menu's item is to screen readers: a menu item named by its caption, its
// shortcut as its key binding, or a separator, told when it is enabled or disabled; what choosing
// it does is the item's.

class TMenuItem;

namespace menu {

// Lets Qt's accessibility ask here for the interface of TMenuItem, which Qt's menu asks for each
// of its items, and tells screen readers each time the item is enabled or disabled, as Qt's
// widgets do: a screen reader that stays connected keeps what it has read until told. The item's
// constructor calls it.
void MakeAccessible(TMenuItem& item);

}  // namespace menu

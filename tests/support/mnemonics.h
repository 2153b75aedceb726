// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the tests read the access keys of a window's labels and buttons, so that every
// dialog's check of them reads them alike.

#include <QStringList>
#include <QWidget>

#include <functional>

struct Mnemonics {
    QStringList letters;             // each label's and button's key, in the order found; "" none
    QStringList labelsWithoutBuddy;  // labels whose key would move the focus nowhere
    // Every label and button has a key, and no key is there twice.
    bool EachHasOneOfItsOwn() const;
};

// The access keys of the labels and buttons under `window`, but those `skip` leaves out.
Mnemonics MnemonicsOf(const QWidget& window,
                      const std::function<bool(const QWidget&)>& skip = nullptr);

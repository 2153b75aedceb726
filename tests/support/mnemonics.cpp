// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/mnemonics.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>

// Collects the access keys of a window's labels and then its buttons in one list, so a key shared
// by a label and a button counts twice and fails the check. No letters at all pass it.
bool Mnemonics::EachHasOneOfItsOwn() const {
    for (const QString& letter : letters) {
        if (letter.isEmpty() || letters.count(letter) != 1) {
            return false;
        }
    }
    return true;
}

Mnemonics MnemonicsOf(const QWidget& window, const std::function<bool(const QWidget&)>& skip) {
    // An empty `skip` leaves nothing out.
    const auto counted = [&skip](const QWidget* widget) { return !skip || !skip(*widget); };
    Mnemonics found;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!counted(label)) {
            continue;
        }
        if (!label->buddy()) {
            found.labelsWithoutBuddy << label->text();
        }
        // "&Name" gives "Alt+N"; a text without a mnemonic gives "", which later fails the check.
        found.letters << QKeySequence::mnemonic(label->text()).toString();
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (counted(button)) {
            found.letters << QKeySequence::mnemonic(button->text()).toString();
        }
    }
    return found;
}

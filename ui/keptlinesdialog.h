// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the kept lines are listed, shown, chosen and deleted; reading their markup is
// settings/keptlinemarkup's, holding and saving them settings/', putting the chosen one into the
// field the main form's.

#include <QDialog>
#include <QFont>

#include <optional>
#include <string>
#include <vector>

#include "markup/color.h"
#include "settings/settingsstore.h"
#include "ui_KeptLinesDialog.h"

// The list's rows, read from the store (keptlinesdialog.cpp).
class KeptLineNames;

// The list of kept lines by name, the chosen one drawn in its colours on the field's background,
// and the commands to put it back, to delete it (asked first, then saved) and to close.
class TKeptLinesDialog : public QDialog, private Ui::TKeptLinesDialog {
    Q_OBJECT
  public:
    TKeptLinesDialog(settings::SettingsStore& store, TColor background, const QFont& font,
                     char decimalSymbol, QWidget* parent = nullptr);

    // Shows the dialog modally; the line to put back when closed with "넣기", else nothing.
    std::optional<settings::KeptLine> Execute();

    // The line chosen in the list, if any.
    std::optional<settings::KeptLine> ChosenLine() const;
    // Chooses the line of that name; false when there is none.
    bool Choose(const std::string& name);

    // The list's rows: how many, the name on one, the one chosen (-1 for none), choosing one as
    // the user does.
    int LineCount() const;
    QString LineName(int row) const;
    int ChosenRow() const;
    void ChooseRow(int row);

  private:
    void FillList(int row);
    void ShowChosen();
    void DeleteChosen();

    settings::SettingsStore& store_;
    char decimalSymbol_;
    KeptLineNames* names_;
};

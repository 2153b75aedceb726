// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the gradient dialog's row of presets: the list of the built-in presets and the user's
// own, "저장..." that keeps the present stops and steps under a name, and "삭제" that deletes a
// preset of the user's. The presets themselves, and the file, are settings/'s; what a chosen
// preset does to the stops is left to the dialog.

#include <QComboBox>
#include <QObject>
#include <QPushButton>

#include <functional>
#include <optional>

#include "settings/entries.h"
#include "settings/settingsstore.h"

// The list's entries, read from the store (presetchooser.cpp).
class PresetNames;

class TPresetChooser : public QObject {
    Q_OBJECT
  public:
    // `present` gives the dialog's stops and steps as a preset without a name, for "저장...".
    TPresetChooser(QComboBox* list, QPushButton* save, QPushButton* remove,
                   settings::SettingsStore& store, std::function<settings::Preset()> present);

    // The list shows no entry: the stops are the user's own choice, or no longer the chosen
    // preset's.
    void ShowNoEntry();
    // Chooses the entry of that name as the user would; false when the list has none.
    bool Choose(const QString& name);
    // The name of the entry shown, when one is.
    std::optional<QString> ShownName() const;

    // Asks a name and saves the present stops under it, as "저장..." does.
    void SaveUnderName();
    // Asks, then deletes the user's preset shown, as "삭제" does.
    void DeleteShown();

  signals:
    // The user chose a preset from the list.
    void PresetChosen(const settings::Preset& preset);

  private:
    // The entry at `index` was chosen: its preset goes to the dialog.
    void UseEntry(int index);
    void Fill();
    void ShowEntry(const QString& name);
    void UpdateButtons();

    QComboBox* list_;
    QPushButton* save_;
    QPushButton* remove_;
    settings::SettingsStore& store_;
    std::function<settings::Preset()> present_;
    PresetNames* names_;
};

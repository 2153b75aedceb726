// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/presetchooser.h"

#include <QSignalBlocker>

#include <utility>

#include "platform/application/messagedlg.h"
#include "ui/entryname.h"
#include "ui/settingssave.h"

namespace {

// Keeps a combo box, a save button and a delete button in step with the presets in the store. The
// store is the source: after a save or a deletion the settings are written, the list is filled
// anew and the entry to show is set again. Entries carry only their names, so a chosen one is
// looked up in the store by name and handed on through PresetChosen. Selections made by the code
// itself are silent, except through Choose.
QString NameOf(const settings::Preset& preset) {
    return QString::fromStdString(preset.name);
}

}  // namespace

TPresetChooser::TPresetChooser(QComboBox* list, QPushButton* save, QPushButton* remove,
                               settings::SettingsStore& store,
                               std::function<settings::Preset()> present)
    : QObject(list),
      list_(list),
      save_(save),
      remove_(remove),
      store_(store),
      present_(std::move(present)) {
    list_->setPlaceholderText(QStringLiteral("직접 고른 색상"));
    Fill();
    ShowNoEntry();
    // QComboBox emits activated only for the user's choice, not for setCurrentIndex, so showing an
    // entry from code does not apply its preset.
    connect(list_, &QComboBox::activated, this, &TPresetChooser::UseEntry);
    connect(save_, &QPushButton::clicked, this, &TPresetChooser::SaveUnderName);
    connect(remove_, &QPushButton::clicked, this, &TPresetChooser::DeleteShown);
}

void TPresetChooser::Fill() {
    // Clearing and adding items can move the current index; the blocker keeps listeners from
    // seeing those steps. Callers set the index afterwards.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const settings::Preset& preset : store_.Presets()) {
        list_->addItem(NameOf(preset));
    }
}

void TPresetChooser::ShowNoEntry() {
    const QSignalBlocker blocker(list_);
    list_->setCurrentIndex(-1);
    UpdateButtons();
}

void TPresetChooser::ShowEntry(const QString& name) {
    const QSignalBlocker blocker(list_);
    // findText gives -1 for an unknown name, which leaves the list showing no entry.
    list_->setCurrentIndex(list_->findText(name, Qt::MatchExactly));
    UpdateButtons();
}

bool TPresetChooser::Choose(const QString& name) {
    const int index = list_->findText(name, Qt::MatchExactly);
    if (index < 0) {
        return false;
    }
    // setCurrentIndex does not emit activated, so UseEntry is called by hand to send the preset as
    // a user's choice would.
    list_->setCurrentIndex(index);
    UseEntry(index);
    return true;
}

void TPresetChooser::UseEntry(int index) {
    UpdateButtons();
    if (const auto preset = store_.FindPreset(list_->itemText(index).toStdString())) {
        emit PresetChosen(*preset);
    }
}

std::optional<QString> TPresetChooser::ShownName() const {
    if (list_->currentIndex() < 0) {
        return std::nullopt;
    }
    return list_->currentText();
}

void TPresetChooser::UpdateButtons() {
    const auto shown = ShownName();
    // Built-in presets can be shown but not deleted, so the button follows the kind of entry, not
    // just whether one is shown.
    remove_->setEnabled(shown && store_.IsUserPreset(shown->toStdString()));
}

void TPresetChooser::SaveUnderName() {
    // The stops are taken before the name is asked; the name is filled in once the user has given
    // it.
    settings::Preset preset = present_();
    const std::optional<std::string> name = AskEntryName(
        list_->window(), {QStringLiteral("프리셋 저장"), ShownName().value_or(QString()),
                          [this](const std::string& taken) { return store_.IsUserPreset(taken); },
                          QStringLiteral("\"%1\" 이름의 프리셋이 이미 있습니다. 바꿀까요?")});
    if (!name) {
        return;
    }
    preset.name = *name;
    // The store has the last word on the name: on a fault nothing is saved and the list stays as
    // it was.
    if (const settings::EntryFault fault = store_.PutPreset(std::move(preset));
        fault != settings::EntryFault::None) {
        ShowWarningBox(NameFaultText(fault));
        return;
    }
    SaveSettings(store_);
    Fill();
    // Shown without PresetChosen, since the preset was made from the dialog's present stops.
    ShowEntry(QString::fromStdString(*name));
}

void TPresetChooser::DeleteShown() {
    const auto shown = ShownName();
    // Checked here as well as by the button's state, because this method is public and can be
    // called without the button.
    if (!shown || !store_.IsUserPreset(shown->toStdString())) {
        return;
    }
    if (!AskYesNo(QStringLiteral("프리셋 \"%1\"을(를) 삭제할까요?").arg(*shown))) {
        return;
    }
    store_.DeletePreset(shown->toStdString());
    SaveSettings(store_);
    Fill();
    ShowNoEntry();
}

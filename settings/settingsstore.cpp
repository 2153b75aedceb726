// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsstore.h"

#include <algorithm>
#include <utility>

#include "settings/builtinpresets.h"

namespace settings {
namespace {

bool IsBuiltInName(std::string_view name) {
    const std::vector<Preset>& builtIn = BuiltInPresets();
    return std::any_of(builtIn.begin(), builtIn.end(),
                       [name](const Preset& preset) { return preset.name == name; });
}

}  // namespace

SettingsStore::SettingsStore(std::optional<std::string> path) : path_(std::move(path)) {}

SettingsStore SettingsStore::ForUser() {
    return SettingsStore(UserSettingsPath());
}

LoadReport SettingsStore::Load() {
    LoadReport report;
    presets_.Reset({});
    keptLines_.Reset({});
    if (!path_) {
        report.state = LoadReport::State::Failed;
        report.error = SettingsError{SettingsError::Action::FindFolder, {}, 0};
        return report;
    }
    FileRead read = ReadWholeFile(*path_);
    if (read.state == FileRead::State::Missing) {
        return report;
    }
    if (read.state == FileRead::State::Failed) {
        report.state = LoadReport::State::Failed;
        report.error = std::move(read.error);
        return report;
    }
    ParsedSettings parsed = ParseSettings(read.bytes);
    report.state = parsed.Damaged() ? LoadReport::State::Damaged : LoadReport::State::Read;
    report.problems = std::move(parsed.problems);
    presets_.Reset(std::move(parsed.content.presets));
    keptLines_.Reset(std::move(parsed.content.keptLines));
    return report;
}

LoadReport SettingsStore::Reload() {
    LoadReport report;
    if (!path_) {
        report.state = LoadReport::State::Failed;
        report.error = SettingsError{SettingsError::Action::FindFolder, {}, 0};
        return report;
    }
    FileRead read = ReadWholeFile(*path_);
    if (read.state == FileRead::State::Failed) {
        report.state = LoadReport::State::Failed;
        report.error = std::move(read.error);
        return report;
    }
    ParsedSettings parsed;
    if (read.state != FileRead::State::Missing) {
        parsed = ParseSettings(read.bytes);
        report.state = parsed.Damaged() ? LoadReport::State::Damaged : LoadReport::State::Read;
        report.problems = std::move(parsed.problems);
    }
    presets_.Refresh(parsed.content.presets);
    keptLines_.Refresh(parsed.content.keptLines);
    return report;
}

SaveReport SettingsStore::Save() {
    SaveReport report;
    if (!HasUnsavedChanges()) {
        return report;
    }
    if (!path_) {
        report.error = SettingsError{SettingsError::Action::FindFolder, {}, 0};
        return report;
    }
    if ((report.error = MakeFolderOf(*path_))) {
        return report;
    }
    const FileLock lock(*path_);
    FileRead read = ReadWholeFile(*path_);
    if (read.state == FileRead::State::Failed) {
        // What cannot be read cannot be merged, and writing over it could lose it.
        report.error = std::move(read.error);
        return report;
    }
    const ParsedSettings stored = ParseSettings(read.bytes);
    if (stored.Damaged()) {
        KeptAside kept = KeepAside(*path_, read.bytes);
        if (kept.error) {
            report.error = std::move(kept.error);
            return report;
        }
        report.keptAside = std::move(kept.path);
    }
    SettingsContent merged{presets_.MergedWith(stored.content.presets),
                           keptLines_.MergedWith(stored.content.keptLines)};
    if ((report.error = WriteFileAtomically(*path_, FormatSettings(merged)))) {
        return report;
    }
    presets_.Reset(std::move(merged.presets));
    keptLines_.Reset(std::move(merged.keptLines));
    return report;
}

bool SettingsStore::HasUnsavedChanges() const {
    return presets_.HasChanges() || keptLines_.HasChanges();
}

std::vector<Preset> SettingsStore::Presets() const {
    std::vector<Preset> presets;
    for (const Preset& builtIn : BuiltInPresets()) {
        const Preset* own = presets_.Find(builtIn.name);
        presets.push_back(own != nullptr ? *own : builtIn);
    }
    for (const Preset& own : presets_.Entries()) {
        if (!IsBuiltInName(own.name)) {
            presets.push_back(own);
        }
    }
    return presets;
}

std::optional<Preset> SettingsStore::FindPreset(std::string_view name) const {
    const std::vector<Preset> presets = Presets();
    const auto found = std::find_if(presets.begin(), presets.end(),
                                    [name](const Preset& preset) { return preset.name == name; });
    return found == presets.end() ? std::nullopt : std::optional<Preset>(*found);
}

bool SettingsStore::IsUserPreset(std::string_view name) const {
    return presets_.Find(name) != nullptr;
}

EntryFault SettingsStore::PutPreset(Preset preset) {
    preset = NormalizedPreset(std::move(preset));
    const EntryFault fault = PresetFault(preset);
    if (fault == EntryFault::None) {
        presets_.Put(std::move(preset));
    }
    return fault;
}

bool SettingsStore::DeletePreset(std::string_view name) {
    return presets_.Remove(TrimmedName(name));
}

const KeptLine* SettingsStore::FindKeptLine(std::string_view name) const {
    return keptLines_.Find(name);
}

EntryFault SettingsStore::PutKeptLine(KeptLine line) {
    line = NormalizedKeptLine(std::move(line));
    const EntryFault fault = KeptLineFault(line);
    if (fault == EntryFault::None) {
        keptLines_.Put(std::move(line));
    }
    return fault;
}

bool SettingsStore::DeleteKeptLine(std::string_view name) {
    return keptLines_.Remove(TrimmedName(name));
}

}  // namespace settings

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsstore.h"

#include <algorithm>
#include <utility>

#include "settings/builtinpresets.h"

namespace settings {

// Keeps the user's presets and kept lines in memory and shows the presets together with the
// built-in ones. Load and Reload bring entries in from the file; Put and Delete change only the
// memory; Save merges those changes with what the file holds by then and writes the result.
// ownOfBuiltIn_ and builtInNamed_ are positions in the user's preset list, so FindBuiltInNames has
// to run after each change of presets_, before PresetCount or PresetAt is used.
SettingsStore::SettingsStore(std::optional<std::string> path) : path_(std::move(path)) {
    FindBuiltInNames();
}

SettingsStore SettingsStore::ForUser() {
    return SettingsStore(UserSettingsPath());
}

LoadReport SettingsStore::Load() {
    LoadReport report;
    // Emptied before anything can fail, so that a failed load leaves no user entries, only the
    // built-in presets.
    presets_.Reset({});
    keptLines_.Reset({});
    FindBuiltInNames();
    if (!path_) {
        report.state = LoadReport::State::Failed;
        report.error = SettingsError{SettingsError::Action::FindFolder, {}, 0};
        return report;
    }
    // Taken before the read: a change between the two is read again by the next reload.
    seen_ = StampOf(*path_);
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
    // Newer is tested first: a later version's file may have faults noted as well, and must still
    // be told apart from a damaged one.
    report.state = parsed.newerFormat ? LoadReport::State::Newer
                   : parsed.Damaged() ? LoadReport::State::Damaged
                                      : LoadReport::State::Read;
    report.problems = std::move(parsed.problems);
    report.problemCount = parsed.problemCount;
    presets_.Reset(std::move(parsed.content.presets));
    keptLines_.Reset(std::move(parsed.content.keptLines));
    FindBuiltInNames();
    return report;
}

// Unlike Load, this does not empty the lists first: a failed read leaves them as they were, and a
// good one goes through Refresh instead of Reset.
LoadReport SettingsStore::Reload() {
    LoadReport report;
    if (!path_) {
        report.state = LoadReport::State::Failed;
        report.error = SettingsError{SettingsError::Action::FindFolder, {}, 0};
        return report;
    }
    const std::optional<FileStamp> stamp = StampOf(*path_);
    // A missing file has no stamp and is not taken as unchanged, even if it was missing before; it
    // goes on to the read.
    if (stamp && stamp == seen_) {
        report.state = LoadReport::State::Read;
        return report;
    }
    FileRead read = ReadWholeFile(*path_);
    if (read.state == FileRead::State::Failed) {
        report.state = LoadReport::State::Failed;
        report.error = std::move(read.error);
        return report;
    }
    // Set only after a read that did not fail, so that a failed one is tried again by the next
    // reload. The stamp was taken before the read, as in Load.
    seen_ = stamp;
    ParsedSettings parsed;
    if (read.state != FileRead::State::Missing) {
        parsed = ParseSettings(read.bytes);
        report.state = parsed.newerFormat ? LoadReport::State::Newer
                       : parsed.Damaged() ? LoadReport::State::Damaged
                                          : LoadReport::State::Read;
        report.problems = std::move(parsed.problems);
        report.problemCount = parsed.problemCount;
    }
    // For a missing file parsed is still empty, so both lists are refreshed with no entries.
    presets_.Refresh(parsed.content.presets);
    keptLines_.Refresh(parsed.content.keptLines);
    FindBuiltInNames();
    return report;
}

// The order is what protects the file: folder, lock, a fresh read, a copy aside if it is damaged,
// then the merge and the write. Each failure returns before the file is replaced.
SaveReport SettingsStore::Save() {
    SaveReport report;
    if (!HasUnsavedChanges()) {
        return report;
    }
    if (!path_) {
        report.error = SettingsError{SettingsError::Action::FindFolder, {}, 0};
        return report;
    }
    // The lock file lies beside the settings file, so the folder has to exist before the lock is
    // tried.
    if ((report.error = MakeFolderOf(*path_))) {
        return report;
    }
    // Held until the method returns, so that it covers the read, the merge, the write and the
    // stamp.
    const FileLock lock(*path_, lockPatience_);
    if (lock.Taken() == FileLock::State::Busy) {
        report.error = SettingsError{SettingsError::Action::Lock, *path_, 0};
        return report;
    }
    if (lock.Taken() == FileLock::State::Held) {
        RemoveLeftoverTemporaries(*path_);
    }
    FileRead read = ReadWholeFile(*path_);
    if (read.state == FileRead::State::Failed) {
        // What cannot be read cannot be merged, and writing over it could lose it.
        report.error = std::move(read.error);
        return report;
    }
    // A missing file has no bytes, which parse to no entries and no damage, so a first save takes
    // the same path.
    ParsedSettings stored = ParseSettings(read.bytes);
    if (stored.newerFormat) {
        report.error = SettingsError{SettingsError::Action::NewerFormat, *path_, 0};
        // The count is compared before it is raised: false for the first refusal, true for those
        // that follow, until a save finds a file that is not newer.
        report.toldBefore = newerFormatRefusals_++ > 0;
        return report;
    }
    newerFormatRefusals_ = 0;
    if (stored.Damaged()) {
        // Uses the bytes just parsed rather than reading again, so the copy is exactly what was
        // found damaged. If it cannot be made, nothing is written.
        KeptAside kept = KeepAside(*path_, read.bytes);
        if (kept.error) {
            report.error = std::move(kept.error);
            return report;
        }
        report.keptAside = std::move(kept.path);
    }
    // The file's bytes are read: the merge and the new file need the room.
    std::string().swap(read.bytes);
    SettingsContent merged{presets_.MergedWith(stored.content.presets),
                           keptLines_.MergedWith(stored.content.keptLines)};
    stored = {};
    if ((report.error = WriteFileAtomically(*path_, FormatSettings(merged)))) {
        return report;
    }
    // Under the lock no other save came between; without it the next reload reads again.
    seen_ = lock.Taken() == FileLock::State::Held ? StampOf(*path_) : std::nullopt;
    // Only once the file is written do the merged lists replace those in memory.
    presets_.Reset(std::move(merged.presets));
    keptLines_.Reset(std::move(merged.keptLines));
    FindBuiltInNames();
    return report;
}

bool SettingsStore::HasUnsavedChanges() const {
    return presets_.HasChanges() || keptLines_.HasChanges();
}

// Finds which built-in presets the user has replaced by one of the same name. ownOfBuiltIn_ has
// one place for each built-in preset, empty when it is not replaced.
void SettingsStore::FindBuiltInNames() {
    const std::vector<Preset>& builtIn = BuiltInPresets();
    const std::vector<Preset>& own = presets_.Entries();
    ownOfBuiltIn_.assign(builtIn.size(), std::nullopt);
    builtInNamed_.clear();
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
        if (const Preset* found = presets_.Find(builtIn[i].name)) {
            ownOfBuiltIn_[i] = static_cast<std::size_t>(found - own.data());
            builtInNamed_.push_back(*ownOfBuiltIn_[i]);
        }
    }
    // PresetAt steps over these positions in one pass, which works only in ascending order.
    std::sort(builtInNamed_.begin(), builtInNamed_.end());
}

// A user's preset under a built-in name takes that one's place and is not counted twice: 5
// built-in and 4 own, 1 of them a replacement, make 8.
std::size_t SettingsStore::PresetCount() const {
    return BuiltInPresets().size() + presets_.Entries().size() - builtInNamed_.size();
}

const Preset& SettingsStore::PresetAt(std::size_t index) const {
    const std::vector<Preset>& builtIn = BuiltInPresets();
    const std::vector<Preset>& own = presets_.Entries();
    if (index < builtIn.size()) {
        return ownOfBuiltIn_[index] ? own[*ownOfBuiltIn_[index]] : builtIn[index];
    }
    // The user's presets but those that stand in for a built-in one.
    std::size_t position = index - builtIn.size();
    // With positions 0 and 2 skipped, position 0 moves to 1 and stops there, while position 1
    // moves to 2 and then to 3.
    for (const std::size_t skipped : builtInNamed_) {
        if (skipped <= position) {
            ++position;
        }
    }
    // An index at or past PresetCount() ends up beyond the list, and at() throws.
    return own.at(position);
}

std::vector<Preset> SettingsStore::Presets() const {
    std::vector<Preset> presets;
    presets.reserve(PresetCount());
    for (std::size_t i = 0; i < PresetCount(); ++i) {
        presets.push_back(PresetAt(i));
    }
    return presets;
}

// The user's preset wins over a built-in one of the same name, as it does in PresetAt.
std::optional<Preset> SettingsStore::FindPreset(std::string_view name) const {
    if (const Preset* own = presets_.Find(name)) {
        return *own;
    }
    const std::vector<Preset>& builtIn = BuiltInPresets();
    const auto found = std::find_if(builtIn.begin(), builtIn.end(),
                                    [name](const Preset& preset) { return preset.name == name; });
    return found == builtIn.end() ? std::nullopt : std::optional<Preset>(*found);
}

// Also true for a user's preset that replaces a built-in one.
bool SettingsStore::IsUserPreset(std::string_view name) const {
    return presets_.Find(name) != nullptr;
}

EntryFault SettingsStore::PutPreset(Preset preset) {
    // Normalised before it is checked, so that the fault is judged on what would be stored. On a
    // fault the store is left unchanged.
    preset = NormalizedPreset(std::move(preset));
    const EntryFault fault = PresetFault(preset);
    if (fault == EntryFault::None) {
        presets_.Put(std::move(preset));
        FindBuiltInNames();
    }
    return fault;
}

bool SettingsStore::DeletePreset(std::string_view name) {
    // Only the user's list is touched: deleting a preset that replaced a built-in one brings the
    // built-in one back, and a built-in one itself cannot be deleted.
    const bool deleted = presets_.Remove(TrimmedName(name));
    FindBuiltInNames();
    return deleted;
}

// Gives a pointer into the store, not a copy as FindPreset does, so do not hold it across a change
// of the kept lines.
const KeptLine* SettingsStore::FindKeptLine(std::string_view name) const {
    return keptLines_.Find(name);
}

EntryFault SettingsStore::PutKeptLine(KeptLine line) {
    line = NormalizedKeptLine(std::move(line));
    const EntryFault fault = KeptLineFault(line);
    if (fault == EntryFault::None) {
        // Kept lines have no built-in counterparts, so no positions need finding again.
        keptLines_.Put(std::move(line));
    }
    return fault;
}

bool SettingsStore::DeleteKeptLine(std::string_view name) {
    return keptLines_.Remove(TrimmedName(name));
}

}  // namespace settings

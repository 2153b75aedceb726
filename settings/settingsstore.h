// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the program holds of its presets and kept lines and how it reads and saves them:
// read at start and again when the user is to see them, saved whole with what other running
// copies saved meanwhile. Asking the
// user, showing the lists and the message boxes are left to the user interface; the file's text
// to settingsformat, the disk to settingsfile.
//
// Nothing ever stops the program or is lost silently:
// - Reading: a missing file gives no entries of the user; an unreadable one (no permission, a
//   folder in its place) the same, and saving then refuses to write over what it cannot read; a
//   damaged one gives the entries that read (settingsformat); one of a later version's format
//   what this version knows of it.
// - Saving re-reads the file under a lock and merges this run's changes into it by name
//   (editedlist). When the file it re-read is damaged, a copy of it as it stands is kept aside
//   (<file>.corrupt, settingsfile) before the merged file replaces it; when it cannot be kept
//   aside, nothing is written. A file of a later format is never written over: the program that
//   wrote it may hold more than this one can read. A save that cannot take the lock within
//   the patience fails. Under the lock it removes what crashed saves left behind. A failed save
//   leaves the file as it was and the lists in memory as they were, changes included, for the
//   next save.
// A save may wait for the lock as long as the patience: the user interface runs it off the
// window's thread.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/editedlist.h"
#include "settings/entries.h"
#include "settings/settingsfile.h"
#include "settings/settingsformat.h"

namespace settings {

// Long enough for any save of another copy, which writes a file of at most kMaxSettingsFileBytes;
// short enough that a user who waits for a save is told.
inline constexpr std::chrono::milliseconds kLockPatience{3000};

struct LoadReport {
    enum class State {
        Missing,  // no file yet
        Read,
        Damaged,  // read in part; `problems` says what was left out
        Failed,   // `error` says why; the user's lists start empty
        Newer,    // a later version's format: what this version knows of it; saves refuse
    };
    State state = State::Missing;
    std::vector<FileProblem> problems;  // the first of them (settingsformat)
    std::size_t problemCount = 0;
    std::optional<SettingsError> error;
};

struct SaveReport {
    std::optional<SettingsError> error;    // nothing when saved (or nothing to save)
    std::optional<std::string> keptAside;  // where the damaged file was copied before saving
    // The same refusal of a file of a later format was reported by an earlier save of this run.
    bool toldBefore = false;

    bool Saved() const { return !error; }
};

class SettingsStore {
  public:
    // The store of the file at `path`; without one it holds the lists in memory only, and a
    // save fails with SettingsError::Action::FindFolder.
    explicit SettingsStore(std::optional<std::string> path);
    // The store of the user's settings file (UserSettingsPath).
    static SettingsStore ForUser();

    const std::optional<std::string>& Path() const { return path_; }

    // Reads the file, replacing the lists in memory and forgetting unsaved changes.
    LoadReport Load();
    // Reads the file again for what other running copies saved since: the lists become what it
    // holds, with this run's unsaved changes on top, as a save would merge them (still unsaved).
    // A file that cannot be read leaves the lists as they are; one unchanged since this store
    // last read or wrote it (its FileStamp) is not read again.
    LoadReport Reload();
    // Writes the changes since the last load or save, merged with the file as it is now; with
    // no changes, nothing is written. After a save the lists also hold what others saved.
    SaveReport Save();
    bool HasUnsavedChanges() const;
    // How long a save waits for another's lock before it gives up (kLockPatience).
    void SetLockPatience(std::chrono::milliseconds patience) { lockPatience_ = patience; }

    // The built-in presets, each replaced in its place by the user's preset of the same name
    // when there is one, then the user's other presets in their order.
    std::vector<Preset> Presets() const;
    // The same one at a time, without making the list: its length, and its preset at `index`.
    std::size_t PresetCount() const;
    const Preset& PresetAt(std::size_t index) const;
    // The user's own presets alone, in their order.
    const std::vector<Preset>& UserPresets() const { return presets_.Entries(); }
    std::optional<Preset> FindPreset(std::string_view name) const;
    // True for a preset of the user's, which can be deleted; false for a built-in one.
    bool IsUserPreset(std::string_view name) const;
    // Normalises the preset and, when it has no fault, adds it or replaces the user's preset of
    // its name. Nothing is written until Save.
    EntryFault PutPreset(Preset preset);
    // Deletes the user's preset of that name (trimmed); false when there is none.
    bool DeletePreset(std::string_view name);

    const std::vector<KeptLine>& KeptLines() const { return keptLines_.Entries(); }
    const KeptLine* FindKeptLine(std::string_view name) const;
    EntryFault PutKeptLine(KeptLine line);
    bool DeleteKeptLine(std::string_view name);

  private:
    // Where the user's presets of built-in names stand, found again after each change.
    void FindBuiltInNames();

    std::optional<std::string> path_;
    std::optional<FileStamp> seen_;  // of the file as last read or written
    std::chrono::milliseconds lockPatience_ = kLockPatience;
    int newerFormatRefusals_ = 0;
    EditedList<Preset> presets_;
    // For each built-in preset, the position of the user's preset of its name, if any; and
    // those positions in their order.
    std::vector<std::optional<std::size_t>> ownOfBuiltIn_;
    std::vector<std::size_t> builtInNamed_;
    EditedList<KeptLine> keptLines_;
};

}  // namespace settings

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides where the settings file lives and how it is read and written on disk: whole, and
// atomically, so that a crash or a full disk while writing leaves the previous file as it was.
// What the bytes mean is left to settingsformat, when to read and write to settingsstore.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

inline constexpr std::string_view kSettingsFolderName = "chatcolor";
inline constexpr std::string_view kSettingsFileName = "settings.conf";
// A larger file is no settings file of ours; reading it is refused rather than tried.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{64} << 20;

// A failure of the settings file: what failed, on which path and why. The words the user reads
// are ui/'s (SettingsErrorText in ui/settingssave.h).
struct SettingsError {
    enum class Action {
        FindFolder,  // neither XDG_CONFIG_HOME nor a home folder is known
        Read,
        NotAFile,  // a folder or another non-file is where the file should be
        TooLarge,
        MakeFolder,
        Write,
        KeepAside,    // copying a damaged file aside before writing over it
        Lock,         // another save held the file's lock for longer than a save waits
        NewerFormat,  // the file is of a later version's format, not this one's to write over
    };
    Action action = Action::Read;
    std::string path;
    int error = 0;  // errno, or 0 when none applies
};

// $XDG_CONFIG_HOME/chatcolor/settings.conf when XDG_CONFIG_HOME is an absolute path, else
// <home>/.config/chatcolor/settings.conf; nothing without either. Null pointers are unset.
std::optional<std::string> SettingsPathFor(const char* xdgConfigHome, const char* home);
// The same from the environment, the home folder from the password database when HOME is unset.
std::optional<std::string> UserSettingsPath();

struct FileRead {
    enum class State { Missing, Read, Failed };
    State state = State::Missing;
    std::string bytes;
    std::optional<SettingsError> error;  // when Failed
};

// The whole file; Missing when nothing is there, Failed when something is there that cannot be
// read as a regular file of at most kMaxSettingsFileBytes.
FileRead ReadWholeFile(const std::string& path);

// What tells one version of the file from another without reading it: a save renames a new file
// over it (another inode), and every write changes its times. Equal stamps mean the same file as
// far as the file system's clock tells; none when nothing can be found at the path.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    std::int64_t changed = 0;

    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const std::string& path);

// Creates the folders up to the file's folder, those it creates private to the user (0700).
std::optional<SettingsError> MakeFolderOf(const std::string& path);

// Replaces the file by `bytes`: a temporary file in the same folder (<file>.saving-XXXXXX, six
// letters or digits), written, flushed to disk, then renamed over the file and the folder
// flushed. On any failure the temporary file is removed and the file left as it was; a crash
// leaves it behind. A symbolic link is followed, so that the file it points to is replaced and
// the link stays.
std::optional<SettingsError> WriteFileAtomically(const std::string& path, std::string_view bytes);

// Removes the temporary files WriteFileAtomically left beside the file when a crash stopped it:
// regular files of exactly that name's form, nothing else. Only under the file's lock, so that
// no running save's temporary file is touched.
void RemoveLeftoverTemporaries(const std::string& path);

// Writes `bytes` to the first free name of <path>.corrupt, <path>.corrupt.2, ...
// <path>.corrupt.100 beside the file, never over an existing file, flushed to disk. Gives the
// name written.
struct KeptAside {
    std::string path;
    std::optional<SettingsError> error;
};
KeptAside KeepAside(const std::string& path, std::string_view bytes);

// An exclusive advisory lock on <path>.lock for one read, merge and write of the file, so that
// two copies of the program saving at once each merge with what the other wrote. It is tried
// again and again, never waited for, until `patience` has passed: the holder may be a copy of
// the program that is stuck. Without the lock file (a folder that cannot be written, a file
// system without locks) the save goes on unlocked and fails at its write.
class FileLock {
  public:
    enum class State { Held, Busy, Unlocked };

    FileLock(const std::string& path, std::chrono::milliseconds patience);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State Taken() const { return state_; }

  private:
    int fd_ = -1;
    State state_ = State::Unlocked;
};

}  // namespace settings

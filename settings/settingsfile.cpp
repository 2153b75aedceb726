// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

namespace settings {
namespace {

// `error` is read at the call, before anything here could change errno.
SettingsError ErrorOf(SettingsError::Action action, const std::string& path, int error = errno) {
    return {action, path, error};
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".", so the result can always be opened
// as a folder name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link points to; the path itself when it is no link or points nowhere yet.
std::string ResolvedPath(const std::string& path) {
    struct stat status {};
    // lstat looks at the link itself where stat would follow it. Only the last part of the path is
    // tested; links among its folders are left for the system to follow.
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// write may take fewer bytes than it was given, so the loop drops what was taken and goes on with
// the rest. A signal that interrupts it before any byte is written is no failure.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes, flushes and closes; on failure the descriptor is closed and errno is the first error.
bool WriteAndClose(int fd, std::string_view bytes) {
    if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
        // close may set errno itself, so the error that matters is put by and restored for the
        // caller to report.
        const int error = errno;
        close(fd);
        errno = error;
        return false;
    }
    // Some file systems report a failed write only at close, so its result counts too.
    return close(fd) == 0;
}

// The new name lives in the folder, not in the file, so the folder is flushed as well to make a
// rename outlast a power cut. Failures are ignored.
void FlushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Some file systems cannot flush a folder; the rename has happened all the same.
        fsync(fd);
        close(fd);
    }
}

// Between the file's name and the six characters mkostemp fills in.
constexpr std::string_view kTemporaryInfix = ".saving-";

// The name mkostemp made of <prefix>XXXXXX: letters and digits in place of the Xs.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    // The exact length and the letters-and-digits test keep other files that merely start alike
    // from being taken for temporaries.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) {
        return false;
    }
    name.remove_prefix(prefix.size());
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

std::optional<std::string> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::string(home);
    }
    // The strings of `entry` point into this buffer, so the folder is copied into a string before
    // the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return std::string(found->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

// Works on the values passed in and reads no environment itself. Nothing is returned when neither
// value names a folder.
std::optional<std::string> SettingsPathFor(const char* xdgConfigHome, const char* home) {
    std::string folder;
    // The XDG rules have a relative path ignored, so such a value falls through to the home
    // folder.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        folder = xdgConfigHome;
    } else if (home != nullptr && home[0] != '\0') {
        std::string_view base = home;
        // "/home/u/" gives "/home/u/.config"; a home of "/" shrinks to nothing and gives
        // "/.config".
        while (base.ends_with('/')) {
            base.remove_suffix(1);
        }
        folder = std::string(base) + "/.config";
    } else {
        return std::nullopt;
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    // A folder of "/" already ends in the slash that the others get here.
    if (folder != "/") {
        folder += '/';
    }
    return folder + std::string(kSettingsFolderName) + '/' + std::string(kSettingsFileName);
}

std::optional<std::string> UserSettingsPath() {
    const std::optional<std::string> home = HomeFolder();
    return SettingsPathFor(std::getenv("XDG_CONFIG_HOME"), home ? home->c_str() : nullptr);
}

// Follows links, so the stamp is that of the file behind them. A file renamed into place brings
// its own inode number, so a replacement can show even where size and times agree.
std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    constexpr std::int64_t kNano = 1'000'000'000;
    return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino), status.st_size,
                     status.st_mtim.tv_sec * kNano + status.st_mtim.tv_nsec,
                     status.st_ctim.tv_sec * kNano + status.st_ctim.tv_nsec};
}

FileRead ReadWholeFile(const std::string& path) {
    FileRead read;
    // Without O_NONBLOCK a FIFO in the file's place would wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A file that does not exist is no error: the result goes back as FileRead starts out.
        if (errno == ENOENT) {
            return read;
        }
        read.state = FileRead::State::Failed;
        read.error = ErrorOf(SettingsError::Action::Read, path);
        return read;
    }
    // Failed holds until the end of the file is reached, so each early way out below needs to set
    // only the error.
    read.state = FileRead::State::Failed;
    struct stat status {};
    // Asks about the open descriptor, not the path, so the answers hold for the very file that is
    // read even if another is renamed into its place.
    if (fstat(fd, &status) != 0) {
        read.error = ErrorOf(SettingsError::Action::Read, path);
    } else if (!S_ISREG(status.st_mode)) {
        read.error = ErrorOf(SettingsError::Action::NotAFile, path, 0);
    } else if (static_cast<unsigned long long>(status.st_size) > kMaxSettingsFileBytes) {
        read.error = ErrorOf(SettingsError::Action::TooLarge, path, 0);
    } else {
        char buffer[65536];
        while (true) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                read.error = ErrorOf(SettingsError::Action::Read, path);
                break;
            }
            if (got == 0) {
                read.state = FileRead::State::Read;
                break;
            }
            // The file may grow after its size was checked, so the limit is tested again before
            // each piece is added.
            if (read.bytes.size() + static_cast<std::size_t>(got) > kMaxSettingsFileBytes) {
                read.error = ErrorOf(SettingsError::Action::TooLarge, path, 0);
                break;
            }
            read.bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    // A failed read hands out no partial content.
    if (read.state != FileRead::State::Read) {
        read.bytes.clear();
    }
    return read;
}

std::optional<SettingsError> MakeFolderOf(const std::string& path) {
    const std::string folder = FolderOf(ResolvedPath(path));
    // Makes the folders from the top down, as mkdir makes one level at a time: for "/a/b" first
    // "/a", then "/a/b". The search starts at 1 to pass over a leading slash, and the last round,
    // with no slash found, takes the whole folder.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return ErrorOf(SettingsError::Action::MakeFolder, prefix);
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    return std::nullopt;
}

std::optional<SettingsError> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = ResolvedPath(path);
    // The temporary stands beside the target because rename cannot cross file systems. Its name
    // must keep the form RemoveLeftoverTemporaries looks for.
    std::string temporary = target + std::string(kTemporaryInfix) + "XXXXXX";
    // mkostemp creates the file for its owner alone, and the saved file keeps those rights after
    // the rename.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return ErrorOf(SettingsError::Action::Write, path);
    }
    // The bytes are flushed before the rename; the other way round, a crash could leave the
    // target's name on incomplete content. Until the rename succeeds the old file stays untouched.
    if (!WriteAndClose(fd, bytes) || rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return ErrorOf(SettingsError::Action::Write, path, error);
    }
    FlushFolder(FolderOf(target));
    return std::nullopt;
}

// A name does not tell a leftover from a temporary another copy is still writing, so other saves
// must be kept out during the call.
void RemoveLeftoverTemporaries(const std::string& path) {
    const std::string target = ResolvedPath(path);
    const std::string folder = FolderOf(target);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string prefix = target.substr(target.rfind('/') + 1) + std::string(kTemporaryInfix);
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (!IsTemporaryName(name, prefix)) {
            continue;
        }
        const std::string leftover = folder + '/' + std::string(name);
        struct stat status {};
        // lstat keeps a symbolic link or folder that happens to bear such a name from being
        // removed.
        if (lstat(leftover.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            unlink(leftover.c_str());
        }
    }
    closedir(entries);
}

// Tries ".corrupt", then ".corrupt.2" up to ".corrupt.100".
KeptAside KeepAside(const std::string& path, std::string_view bytes) {
    const std::string base = ResolvedPath(path) + ".corrupt";
    for (int number = 1; number <= 100; ++number) {
        const std::string name = number == 1 ? base : base + '.' + std::to_string(number);
        // O_EXCL makes the call fail when the name is taken, so an earlier copy is never
        // overwritten.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            return {name, ErrorOf(SettingsError::Action::KeepAside, name)};
        }
        if (!WriteAndClose(fd, bytes)) {
            const int error = errno;
            // Takes the incomplete copy away, which also frees its name for another try.
            unlink(name.c_str());
            return {name, ErrorOf(SettingsError::Action::KeepAside, name, error)};
        }
        return {name, std::nullopt};
    }
    return {base, ErrorOf(SettingsError::Action::KeepAside, base, EEXIST)};
}

// Locks a file of its own beside the settings, since a save replaces the settings file by rename
// and a lock on it would stay with the old one.
FileLock::FileLock(const std::string& path, std::chrono::milliseconds patience)
    : fd_(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0) {
        return;
    }
    // The steady clock keeps the wait right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::milliseconds(1);
    int error = 0;
    // LOCK_NB returns at once instead of waiting, which lets the loop keep to the deadline. With a
    // patience of 0 a lock held elsewhere gives Busy without a pause.
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            // Busy for too long, or locks that do not work here.
            state_ = error == EWOULDBLOCK ? State::Busy : State::Unlocked;
            close(fd_);
            fd_ = -1;
            return;
        }
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4, 8, 16 and then 20 ms, so a short wait ends quickly and a long
        // one costs little.
        pause = std::min(2 * pause, std::chrono::milliseconds(20));
    }
    state_ = State::Held;
}

// Closing the descriptor releases the lock. The lock file itself stays: were it deleted, two
// copies could each hold a lock on a different file of that name.
FileLock::~FileLock() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

}  // namespace settings

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsfile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "tests/settings/scratchfolder.h"

namespace {

using settings::FileRead;
using settings::SettingsError;

// Lowers the largest file this process may write, so that a write fails part of the way as on
// a full disk; writing past it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    // The soft limit goes down and the hard limit keeps its old value, which is what lets the
    // destructor raise the limit again without privileges. Both the limit and the signal's
    // handling belong to the process, so whatever runs during this object's life is under them.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Raises the limit before the old handler comes back. In the other order, a write past the
    // lowered limit could still meet the signal's default action, which ends the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

const std::string kOld = "chatcolor-settings 1\n[end]\n";

// Far above the 4096 bytes that the limits below allow, so a write of it starts and is then cut
// off instead of failing at once or fitting in.
std::string Large() {
    return std::string(100000, 'x');
}

// A null pointer stands for an unset variable, and an empty one gives the same result. A relative
// XDG folder is passed over for the one under home, slashes at the end are dropped, so "/" gives
// "/chatcolor/settings.conf", and an absolute XDG folder needs no home. With neither folder there
// is no path.
TEST(SettingsPath, FollowsTheXdgBaseDirectories) {
    const struct {
        const char* xdg;
        const char* home;
        std::optional<std::string> path;
    } cases[] = {
        {"/x/cfg", "/home/u", "/x/cfg/chatcolor/settings.conf"},
        {"/x/cfg//", "/home/u", "/x/cfg/chatcolor/settings.conf"},
        {"/", "/home/u", "/chatcolor/settings.conf"},
        {"relative/cfg", "/home/u", "/home/u/.config/chatcolor/settings.conf"},
        {"", "/home/u", "/home/u/.config/chatcolor/settings.conf"},
        {nullptr, "/home/u/", "/home/u/.config/chatcolor/settings.conf"},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"/x", nullptr, "/x/chatcolor/settings.conf"},
    };
    for (const auto& c : cases) {
        // A null pointer must not be streamed as a C string, so an unset variable gets a text of
        // its own in the message.
        EXPECT_EQ(settings::SettingsPathFor(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(ReadWholeFile, TellsAMissingFileFromOneThatCannotBeRead) {
    ScratchFolder folder;
    EXPECT_EQ(settings::ReadWholeFile(folder.Path("none")).state, FileRead::State::Missing);
    // A missing parent folder counts as a missing file too, which is the state before anything has
    // been saved for the first time.
    EXPECT_EQ(settings::ReadWholeFile(folder.Path("none/none")).state, FileRead::State::Missing);

    WriteBytes(folder.Path("file"), kOld);
    const FileRead read = settings::ReadWholeFile(folder.Path("file"));
    EXPECT_EQ(read.state, FileRead::State::Read);
    EXPECT_EQ(read.bytes, kOld);

    // Here a part of the path exists but is a file. The system gives ENOTDIR for that instead of
    // ENOENT, and it has to come out as a failure, since Missing would tell the caller that it may
    // start afresh.
    const FileRead underAFile = settings::ReadWholeFile(folder.Path("file/settings.conf"));
    EXPECT_EQ(underAFile.state, FileRead::State::Failed);
    EXPECT_EQ(underAFile.error->error, ENOTDIR);

    std::filesystem::create_directory(folder.Path("folder"));
    const FileRead aFolder = settings::ReadWholeFile(folder.Path("folder"));
    EXPECT_EQ(aFolder.state, FileRead::State::Failed);
    EXPECT_EQ(aFolder.error->action, SettingsError::Action::NotAFile);

    // A FIFO would block a plain open until someone writes to it.
    ASSERT_EQ(mkfifo(folder.Path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(settings::ReadWholeFile(folder.Path("fifo")).error->action,
              SettingsError::Action::NotAFile);

    // The comma expression creates the empty file before giving its path, because resize_file
    // needs a file that exists. The file is then stretched to one byte over the limit without its
    // content being written.
    std::filesystem::resize_file((WriteBytes(folder.Path("large"), ""), folder.Path("large")),
                                 settings::kMaxSettingsFileBytes + 1);
    EXPECT_EQ(settings::ReadWholeFile(folder.Path("large")).error->action,
              SettingsError::Action::TooLarge);
}

TEST(ReadWholeFile, FailsOnAFileWithoutReadPermission) {
    ScratchFolder folder;
    WriteBytes(folder.Path("file"), kOld);
    chmod(folder.Path("file").c_str(), 0);
    // Root passes permission bits by, so mode 0 would not stop it; hence the child. The checks are
    // folded into the exit code because an expectation that failed inside the child would not be
    // counted in this process.
    EXPECT_EQ(RunUnprivileged([&folder] {
                  const FileRead read = settings::ReadWholeFile(folder.Path("file"));
                  return read.state == FileRead::State::Failed && read.bytes.empty() &&
                                 read.error->action == SettingsError::Action::Read &&
                                 read.error->error == EACCES
                             ? 0
                             : 1;
              }),
              0);
}

TEST(WriteFileAtomically, ReplacesTheFileWholeAndLeavesNothingElse) {
    ScratchFolder folder;
    const std::string path = folder.Path("chatcolor/settings.conf");
    // The write needs the folder to be there, so this comes first. The folder made is open to its
    // owner alone, mode 0700.
    ASSERT_EQ(settings::MakeFolderOf(path), std::nullopt);
    EXPECT_EQ(std::filesystem::status(folder.Path("chatcolor")).permissions(),
              std::filesystem::perms::owner_all);
    // One write creates the file and the next replaces it with a longer one. The list of names at
    // the end shows that neither left a temporary file behind.
    ASSERT_EQ(settings::WriteFileAtomically(path, "first"), std::nullopt);
    ASSERT_EQ(settings::WriteFileAtomically(path, Large()), std::nullopt);
    EXPECT_EQ(ReadBytes(path), Large());
    EXPECT_EQ(folder.Names("chatcolor"), std::vector<std::string>{"settings.conf"});
}

TEST(WriteFileAtomically, AWriteThatFailsHalfWayLeavesTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder.Path("settings.conf");
    WriteBytes(path, kOld);
    // Declared outside the block so that the checks run after the limit is lifted; reading back
    // and reporting are then not subject to it.
    std::optional<SettingsError> error;
    {
        const FileSizeLimit limit(4096);
        error = settings::WriteFileAtomically(path, Large());
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->action, SettingsError::Action::Write);
    EXPECT_EQ(error->error, EFBIG);
    // The error names the file the caller asked for, not the temporary one whose write failed.
    EXPECT_EQ(error->path, path);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.conf"});
}

TEST(WriteFileAtomically, ACrashWhileWritingLeavesTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder.Path("settings.conf");
    WriteBytes(path, kOld);
    // The child dies of SIGXFSZ in the middle of its write.
    EXPECT_EQ(RunInChild([&path] {
                  rlimit limit{4096, RLIM_INFINITY};
                  setrlimit(RLIMIT_FSIZE, &limit);
                  // An ignored signal stays ignored across a fork, and the write would then fail
                  // with EFBIG and return. With the default action it ends the child, so the 0
                  // below is reached just when the write went through or came back with an error.
                  std::signal(SIGXFSZ, SIG_DFL);
                  settings::WriteFileAtomically(path, Large());
                  return 0;
              }),
              128 + SIGXFSZ);
    EXPECT_EQ(ReadBytes(path), kOld);
    // Only the temporary file it was writing is left beside it.
    const std::vector<std::string> names = folder.Names();
    // The names are sorted and "settings.conf" is the beginning of the other one, so the temporary
    // file is the second. Its size equals the limit, which shows that the child ended in the
    // middle of the content and not before it.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[1].starts_with("settings.conf.")) << names[1];
    EXPECT_EQ(std::filesystem::file_size(folder.Path(names[1])), 4096u);
}

TEST(WriteFileAtomically, AnUnwritableFolderLeavesTheOldFile) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.Path("ro"));
    const std::string path = folder.Path("ro/settings.conf");
    WriteBytes(path, kOld);
    // Mode 0555 lets the child look into the folder but not create a name in it. The replacement
    // needs a temporary file beside the old one, so it stops with EACCES before the old file is
    // touched.
    chmod(folder.Path("ro").c_str(), 0555);
    EXPECT_EQ(RunUnprivileged([&path] {
                  const auto error = settings::WriteFileAtomically(path, Large());
                  return error && error->action == SettingsError::Action::Write &&
                                 error->error == EACCES
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(folder.Names("ro"), std::vector<std::string>{"settings.conf"});
}

TEST(WriteFileAtomically, AFolderInTheFilesPlaceStays) {
    ScratchFolder folder;
    const std::string path = folder.Path("settings.conf");
    std::filesystem::create_directory(path);
    WriteBytes(path + "/inside", "kept");
    // A file cannot be renamed over a folder. The failure comes back as Write, and the name list
    // shows that no temporary file stays behind.
    const auto error = settings::WriteFileAtomically(path, "new");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->action, SettingsError::Action::Write);
    EXPECT_EQ(ReadBytes(path + "/inside"), "kept");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.conf"});
}

TEST(WriteFileAtomically, ReplacesWhatASymbolicLinkPointsTo) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.Path("dotfiles"));
    WriteBytes(folder.Path("dotfiles/chatcolor.conf"), kOld);
    // The link's target is relative, so it has to be resolved from the folder of the link and not
    // from the working folder. A rename onto the link's own path would put a plain file in its
    // place, which the is_symlink check would show.
    std::filesystem::create_symlink("dotfiles/chatcolor.conf", folder.Path("settings.conf"));
    ASSERT_EQ(settings::WriteFileAtomically(folder.Path("settings.conf"), "new"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("settings.conf")));
    EXPECT_EQ(ReadBytes(folder.Path("dotfiles/chatcolor.conf")), "new");
}

TEST(KeepAside, WritesACopyUnderAFreeNameAndNeverOverAnother) {
    ScratchFolder folder;
    const std::string path = folder.Path("settings.conf");
    WriteBytes(path, "damaged");
    const settings::KeptAside first = settings::KeepAside(path, "damaged");
    ASSERT_EQ(first.error, std::nullopt);
    EXPECT_EQ(first.path, path + ".corrupt");
    // The copy is made from the bytes passed in, not from the file, which still holds "damaged".
    // With ".corrupt" taken, the next name tried is ".corrupt.2"; there is no ".corrupt.1".
    const settings::KeptAside second = settings::KeepAside(path, "damaged again");
    ASSERT_EQ(second.error, std::nullopt);
    EXPECT_EQ(second.path, path + ".corrupt.2");
    EXPECT_EQ(ReadBytes(path + ".corrupt"), "damaged");
    EXPECT_EQ(ReadBytes(path + ".corrupt.2"), "damaged again");
    EXPECT_EQ(ReadBytes(path), "damaged");
    EXPECT_EQ(std::filesystem::status(first.path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// What a save never does: wait without end for another's lock, write over a file of a later
// format, write over a damaged file it could not keep aside, or leave its temporary files behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "settings/settingsfile.h"
#include "settings/settingsformat.h"
#include "settings/settingsstore.h"
#include "tests/settings/failuretext.h"
#include "tests/settings/scratchfolder.h"

namespace {

using settings::LoadReport;
using settings::SettingsError;
using settings::SettingsStore;

using namespace std::chrono_literals;

// A file of one preset and one kept line, as a save writes it.
std::string GoodFile() {
    // The tests also compare the file on disk with this text to see that a refused save left it
    // alone.
    return settings::FormatSettings(
        {{{"첫째", {clRed, clBlue}, 0}}, {{"인사", "[charname:x;1 0 0]"}}});
}

// Another process that holds the settings file's lock from its construction until Release or
// its destruction (or a minute, so that a test that goes wrong never leaves it behind).
class LockHolder {
  public:
    // Two pipes tie the processes together: over the first the child reports that it has the lock,
    // and the closing of the second tells it to let go. The constructor returns only after the
    // child has reported or ended, so Held is settled from then on. On failure Held is false and
    // Release has nothing to let go.
    explicit LockHolder(const std::string& path) {
        int taken[2];
        int release[2];
        if (pipe(taken) != 0 || pipe(release) != 0) {
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            // Unhandled, the alarm's signal ends the child, and the lock goes with its descriptor.
            alarm(60);
            close(taken[0]);
            // Were this copy of the write end left open, the child's read below would never see
            // the end of the pipe after the parent closes its own.
            close(release[1]);
            // The lock is taken on a separate file beside the settings file, created if needed.
            // Its folder must already exist, so the tests write the settings file first.
            const int fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0 || flock(fd, LOCK_EX) != 0) {
                // _exit leaves out the exit handlers and buffered output the child inherited from
                // the test program. The parent then reads the end of the pipe instead of a byte,
                // and Held stays false.
                _exit(1);
            }
            const char byte = 1;
            if (write(taken[1], &byte, 1) != 1) {
                _exit(1);
            }
            char ignored;
            // The parent never writes here, so this blocks until it closes its end or dies.
            while (read(release[0], &ignored, 1) > 0) {
            }
            _exit(0);
        }
        // The parent has to give up its own write end, or the read below would wait forever for a
        // child that ended without reporting.
        close(taken[1]);
        close(release[0]);
        release_ = release[1];
        char byte = 0;
        held_ = child_ > 0 && read(taken[0], &byte, 1) == 1;
        close(taken[0]);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Held() const { return held_; }

    // Closing the pipe ends the child's wait, and waitpid returns once the child is gone, so the
    // lock is free when this returns. Both members are reset to -1, which makes a second call,
    // such as the destructor's, do nothing.
    void Release() {
        if (release_ >= 0) {
            close(release_);
            release_ = -1;
        }
        if (child_ > 0) {
            int status = 0;
            waitpid(child_, &status, 0);
            child_ = -1;
        }
    }

  private:
    pid_t child_ = -1;
    // The write end of the release pipe. Nothing is written to it; closing it is the signal.
    int release_ = -1;
    // Whether the child got the lock at the start. Release does not clear it.
    bool held_ = false;
};

class SaveSafetyTest : public testing::Test {
  protected:
    std::string Path() const { return folder_.Path("chatcolor/settings.conf"); }
    SettingsStore Store() const {
        SettingsStore store(Path());
        // Short, so that the saves meant to be refused do not hold up the tests.
        store.SetLockPatience(300ms);
        return store;
    }
    void WriteFile(std::string_view bytes) const {
        std::filesystem::create_directories(folder_.Path("chatcolor"));
        WriteBytes(Path(), bytes);
    }
    std::vector<std::string> Names() const { return folder_.Names("chatcolor"); }

    ScratchFolder folder_;
};

TEST_F(SaveSafetyTest, ASaveGivesUpOnALockHeldElsewhereAndKeepsItsChanges) {
    WriteFile(GoodFile());
    SettingsStore store = Store();
    store.Load();
    store.PutPreset({"둘째", {clLime, clBlue}, 0});
    {
        LockHolder holder(Path());
        ASSERT_TRUE(holder.Held());
        const settings::SaveReport refused = store.Save();
        ASSERT_FALSE(refused.Saved());
        EXPECT_EQ(refused.error->action, SettingsError::Action::Lock);
        // The error names the settings file, not the lock file beside it.
        EXPECT_EQ(refused.error->path, Path());
        EXPECT_EQ(ReadBytes(Path()), GoodFile());
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_TRUE(store.IsUserPreset("둘째"));
    }
    // The same store saves without a second PutPreset, so the preset can only come from the
    // changes the refused save kept. The block above had to end first, as the holder's destructor
    // frees the lock.
    ASSERT_TRUE(store.Save().Saved());
    SettingsStore next = Store();
    next.Load();
    EXPECT_TRUE(next.IsUserPreset("둘째"));
}

TEST_F(SaveSafetyTest, ASaveTakesALockLetGoWhileItWaits) {
    WriteFile(GoodFile());
    SettingsStore store = Store();
    // Much longer than letting go should take, so that a slow machine does not turn the wait into
    // a refusal.
    store.SetLockPatience(60s);
    store.Load();
    store.PutPreset({"둘째", {clLime, clBlue}, 0});
    LockHolder holder(Path());
    ASSERT_TRUE(holder.Held());
    // Released from another thread because Save blocks this one. The join comes before the end of
    // the test, where the holder's destructor uses the same members.
    std::thread letGo([&holder] { holder.Release(); });
    const settings::SaveReport saved = store.Save();
    letGo.join();
    EXPECT_TRUE(saved.Saved()) << Described(*saved.error);
}

TEST_F(SaveSafetyTest, AFileOfANewerFormatIsReadAndNeverWrittenOver) {
    // The first line carries format 2, and the ease key and the palette section go with it. The
    // preset and the line around them must still be read.
    const std::string newer =
        "chatcolor-settings 2\n"
        "[preset]\nname=새 것\nstops=#FF0000 #0000FF\nsteps=most\nease=in\n"
        "[palette]\nname=p\n"
        "[line]\nname=인사\nmarkup=[charname:x;1 0 0]\n"
        "[end]\n";
    WriteFile(newer);
    SettingsStore store = Store();
    EXPECT_EQ(store.Load().state, LoadReport::State::Newer);
    EXPECT_TRUE(store.IsUserPreset("새 것"));
    ASSERT_NE(store.FindKeptLine("인사"), nullptr);

    store.PutPreset({"내 것", {clLime, clBlue}, 0});
    const settings::SaveReport first = store.Save();
    ASSERT_FALSE(first.Saved());
    EXPECT_EQ(first.error->action, SettingsError::Action::NewerFormat);
    EXPECT_FALSE(first.toldBefore);
    store.DeleteKeptLine("인사");
    const settings::SaveReport second = store.Save();
    ASSERT_FALSE(second.Saved());
    EXPECT_EQ(second.error->action, SettingsError::Action::NewerFormat);
    // Said once is enough.
    EXPECT_TRUE(second.toldBefore);
    EXPECT_EQ(ReadBytes(Path()), newer);
    // Neither a temporary file nor a copy kept aside may appear beside the file; only the lock
    // file is new.
    EXPECT_EQ(Names(), (std::vector<std::string>{"settings.conf", "settings.conf.lock"}));
    EXPECT_TRUE(store.IsUserPreset("내 것"));
    EXPECT_EQ(store.FindKeptLine("인사"), nullptr);
    EXPECT_TRUE(store.HasUnsavedChanges());

    // Once the file is gone (the user chose this version), the changes go to a file of its own.
    std::filesystem::remove(Path());
    const settings::SaveReport third = store.Save();
    ASSERT_TRUE(third.Saved()) << Described(*third.error);
    SettingsStore next = Store();
    EXPECT_EQ(next.Load().state, LoadReport::State::Read);
    EXPECT_TRUE(next.IsUserPreset("내 것"));
    // A later refusal is said again.
    WriteFile(newer);
    store.PutPreset({"셋째", {clLime, clBlue}, 0});
    // This is the same store that was told before, but a save has succeeded since, so the refusal
    // counts as new.
    EXPECT_FALSE(store.Save().toldBefore);
}

TEST_F(SaveSafetyTest, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    // The kept line's name damaged, and a long line of junk after it for the size limit below.
    const std::string name = "name=인사";
    std::string damaged = GoodFile();
    // A tab is a blank, so no name is left once it is trimmed. The file then loads as Damaged, and
    // a save has to keep a copy aside before writing.
    damaged.replace(damaged.find(name), name.size(), "name=\t");
    damaged += std::string(20000, 'j') + "\n";
    const struct {
        const char* what;
        std::function<void()> arrange;
        rlim_t fileSizeLimit;
    } cases[] = {
        {"every name beside it taken",
         [this] {
             WriteBytes(Path() + ".corrupt", "");
             // With the plain .corrupt above, this takes a hundred names, up to .corrupt.100. If
             // KeepAside tried further numbers it would find a free one and this case would fail.
             for (int number = 2; number <= 100; ++number) {
                 WriteBytes(Path() + ".corrupt." + std::to_string(number), "");
             }
         },
         RLIM_INFINITY},
        {"the copy failing half-way", [] {}, 8192},
    };
    for (const auto& c : cases) {
        // The first case leaves a hundred files behind, which would also block the copy in the
        // second and hide the failure it is meant to cause.
        std::filesystem::remove_all(folder_.Path("chatcolor"));
        WriteFile(damaged);
        c.arrange();
        SettingsStore store = Store();
        EXPECT_EQ(store.Load().state, LoadReport::State::Damaged) << c.what;
        store.PutPreset({"둘째", {clLime, clBlue}, 0});
        settings::SaveReport report;
        {
            rlimit previous{};
            getrlimit(RLIMIT_FSIZE, &previous);
            // Only the soft limit is lowered. An unprivileged process could not raise the hard
            // limit again, and the later tests run in this same process. At 8192 bytes the copy of
            // more than 20000 fails part of the way through.
            rlimit lowered{std::min(c.fileSizeLimit, previous.rlim_max), previous.rlim_max};
            setrlimit(RLIMIT_FSIZE, &lowered);
            // By default this signal would kill the test program. Ignored, it lets the write fail
            // with an error that Save can report.
            const auto handler = std::signal(SIGXFSZ, SIG_IGN);
            report = store.Save();
            // The limit goes back before the handler, so no write can meet the low limit with the
            // deadly default in place.
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, handler);
        }
        ASSERT_FALSE(report.Saved()) << c.what;
        EXPECT_EQ(report.error->action, SettingsError::Action::KeepAside) << c.what;
        EXPECT_EQ(ReadBytes(Path()), damaged) << c.what;
        EXPECT_TRUE(store.HasUnsavedChanges()) << c.what;
    }
}

TEST_F(SaveSafetyTest, TheNextSaveRemovesTheTemporaryFilesOfASaveThatCrashed) {
    WriteFile(GoodFile());
    // A save that dies of SIGXFSZ while it writes its temporary file.
    EXPECT_EQ(RunInChild([this] {
                  SettingsStore store = Store();
                  store.Load();
                  store.PutKeptLine({"긴 줄", std::string(settings::kMaxKeptLineMarkupBytes, 'x')});
                  rlimit limit{4096, RLIM_INFINITY};
                  setrlimit(RLIMIT_FSIZE, &limit);
                  // Set explicitly, because an ignored signal is inherited and the save would then
                  // fail politely instead of dying. RunInChild reports such a death as 128 plus
                  // the signal's number; the 0 below would mean that the save returned.
                  std::signal(SIGXFSZ, SIG_DFL);
                  store.Save();
                  return 0;
              }),
              128 + SIGXFSZ);
    const std::vector<std::string> afterCrash = Names();
    ASSERT_EQ(afterCrash.size(), 3u);
    // The names come sorted, and the temporary file's sorts after settings.conf and
    // settings.conf.lock.
    const std::string leftover = afterCrash[2];
    // Names of the user's or of other programs, beside ours.
    const std::vector<std::string> others{"settings.conf.backup", "settings.conf.saving-x",
                                          "settings.conf.corrupt", "other.conf.saving-AbC123",
                                          "settings.conf.saving-AbC1234"};
    for (const std::string& name : others) {
        WriteBytes(folder_.Path("chatcolor/" + name), "keep");
    }
    // This suffix has six characters, like AbC123 and unlike the one or seven of the near misses
    // above, but it belongs to a folder, which must stay.
    std::filesystem::create_directory(folder_.Path("chatcolor/settings.conf.saving-Folder"));

    SettingsStore store = Store();
    store.Load();
    store.PutPreset({"둘째", {clLime, clBlue}, 0});
    {
        // Under another's lock its temporary file may be the other's own: it stays.
        LockHolder holder(Path());
        ASSERT_TRUE(holder.Held());
        EXPECT_FALSE(store.Save().Saved());
        EXPECT_TRUE(std::filesystem::exists(folder_.Path("chatcolor/" + leftover)));
    }
    ASSERT_TRUE(store.Save().Saved());
    std::vector<std::string> expected = others;
    expected.insert(expected.end(),
                    {"settings.conf", "settings.conf.lock", "settings.conf.saving-Folder"});
    // Names lists the folder in sorted order, so the expected names are sorted too. The leftover
    // is missing from them: the save that got the lock removed it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected) << leftover;
}

}  // namespace

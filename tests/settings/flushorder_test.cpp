// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which the settings file reaches the disk. The flushes and renames of the code
// under test go through this program's own fsync, fdatasync and rename, which note each call
// before they call the C library's: a file that is renamed before it is flushed can be empty
// after a power loss, however whole it looked before.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/settingsfile.h"
#include "tests/settings/scratchfolder.h"

namespace {

struct Call {
    enum class Kind { Flush, Rename };
    Kind kind;
    std::string path;  // what was flushed, or the name renamed from
    std::string to;
};

bool recording = false;

std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

std::string PathOfDescriptor(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    return length < 0 ? std::string() : std::string(path, static_cast<std::size_t>(length));
}

void NoteFlush(int fd) {
    if (recording) {
        Calls().push_back({Call::Kind::Flush, PathOfDescriptor(fd), {}});
    }
}

template <class Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::string Canonical(const std::string& path) {
    return std::filesystem::weakly_canonical(path).string();
}

class FlushOrderTest : public testing::Test {
  protected:
    void SetUp() override {
        Calls().clear();
        recording = true;
    }
    void TearDown() override { recording = false; }

    // The position of the first call of that kind on that path, or -1.
    static int Position(Call::Kind kind, const std::string& path, int from = 0) {
        const std::vector<Call>& calls = Calls();
        for (int i = from; i < static_cast<int>(calls.size()); ++i) {
            if (calls[static_cast<std::size_t>(i)].kind == kind &&
                Canonical(calls[static_cast<std::size_t>(i)].path) == Canonical(path)) {
                return i;
            }
        }
        return -1;
    }

    ScratchFolder folder_;
};

TEST_F(FlushOrderTest, TheNewFileIsOnDiskBeforeItTakesTheOldOnesName) {
    const std::string path = folder_.Path("settings.conf");
    WriteBytes(path, "old");
    ASSERT_EQ(settings::WriteFileAtomically(path, "new"), std::nullopt);
    recording = false;
    int rename = -1;
    for (int i = 0; i < static_cast<int>(Calls().size()); ++i) {
        const Call& call = Calls()[static_cast<std::size_t>(i)];
        if (call.kind == Call::Kind::Rename && Canonical(call.to) == Canonical(path)) {
            rename = i;
        }
    }
    ASSERT_GE(rename, 0) << "the file was not renamed into place";
    const std::string temporary = Calls()[static_cast<std::size_t>(rename)].path;
    const int flush = Position(Call::Kind::Flush, temporary);
    EXPECT_GE(flush, 0) << temporary << " was never flushed";
    EXPECT_LT(flush, rename) << temporary << " was flushed after it was renamed";
    // The folder's entry for the new file, after the rename.
    EXPECT_GE(Position(Call::Kind::Flush, folder_.Path(), rename + 1), 0);
}

TEST_F(FlushOrderTest, ACopyKeptAsideIsOnDiskBeforeItIsTold) {
    const std::string path = folder_.Path("settings.conf");
    WriteBytes(path, "damaged");
    const settings::KeptAside kept = settings::KeepAside(path, "damaged");
    recording = false;
    ASSERT_EQ(kept.error, std::nullopt);
    EXPECT_GE(Position(Call::Kind::Flush, kept.path), 0) << kept.path << " was never flushed";
}

}  // namespace

// The calls the code under test makes, noted, then passed on.
extern "C" int fsync(int fd) {
    NoteFlush(fd);
    static const auto real = Real<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    NoteFlush(fd);
    static const auto real = Real<int (*)(int)>("fdatasync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (recording) {
        Calls().push_back({Call::Kind::Rename, from, to});
    }
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

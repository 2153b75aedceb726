// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/settings/scratchfolder.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {

// Gives each test a temporary folder that is deleted with its contents, whole-file reading and
// writing, and a way to run a function in a forked child whose outcome comes back as one integer.
// RunUnprivileged builds on RunInChild, and both end in WaitFor. Root is given up inside the child
// only, so the parent keeps its rights for later checks and for the clean-up.
constexpr uid_t kNobody = 65534;

int WaitFor(pid_t child) {
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again; any other failure gives -1.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // An exit code of 3 comes back as 3, and death by signal 9 as 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ScratchFolder::ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                          "/chatcolor-settings-XXXXXX";
    // mkdtemp replaces the X's inside the string itself, so `pattern` holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
    // The unprivileged child must reach it.
    std::filesystem::permissions(
        path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                   std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                   std::filesystem::perms::others_exec);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // A folder without owner rights could not be emptied. The iterator yields a folder before
        // it descends, so the added rights are there in time. Links are skipped because changing
        // permissions would act on their target.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Names(std::string_view folder) const {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.empty() ? path_ : Path(folder))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::optional<std::string> ReadBytes(const std::string& path) {
    // A file that cannot be opened gives nullopt, while an empty one gives an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // Only the low 8 bits of the result reach the parent, so `body` should return 0 to 255.
        _exit(body());
    }
    return child < 0 ? -1 : WaitFor(child);
}

int RunUnprivileged(const std::function<int()>& body) {
    return RunInChild([&body] {
        // The groups must go before the user, since after setuid the process may no longer change
        // them. Code 99 keeps a failed switch from passing as the 0 that tests expect.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            return 99;
        }
        return body();
    });
}

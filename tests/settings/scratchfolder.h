// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A folder of its own for each test of the settings file, and the means to make the file
// unreadable or unwritable for the code under test even when the tests run as root.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string Path(std::string_view name) const { return path_ + "/" + std::string(name); }
    // The names in the folder, sorted.
    std::vector<std::string> Names(std::string_view folder = {}) const;

  private:
    std::string path_;
};

void WriteBytes(const std::string& path, std::string_view bytes);
std::optional<std::string> ReadBytes(const std::string& path);

// Runs `body` in a child process that has no privileges to pass permissions by (as the user
// nobody when the tests run as root) and gives its exit code, or 128 + the signal that ended
// it. The child ends with _exit, so nothing of the test's own state is torn down twice.
int RunUnprivileged(const std::function<int()>& body);
// Runs `body` in a child process as it is.
int RunInChild(const std::function<int()>& body);

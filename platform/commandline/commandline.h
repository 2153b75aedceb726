// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the command line asks for before Qt is started: the window, the help, the version
// or a refusal with its message. Printing and the exit codes are left to app/main.cpp; what Qt's
// own options do is left to Qt.

#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class CommandLineAction {
    Run,          // open the window; Qt reads its own options itself
    ShowHelp,     // -h, --help
    ShowVersion,  // -v, --version
    Refuse,       // an unknown option, a missing value or an argument that is no option
};

struct CommandLineRequest {
    CommandLineAction action = CommandLineAction::Run;
    // For Refuse: the one line that says what is wrong, without its line break.
    std::string diagnostic;
};

// Reads the arguments after the program's name from left to right: the first that asks for the
// help or the version, or that cannot be taken, decides. Qt's options (in "-" and "--" form) are
// passed over with their values, so "-qwindowtitle --help" opens the window with that title. The
// program opens no files: any argument that is not an option is refused, as is everything after
// "--".
CommandLineRequest ReadCommandLine(std::span<const std::string_view> arguments);
CommandLineRequest ReadCommandLine(int argc, char** argv);

// What --help and --version print, each ending in a line break.
std::string HelpText();
std::string VersionText();

// The exit code of a refused command line, as command-line programs use it for a wrong usage.
inline constexpr int kUsageExitCode = 2;

}  // namespace platform

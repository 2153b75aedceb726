// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandline/commandline.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
namespace {

// The options Qt 6 takes from the command line (QGuiApplication, QApplication, QCoreApplication
// and the X11 platform plugin), named without their leading dash; Qt reads each in "-" and "--"
// form. The X11 ones are harmless under another platform, which leaves them unread.
constexpr std::array<std::string_view, 17> kQtOptionsWithValue = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "style",
    "stylesheet",
    "qmljsdebugger",
    "geometry",
    "icon",
    "title",
    "display",
    "name",
    "visual",
};
// These take no value, so the argument after one is read as an option of its own.
constexpr std::array<std::string_view, 7> kQtFlags = {
    "reverse", "widgetcount", "testability", "nograb", "dograb", "qdebug", "qdevel",
};
// The options Qt also reads as "-style=NAME".
constexpr std::array<std::string_view, 3> kQtOptionsWithJoinedValue = {
    "style=",
    "stylesheet=",
    "qmljsdebugger=",
};

constexpr std::string_view kSeeHelp = " (chatcolor --help lists the options)";

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The "=" is part of each prefix, so "style=fusion" passes while "platform=xcb" is refused as
// unknown.
bool HasJoinedValue(std::string_view name) {
    return std::any_of(kQtOptionsWithJoinedValue.begin(), kQtOptionsWithJoinedValue.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

// Builds the whole line, for example "chatcolor: unknown option '-foo' (chatcolor --help lists the
// options)".
CommandLineRequest Refusal(std::string diagnostic) {
    return {CommandLineAction::Refuse, "chatcolor: " + diagnostic + std::string(kSeeHelp)};
}

std::string Quoted(std::string_view argument) {
    return "'" + std::string(argument) + "'";
}

}  // namespace

CommandLineRequest ReadCommandLine(std::span<const std::string_view> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Compared with its dashes, so "-help" and "--h" are not taken for the help and end as
        // unknown options.
        if (argument == "-h" || argument == "--help") {
            return {CommandLineAction::ShowHelp, {}};
        }
        if (argument == "-v" || argument == "--version") {
            return {CommandLineAction::ShowVersion, {}};
        }
        // Handled before the dashes are stripped, which would leave an empty name and an "unknown
        // option" message. A "--" at the end is accepted and opens the window.
        if (argument == "--") {
            if (i + 1 < arguments.size()) {
                return Refusal("unexpected argument " + Quoted(arguments[i + 1]) +
                               ": the program opens no files");
            }
            break;
        }
        // An empty argument and a lone "-" are refused here too, so the name below has at least
        // one character.
        if (argument.size() < 2 || argument.front() != '-') {
            return Refusal("unexpected argument " + Quoted(argument) +
                           ": the program opens no files");
        }
        std::string_view name = argument.substr(1);
        // One further dash at most is dropped: "---style" becomes "-style", which no list holds.
        if (name.starts_with('-')) {
            name.remove_prefix(1);
        }
        if (Contains(kQtOptionsWithValue, name)) {
            if (i + 1 == arguments.size()) {
                return Refusal("option " + Quoted(argument) + " needs a value");
            }
            // The value is skipped unread, so it may begin with a dash or look like another
            // option.
            ++i;
        } else if (!Contains(kQtFlags, name) && !HasJoinedValue(name)) {
            return Refusal("unknown option " + Quoted(argument));
        }
    }
    // The defaults of CommandLineRequest: Run, with no diagnostic.
    return {};
}

// Starts at 1 to leave out the program's name; with no arguments the result is Run. The views
// point into argv, and the request keeps its own copy of any text it quotes.
CommandLineRequest ReadCommandLine(int argc, char** argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return ReadCommandLine(arguments);
}

// The names and exit codes are written out by hand: a new option in ReadCommandLine or a change to
// kUsageExitCode has to be repeated here.
std::string HelpText() {
    return "Usage: chatcolor [OPTION]...\n"
           "Colour parts of a chat line and copy it as the game's colour markup.\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "  -v, --version    show the version and exit\n"
           "\n"
           "Qt's own options, such as -platform NAME, -style NAME and -display DISPLAY,\n"
           "are taken as in every Qt program. The program opens no files.\n"
           "\n"
           "Exit status: 0 when the window is closed, 1 when no graphical display can be\n"
           "reached, 2 for a command line it cannot take.\n";
}

std::string VersionText() {
    // The literals are joined at compile time, so CHATCOLOR_VERSION must be defined as a quoted
    // string.
    return "chatcolor " CHATCOLOR_VERSION "\n";
}

}  // namespace platform

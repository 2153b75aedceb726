// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandline/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using platform::CommandLineAction;
using platform::ReadCommandLine;

namespace {

// Pins down what the program does with its command line: run, show help, show version or refuse
// with a message. Each row of the table holds a list of arguments and the expected outcome; the
// parameterised test passes the arguments to ReadCommandLine and compares both the action and the
// diagnostic. Two plain tests cover what the table leaves out: the form that takes argc and argv,
// and the help and version texts. The rows hold views, so their arguments must be literals or
// other text that outlives the test.
struct Case {
    std::vector<std::string_view> arguments;
    CommandLineAction action;
    // Compared in each row, so an empty string here demands that running, help and version give no
    // message.
    std::string diagnostic;  // for a refusal
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// The brackets keep an empty argument visible: a row of one empty string prints [], a row without
// arguments prints nothing.
void PrintTo(const Case& c, std::ostream* out) {
    for (std::string_view argument : c.arguments) {
        *out << '[' << argument << ']';
    }
}

class CommandLineTable : public testing::TestWithParam<Case> {};

// Expectations rather than assertions, so a wrong action doesn't hide a wrong message.
TEST_P(CommandLineTable, DecidesAsTheFirstDecisiveArgumentSays) {
    const platform::CommandLineRequest request = ReadCommandLine(GetParam().arguments);
    EXPECT_EQ(request.action, GetParam().action);
    EXPECT_EQ(request.diagnostic, GetParam().diagnostic);
}

// A std::string because the rows append it with +, which two plain literals don't support.
const std::string kSeeHelp = " (chatcolor --help lists the options)";

// Rows are numbered by position in the test names, so a row put in the middle renumbers those
// after it. A value is consumed before the search for a decisive argument goes on: in
// -qwindowtitle notes.txt --version the title takes notes.txt, which is then no stray file, and
// --version decides.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTable,
    testing::Values(
        Case{{}, CommandLineAction::Run, ""}, Case{{"--help"}, CommandLineAction::ShowHelp, ""},
        Case{{"-h"}, CommandLineAction::ShowHelp, ""},
        Case{{"--version"}, CommandLineAction::ShowVersion, ""},
        Case{{"-v"}, CommandLineAction::ShowVersion, ""},
        // The first decisive argument wins, as in the GNU tools.
        Case{{"--version", "--help"}, CommandLineAction::ShowVersion, ""},
        Case{{"--help", "--bogus"}, CommandLineAction::ShowHelp, ""},
        Case{{"--bogus", "--help"},
             CommandLineAction::Refuse,
             "chatcolor: unknown option '--bogus'" + kSeeHelp},
        // Not our options, though they look alike.
        Case{{"-help"}, CommandLineAction::Refuse, "chatcolor: unknown option '-help'" + kSeeHelp},
        Case{{"---help"},
             CommandLineAction::Refuse,
             "chatcolor: unknown option '---help'" + kSeeHelp},
        Case{{"-hv"}, CommandLineAction::Refuse, "chatcolor: unknown option '-hv'" + kSeeHelp},
        Case{{"--help=x"},
             CommandLineAction::Refuse,
             "chatcolor: unknown option '--help=x'" + kSeeHelp},
        // Files: the program opens none.
        Case{{"notes.txt"},
             CommandLineAction::Refuse,
             "chatcolor: unexpected argument 'notes.txt': the program opens no files" + kSeeHelp},
        Case{{"-"},
             CommandLineAction::Refuse,
             "chatcolor: unexpected argument '-': the program opens no files" + kSeeHelp},
        Case{{""},
             CommandLineAction::Refuse,
             "chatcolor: unexpected argument '': the program opens no files" + kSeeHelp},
        Case{{"--", "--help"},
             CommandLineAction::Refuse,
             "chatcolor: unexpected argument '--help': the program opens no files" + kSeeHelp},
        Case{{"--"}, CommandLineAction::Run, ""},
        // Qt's options, with their values, in both forms.
        Case{{"-platform", "offscreen"}, CommandLineAction::Run, ""},
        Case{{"--platform", "xcb", "-style", "fusion", "-display", ":1"},
             CommandLineAction::Run,
             ""},
        Case{{"-style=fusion", "--stylesheet=a.qss", "-reverse", "--nograb"},
             CommandLineAction::Run,
             ""},
        Case{{"-qwindowgeometry",
              "100x20+0+0",
              "-qwindowtitle",
              "t",
              "-qwindowicon",
              "i.png",
              "-platformtheme",
              "gtk3",
              "-platformpluginpath",
              "/p",
              "-plugin",
              "evdevtouch",
              "-session",
              "s",
              "-geometry",
              "1x1",
              "-title",
              "t",
              "-icon",
              "i",
              "-name",
              "n",
              "-visual",
              "truecolor",
              "-stylesheet",
              "a.qss",
              "-qmljsdebugger",
              "port:1"},
             CommandLineAction::Run,
             ""},
        Case{{"-widgetcount", "-testability", "-dograb", "-qdebug", "-qdevel"},
             CommandLineAction::Run,
             ""},
        // A Qt option's value is the value, whatever it looks like.
        Case{{"-qwindowtitle", "--help"}, CommandLineAction::Run, ""},
        Case{{"-qwindowtitle", "notes.txt", "--version"}, CommandLineAction::ShowVersion, ""},
        Case{{"-platform"},
             CommandLineAction::Refuse,
             "chatcolor: option '-platform' needs a value" + kSeeHelp},
        Case{{"-style", "fusion", "--display"},
             CommandLineAction::Refuse,
             "chatcolor: option '--display' needs a value" + kSeeHelp},
        // Qt reads no joined value of these: Qt would ignore them, so they are refused.
        Case{{"--platform=offscreen"},
             CommandLineAction::Refuse,
             "chatcolor: unknown option '--platform=offscreen'" + kSeeHelp},
        Case{{"-sync"}, CommandLineAction::Refuse, "chatcolor: unknown option '-sync'" + kSeeHelp},
        Case{{"-platform", "offscreen", "notes.txt"},
             CommandLineAction::Refuse,
             "chatcolor: unexpected argument 'notes.txt': the program opens no files" + kSeeHelp}));

TEST(CommandLine, ReadsTheArgumentsAfterTheProgramsName) {
    // Arrays rather than literals, since argv needs pointers to writable char.
    char program[] = "--help";  // as a program's name it decides nothing
    char option[] = "--version";
    char* argv[] = {program, option, nullptr};
    // The count alone sets the end: --version is already in argv[1], but with a count of 1 it must
    // not be read.
    EXPECT_EQ(ReadCommandLine(1, argv).action, CommandLineAction::Run);
    EXPECT_EQ(ReadCommandLine(2, argv).action, CommandLineAction::ShowVersion);
}

TEST(CommandLine, HelpNamesEveryOptionOfItsOwnAndEndsInALineBreak) {
    const std::string help = platform::HelpText();
    for (const char* option : {"-h, --help", "-v, --version", "-platform"}) {
        // Streams the option into the failure message, since the loop would otherwise not tell
        // which one is absent.
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The full stop before the line break also catches a text cut off in mid-sentence.
    EXPECT_TRUE(help.ends_with(".\n"));
    EXPECT_TRUE(platform::VersionText().starts_with("chatcolor "));
    EXPECT_TRUE(platform::VersionText().ends_with("\n"));
}

}  // namespace

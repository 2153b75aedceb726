// SPDX-License-Identifier: GPL-3.0-or-later

// The program's entry: it answers the command line (platform/commandline), checks that a window
// can be shown at all (platform/display) and that Qt's platform starts on it
// (platform/application), starts watching the clipboard before any window can have the keyboard
// focus (platform/clipboard), then leaves everything to the application and the main form
// (platform/application, ui/Unit1).

#include <cstdio>
#include <string>

#include "platform/application/application.h"
#include "platform/application/platformstart.h"
#include "platform/clipboard/selectionowner.h"
#include "platform/commandline/commandline.h"
#include "platform/display/display.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
    // Answered before the display is looked for: the help and the version need none.
    switch (const platform::CommandLineRequest request = platform::ReadCommandLine(argc, argv);
            request.action) {
        case platform::CommandLineAction::ShowHelp:
            std::fputs(platform::HelpText().c_str(), stdout);
            return 0;
        case platform::CommandLineAction::ShowVersion:
            std::fputs(platform::VersionText().c_str(), stdout);
            return 0;
        case platform::CommandLineAction::Refuse:
            std::fprintf(stderr, "%s\n", request.diagnostic.c_str());
            return platform::kUsageExitCode;
        case platform::CommandLineAction::Run:
            break;
    }
    // Qt would abort with a message about reinstalling the application.
    platform::ReachedDisplay display = platform::ReachGraphicalDisplay(argc, argv);
    const std::string noDisplay = platform::NoDisplayMessage(argc, argv);
    if (!display) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }
    // The display may still fail Qt (it went away, or the platform named does not exist).
    platform::PlatformStartWatch watch(noDisplay);
    TApplication application(argc, argv);
    watch.Started();
    display.Release();
    WatchClipboardOwner();
    Application->CreateForm(Form1);
    return Application->Run();
}

// SPDX-License-Identifier: GPL-3.0-or-later

// The program's entry: it checks that a window can be shown at all (platform/display), starts
// watching the clipboard before any window can have the keyboard focus (platform/clipboard), then
// leaves everything to the application and the main form (platform/application, ui/Unit1).

#include <cstdio>

#include "platform/application/application.h"
#include "platform/clipboard/selectionowner.h"
#include "platform/display/display.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
    // Qt would abort with a message about reinstalling the application.
    if (!platform::GraphicalDisplayReachable(argc, argv)) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(platform::kNoDisplayMessage.size()),
                     platform::kNoDisplayMessage.data());
        return 1;
    }
    TApplication application(argc, argv);
    WatchClipboardOwner();
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}

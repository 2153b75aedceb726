// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "platform/application/application.h"
#include "tests/support/privatesettings.h"

int RunFindingsTests(int argc, char** argv);
int RunSessionTests(int argc, char** argv);

// session_tests [sessions|findings] [Qt Test options]: the random sessions, the short
// reproductions of what they found, or (without a choice) both.
int main(int argc, char** argv) {
    UsePrivateSettingsFolder();
    TApplication application(argc, argv);
    bool sessions = true;
    bool findings = true;
    if (argc > 1 &&
        (std::strcmp(argv[1], "sessions") == 0 || std::strcmp(argv[1], "findings") == 0)) {
        sessions = std::strcmp(argv[1], "sessions") == 0;
        findings = !sessions;
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    int failures = 0;
    if (findings) {
        failures += RunFindingsTests(argc, argv);
    }
    if (sessions) {
        failures += RunSessionTests(argc, argv);
    }
    return failures;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include <cstring>
#include <utility>
#include <vector>

#include "tests/field/fieldwindow.h"
#include "tests/support/shownexceptions.h"

// Runs every test class; "--only <class>" runs one, so that Qt Test's own arguments (test
// function names among them) apply to that class alone.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    RecordShownExceptions();

    const std::pair<const char*, int (*)(int, char**)> classes[] = {
        {"MenuTest", RunMenuTests},
        {"TextModelTest", RunTextModelTests},
        {"InputTest", RunInputTests},
        {"CommandTest", RunCommandTests},
        {"MimeReadsTest", RunMimeReadsTests},
        {"ColouredRunsTest", RunColouredRunsTests},
        {"CompositionTest", RunCompositionTests},
    };
    const char* only = nullptr;
    std::vector<char*> args(argv, argv + argc);
    if (args.size() >= 3 && std::strcmp(args[1], "--only") == 0) {
        only = args[2];
        args.erase(args.begin() + 1, args.begin() + 3);
    }
    int failures = 0;
    for (const auto& [name, run] : classes) {
        if (!only || std::strcmp(only, name) == 0) {
            failures += run(static_cast<int>(args.size()), args.data());
        }
    }
    return failures;
}

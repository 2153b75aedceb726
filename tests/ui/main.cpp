// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "platform/application/application.h"
#include "tests/support/privatesettings.h"

// Runs the UI test classes one after another in a single process and returns the sum of their
// results, so zero means that all passed.
QObject* NewForm1Test();
QObject* NewCopyTest();
QObject* NewColourCommandsTest();
QObject* NewMarkupCommandsTest();
QObject* NewCompositionCommandsTest();
QObject* NewOwnTextsTest();
QObject* NewAccessibilityTest();
QObject* NewGradientDialogTest();
QObject* NewGradientStopsTest();
QObject* NewKeptLinesTest();

int main(int argc, char** argv) {
    // This comes before the application and the tests, so neither can touch the user's own
    // settings.
    UsePrivateSettingsFolder();
    TApplication application(argc, argv);
    int failures = 0;
    for (QObject* test :
         {NewForm1Test(), NewCopyTest(), NewColourCommandsTest(), NewMarkupCommandsTest(),
          NewCompositionCommandsTest(), NewOwnTextsTest(), NewAccessibilityTest(),
          NewGradientDialogTest(), NewGradientStopsTest(), NewKeptLinesTest()}) {
        failures += QTest::qExec(test, argc, argv);
        delete test;
    }
    return failures;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTest>

#include <memory>

#include "tests/toolbar/toolbartests.h"

// Runs the three test objects in turn under one QApplication and reduces their summed failure
// counts to exit code 0 or 1.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    for (auto* make : {&NewPlacementTest, &NewImageListTest, &NewToolBarTest}) {
        std::unique_ptr<QObject> test(make());
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

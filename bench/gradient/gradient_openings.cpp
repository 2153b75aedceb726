// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the gradient dialog from the main window's command over and over, closing it with Return
// and Escape in turn as a user does, and prints the heap in use (glibc's mallinfo2, the main
// arena's allocated bytes) and the resident size after chosen numbers of openings, with the
// growth per opening since the row before. Repeated openings should leave the heap flat after the
// first few: whatever each opening still leaves behind shows as bytes per opening.
//
// Usage: gradient_openings [OPENINGS]  (500 by default). Runs on the display it finds (start it
// under Xvfb to measure what an X11 desktop costs; the X11 style draws icons on the dialog's
// buttons), or offscreen when there is none.

#include <malloc.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/application/application.h"
#include "tests/support/formcontrols.h"
#include "ui/Unit1.h"
#include "ui/gradientdialog.h"

namespace {

struct Figures {
    long long heap;  // bytes
    long long rss;   // kB
};

long long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toLongLong();
        }
    }
    return -1;
}

Figures Measure() {
    return {static_cast<long long>(mallinfo2().uordblks), ResidentKb()};
}

// Closes the dialog once it is on the screen, with the key a user would press.
void CloseWhenShown(int opening, int& accepted) {
    QTimer::singleShot(0, [opening, &accepted] {
        auto* dialog = qobject_cast<TGradientDialog*>(QApplication::activeModalWidget());
        if (!dialog || !QTest::qWaitForWindowExposed(dialog)) {
            std::fprintf(stderr, "the gradient dialog did not show at opening %d\n", opening);
            std::exit(1);
        }
        const bool ok = opening % 2 == 1;
        QObject::connect(dialog, &QDialog::accepted, [&accepted] { ++accepted; });
        // The key goes where the dialog's focus is, which the application's may not have reached.
        QWidget* focused = dialog->focusWidget();
        QTest::keyClick(focused ? focused : dialog, ok ? Qt::Key_Return : Qt::Key_Escape);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication application(argc, argv);
    const int openings = argc > 1 ? std::atoi(argv[1]) : 500;
    Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowActive(Form1)) {
        std::fprintf(stderr, "the main window did not show\n");
        return 1;
    }
    Controls(Form1).RichEdit()->setFocus();
    for (const QChar c : QStringLiteral("안녕하세요 chat 가나다라")) {
        QTest::sendKeyEvent(QTest::Click, Controls(Form1).RichEdit(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }

    const std::set<int> shown{1, 2, 5, 10, 50, 100, 200, 300, 400, 500, 1000, 2000, openings};
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("%8s %12s %10s %14s\n", "openings", "heap B", "VmRSS kB", "B/opening");
    const Figures start = Measure();
    std::printf("%8d %12lld %10lld\n", 0, start.heap, start.rss);
    Figures last = start;
    int lastOpening = 0;
    int accepted = 0;
    for (int opening = 1; opening <= openings; ++opening) {
        CloseWhenShown(opening, accepted);
        Controls(Form1).N5()->Click();
        QApplication::processEvents();
        if (shown.contains(opening)) {
            const Figures now = Measure();
            std::printf("%8d %12lld %10lld %14.0f\n", opening, now.heap, now.rss,
                        static_cast<double>(now.heap - last.heap) / (opening - lastOpening));
            last = now;
            lastOpening = opening;
        }
    }
    std::printf("closed with OK %d times, with Cancel %d times\n", accepted, openings - accepted);
    delete Form1;
    return 0;
}

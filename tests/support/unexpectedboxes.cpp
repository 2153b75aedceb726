// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/unexpectedboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {

// Polls the active modal window from one timer and deals with a message box that has stayed up too
// long. The single Watch holds both the settings and the box being timed. WatchForUnexpectedBoxes
// fills it and starts the timer, whose every tick runs Look, which reports the box first and
// closes it after.
struct Watch {
    std::chrono::milliseconds patience{0};
    std::function<void(const QString&)> report;
    QPointer<QMessageBox> box;  // the box up now, and since when
    std::chrono::steady_clock::time_point since;
    QPointer<QTimer> timer;
};

Watch& TheWatch() {
    static Watch watch;
    return watch;
}

void Look() {
    Watch& watch = TheWatch();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    const auto now = std::chrono::steady_clock::now();
    // A change of box, or to none, restarts the clock, so patience counts from the first poll that
    // sees the box, not from its showing.
    if (box != watch.box) {
        watch.box = box;
        watch.since = now;
        return;
    }
    if (!box || now - watch.since < watch.patience) {
        return;
    }
    // Forgotten before the report, so a box that survives the click is timed afresh.
    watch.box = nullptr;
    watch.report(box->windowTitle() + QStringLiteral(": ") + box->text());
    QAbstractButton* button = box->escapeButton();
    if (!button) {
        button = box->defaultButton();
    }
    if (!button) {
        button = box->buttons().value(0);
    }
    if (button) {
        button->click();
    } else {
        box->done(0);
    }
}

}  // namespace

void WatchForUnexpectedBoxes(std::chrono::milliseconds patience,
                             std::function<void(const QString& box)> report) {
    Watch& watch = TheWatch();
    watch.patience = patience;
    watch.report = std::move(report);
    watch.box = nullptr;
    // The timer dies with qApp and the QPointer then turns null, so a later application object
    // gets its own.
    if (!watch.timer) {
        watch.timer = new QTimer(qApp);
        QObject::connect(watch.timer, &QTimer::timeout, Look);
        watch.timer->start(100);
    }
}

void FailOnUnexpectedBoxes() {
    WatchForUnexpectedBoxes(std::chrono::seconds(5), [](const QString& box) {
        QTest::qFail(qPrintable(QStringLiteral("a message box no answer took: ") + box), __FILE__,
                     __LINE__);
    });
}

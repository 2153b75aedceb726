// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/platformstart.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Swaps Qt's message handler for one that stores non-fatal messages and ends the process on a
// fatal one. The handler is a plain function pointer, so it and the watch object meet in one
// static state. Started puts the former handler back and then replays the store; the destructor
// takes the same path.
struct HeldMessage {
    QtMsgType type;
    QString file;
    int line;
    QString function;
    QString category;
    QString text;
};

struct WatchState {
    bool watching = false;
    std::string failureLine;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

WatchState& State() {
    static WatchState state;
    return state;
}

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    WatchState& state = State();
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", state.failureLine.c_str());
        // _Exit need not flush the stdio streams, so the line is pushed out first.
        std::fflush(stderr);
        // Qt is half made: no destructor of it may run.
        std::_Exit(1);
    }
    // The context's pointers may not outlive this call, so their strings are copied, a null one as
    // empty.
    state.held.push_back({type, QString::fromUtf8(context.file ? context.file : ""), context.line,
                          QString::fromUtf8(context.function ? context.function : ""),
                          QString::fromUtf8(context.category ? context.category : ""), text});
}

}  // namespace

PlatformStartWatch::PlatformStartWatch(std::string failureLine) {
    WatchState& state = State();
    state.watching = true;
    state.failureLine = std::move(failureLine);
    state.held.clear();
    state.previous = qInstallMessageHandler(HoldOrFail);
}

PlatformStartWatch::~PlatformStartWatch() {
    Started();
}

void PlatformStartWatch::Started() {
    WatchState& state = State();
    // A second call, such as the destructor's after an explicit one, ends here and leaves the
    // handler alone.
    if (!state.watching) {
        return;
    }
    state.watching = false;
    qInstallMessageHandler(state.previous);
    // The former handler must be back by now: qt_message_output goes through the installed one,
    // and HoldOrFail would store the messages again.
    for (const HeldMessage& message : std::exchange(state.held, {})) {
        const QByteArray file = message.file.toUtf8();
        const QByteArray function = message.function.toUtf8();
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), message.line,
                                         function.isEmpty() ? nullptr : function.constData(),
                                         category.isEmpty() ? nullptr : category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/application.h"

#include <QIcon>
#include <QLocale>
#include <QMetaObject>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <utility>

#include "markup/textforms.h"
#include "platform/application/designedfonts.h"
#include "platform/application/messagedlg.h"
#include "platform/application/qttranslation.h"
#include "platform/application/svgiconengine.h"
#include "platform/application/title.h"

TApplication* Application = nullptr;

namespace {

std::atomic<char> g_decimalSeparator{kFullStop};

void ReadDecimalSeparatorFromLocale() {
    const char separator =
        DecimalSeparatorFromSymbol(QLocale::system().decimalPoint().toStdString());
    g_decimalSeparator.store(separator, std::memory_order_relaxed);
}

TApplication::ExceptionPresenter& Presenter() {
    static TApplication::ExceptionPresenter presenter = [](const QString& text) {
        ShowExceptionBox(text);
    };
    return presenter;
}

QString MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

// The box runs a nested loop in which another handler may fail: its message waits its turn.
void PresentInTurn(const QString& message) {
    static bool presenting = false;
    static QStringList pending;
    pending.append(message);
    if (presenting) {
        return;
    }
    presenting = true;
    while (!pending.isEmpty()) {
        const QString next = pending.takeFirst();
        try {
            Presenter()(ExceptionMessageText(next));
        } catch (...) {
            // Nothing is left to report a failing box with; the event loop must go on.
        }
    }
    presenting = false;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    RegisterDesignedFonts();
    // Before any window is made: Qt's own texts in the user's language.
    InstallQtTranslation();
    // The title is the application's name: a display name would be appended to window captions.
    setApplicationName(ApplicationTitleFromPath(QString::fromLocal8Bit(argv[0])));
    // Drawn by our own engine at its design sizes: Qt's own SVG icon plugin would look the file
    // up in the MIME database and render it at sizes the icon is not drawn for.
    setWindowIcon(
        QIcon(new SvgIconEngine(QStringLiteral(":/MAINICON"),
                                {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)})));
    setDesktopFileName(QStringLiteral("org.chatcolor.chatcolor"));
    ReadDecimalSeparatorFromLocale();
}

int TApplication::Run() {
    if (mainForm_) {
        mainForm_->show();
    }
    exec();
    return 0;
}

void TApplication::HandleException(std::exception_ptr error) {
    const QString message = MessageOf(std::move(error));
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [message] { PresentInTurn(message); }, Qt::QueuedConnection);
        return;
    }
    PresentInTurn(message);
}

void TApplication::SetExceptionPresenter(ExceptionPresenter presenter) {
    Presenter() = std::move(presenter);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        ReadDecimalSeparatorFromLocale();
    }
    return QApplication::event(event);
}

char TApplication::DecimalSeparator() {
    return g_decimalSeparator.load(std::memory_order_relaxed);
}

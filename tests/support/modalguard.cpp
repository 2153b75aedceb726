// SPDX-License-Identifier: GPL-3.0-or-later
// Built into every Qt Test program (chatcolor_add_qt_test), which starts it with its application
// object: a program need not remember to.
#include "tests/support/modalguard.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// Far longer than a test's own answer takes, which comes within a poll of its timer once the
// window shows, even on a loaded machine; short enough that the failure comes within seconds.
constexpr qint64 kUnansweredAfterMs = 5000;

QString Describe(QWidget* window) {
    QString text =
        QStringLiteral("%1 \"%2\"")
            .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        text += QStringLiteral(": ") + box->text();
    } else if (auto* question = qobject_cast<QInputDialog*>(window)) {
        text += QStringLiteral(": ") + question->labelText();
    }
    return text;
}

// Watches the active modal window; one that no test answers for kUnansweredAfterMs fails the
// running test and is closed.
class ModalGuard : public QObject {
  public:
    explicit ModalGuard(QObject* parent) : QObject(parent) {
        connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
        poll_.start(100);
    }

  private:
    void Poll() {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window->property(kAnsweredByTest).toBool()) {
            watched_ = nullptr;
            return;
        }
        if (window != watched_) {
            watched_ = window;
            shownFor_.start();
            return;
        }
        if (shownFor_.elapsed() < kUnansweredAfterMs) {
            return;
        }
        watched_ = nullptr;
        const QByteArray message =
            QStringLiteral("an unexpected modal window stayed open for %1 s: %2")
                .arg(kUnansweredAfterMs / 1000)
                .arg(Describe(window))
                .toUtf8();
        if (QTest::currentTestFunction()) {
            QTest::qFail(message.constData(), __FILE__, __LINE__);
        } else {
            qFatal("%s", message.constData());
        }
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->reject();
        } else {
            window->close();
        }
    }

    QTimer poll_;
    QPointer<QWidget> watched_;
    QElapsedTimer shownFor_;
};

// Called while the application object is made: the guard starts with its first event loop.
void StartModalGuard() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            new ModalGuard(QCoreApplication::instance());
        }
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartModalGuard)

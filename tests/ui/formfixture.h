// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard/clipboard.h"
#include "ui/Unit1.h"

// A clipboard that keeps what the program writes, or refuses it like a clipboard that another
// program holds open.
class RecordingClipboard : public TClipboard {
  public:
    RecordingClipboard() { previous_ = SetClipboard(this); }
    ~RecordingClipboard() override { SetClipboard(previous_); }
    void SetAsText(std::string_view text) override;
    QString AsText() const override { return text; }

    std::vector<std::string> writes;
    QString text;  // what reading the clipboard gives
    bool failing = false;

  private:
    TClipboard* previous_;
};

// The program's main form, created and shown as at start-up.
TForm1* CreateMainForm();
void DestroyMainForm();

// Types text into the focused widget as key presses; Hangul arrives as key events with text.
void TypeText(QWidget* widget, const QString& text);

// Runs `act` on the first modal window of type T as soon as it shows.
template <class T>
void WhenModalShows(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
}

// Exception messages shown while the test runs.
QStringList& ShownExceptions();

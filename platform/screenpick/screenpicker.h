// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what a pick of a colour from the screen promises its window and which road this
// desktop takes to it; each road's own work is left to x11picker and portalpicker.

#include <QColor>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace screenpick {

// Whether a pick can start, and when it cannot, why: the text the button's tooltip shows.
struct Availability {
    enum class State { Probing, Available, Unavailable };
    State state = State::Unavailable;
    QString reason;

    bool operator==(const Availability&) const = default;
};

// One road to a colour on the screen. A pick runs beside the event loop and ends with exactly
// one Picked or NotPicked; the window that started it is never blocked meanwhile.
class ScreenPicker : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual Availability CurrentAvailability() const = 0;
    virtual bool IsPicking() const = 0;
    // Starts a pick over `window`. Does nothing while a pick runs or the road is not available.
    virtual void Start(QWidget* window) = 0;
    // Ends a running pick at once, with neither signal: its window is going away.
    virtual void Abandon() = 0;

  signals:
    void AvailabilityChanged();
    void Picked(const QColor& color);
    // The pick ended without a colour; `message` tells the user why, and is empty when the user
    // gave up.
    void NotPicked(const QString& message);
};

// The road of the platform Qt runs on: on X11 the pointer's own pick (on XWayland the desktop
// portal first, since the X server there sees only the X11 windows), on Wayland the desktop
// portal, elsewhere none, with its reason.
std::unique_ptr<ScreenPicker> MakeScreenPicker();

// A road that is never available, for the reason given.
std::unique_ptr<ScreenPicker> MakeUnavailablePicker(const QString& reason);

// The first of two roads that is available: `preferred` while it probes or when it can pick,
// else `fallback`.
std::unique_ptr<ScreenPicker> MakeFirstAvailablePicker(std::unique_ptr<ScreenPicker> preferred,
                                                       std::unique_ptr<ScreenPicker> fallback);

}  // namespace screenpick

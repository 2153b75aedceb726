// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how a colour is picked through the desktop portal (org.freedesktop.portal.Screenshot's
// PickColor): whether the portal is there, the call, and how long each answer is waited for. The
// request's path and what its answer means are left to portalrequest; the pick itself is the
// desktop's.

#include <QDBusConnection>
#include <QTimer>

#include <cstdint>

#include "platform/screenpick/screenpicker.h"

namespace screenpick {

// How long the portal is waited for: the answer to whether it can pick, which may have to start
// it and its back ends first (the bus gives up on a start after 25 s); its reply to a pick; and
// the user's pick on the desktop's own picker after it has taken the call.
struct PortalWaits {
    int probeMs = 30000;
    int replyMs = 10000;
    int pickMs = 60000;
};

// Asks the portal on `bus` whether it can pick colours when made, and is Probing until it knows.
// A portal that is missing, does not answer in time or refuses ends the pick with a message;
// nothing waits on the bus in a way that blocks the event loop.
class PortalScreenPicker final : public ScreenPicker {
    Q_OBJECT
  public:
    explicit PortalScreenPicker(const QDBusConnection& bus, PortalWaits waits = {},
                                QObject* parent = nullptr);
    ~PortalScreenPicker() override;

    Availability CurrentAvailability() const override { return availability_; }
    bool IsPicking() const override { return picking_; }
    void Start(QWidget* window) override;
    void Abandon() override;

  private slots:
    void Responded(uint response, const QVariantMap& results);

  private:
    void Probe();
    void SetAvailability(Availability availability);
    void Listen(const QString& path);
    void StopListening();
    void EndWith(const QString& message);
    void CloseRequest();

    QDBusConnection bus_;
    PortalWaits waits_;
    Availability availability_{Availability::State::Probing, {}};
    QTimer pickTimer_;
    QString request_;
    bool picking_ = false;
    // Tells a late reply to an earlier pick from one to the pick that runs.
    std::uint64_t pick_ = 0;
};

}  // namespace screenpick

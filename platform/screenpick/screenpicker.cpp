// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpick/screenpicker.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include "platform/screenpick/portalpicker.h"
#include "platform/screenpick/x11picker.h"

namespace screenpick {

namespace {

// Chooses how this session picks colours and wraps the choice behind one ScreenPicker.
// MakeScreenPicker looks at Qt's platform name: plain X11 gets the X11 picker, XWayland gets the
// portal with the X11 picker behind it, Wayland gets the portal alone, and other platforms get a
// picker that just gives a reason. The wrappers hold no pick state of their own; they forward
// calls to the pickers they own and pass those pickers' signals on as theirs.
const QString kWaylandWithoutPortal =
    QStringLiteral("%1 (Wayland에서는 데스크톱 포털로만 화면에서 색을 고를 수 있습니다.)");
const QString kNoRoad = QStringLiteral("이 화면에서는 색을 고를 수 없습니다.");

// Start does nothing here, so no signal ever follows it; the reason is read through
// CurrentAvailability.
class UnavailablePicker final : public ScreenPicker {
  public:
    explicit UnavailablePicker(QString reason) : reason_(std::move(reason)) {}

    Availability CurrentAvailability() const override {
        return {Availability::State::Unavailable, reason_};
    }
    bool IsPicking() const override { return false; }
    void Start(QWidget*) override {}
    void Abandon() override {}

  private:
    QString reason_;
};

// Owns both roads and asks again at each call which one to use, so the switch to the fallback
// needs no stored state.
class FirstAvailablePicker final : public ScreenPicker {
  public:
    FirstAvailablePicker(std::unique_ptr<ScreenPicker> preferred,
                         std::unique_ptr<ScreenPicker> fallback)
        : preferred_(std::move(preferred)), fallback_(std::move(fallback)) {
        // Both roads are connected from the start, because the road in use can change once the
        // preferred one has finished probing.
        for (ScreenPicker* road : {preferred_.get(), fallback_.get()}) {
            connect(road, &ScreenPicker::AvailabilityChanged, this,
                    &ScreenPicker::AvailabilityChanged);
            connect(road, &ScreenPicker::Picked, this, &ScreenPicker::Picked);
            connect(road, &ScreenPicker::NotPicked, this, &ScreenPicker::NotPicked);
        }
    }

    Availability CurrentAvailability() const override { return Road().CurrentAvailability(); }
    // Both roads are asked, since Road() tells which would start now, not which one is running.
    bool IsPicking() const override { return preferred_->IsPicking() || fallback_->IsPicking(); }
    void Start(QWidget* window) override {
        // Keeps one road from starting while the other still has a pick.
        if (!IsPicking()) {
            Road().Start(window);
        }
    }
    void Abandon() override {
        // Abandoning an idle road does nothing, so there is no need to find out which one is
        // running.
        preferred_->Abandon();
        fallback_->Abandon();
    }

  private:
    // A preferred road that is still Probing is kept, so Start does nothing until the answer is in
    // rather than going to the fallback early.
    ScreenPicker& Road() const {
        return preferred_->CurrentAvailability().state == Availability::State::Unavailable
                   ? *fallback_
                   : *preferred_;
    }

    std::unique_ptr<ScreenPicker> preferred_;
    std::unique_ptr<ScreenPicker> fallback_;
};

// The portal's road, whose reason, when it has none, says that Wayland needs it.
class WaylandPortalPicker final : public ScreenPicker {
  public:
    // The portal may already have found no bus while it was being constructed, before these
    // connections exist; that result is seen through CurrentAvailability, not through a signal.
    WaylandPortalPicker() : portal_(QDBusConnection::sessionBus()) {
        connect(&portal_, &ScreenPicker::AvailabilityChanged, this,
                &ScreenPicker::AvailabilityChanged);
        connect(&portal_, &ScreenPicker::Picked, this, &ScreenPicker::Picked);
        connect(&portal_, &ScreenPicker::NotPicked, this, &ScreenPicker::NotPicked);
    }

    Availability CurrentAvailability() const override {
        Availability availability = portal_.CurrentAvailability();
        if (availability.state == Availability::State::Unavailable) {
            // The portal's own reason takes the place of %1, and the note about Wayland follows
            // it. The change is made on a copy, so repeated calls do not add the note twice.
            availability.reason = kWaylandWithoutPortal.arg(availability.reason);
        }
        return availability;
    }
    bool IsPicking() const override { return portal_.IsPicking(); }
    void Start(QWidget* window) override { portal_.Start(window); }
    void Abandon() override { portal_.Abandon(); }

  private:
    PortalScreenPicker portal_;
};

}  // namespace

std::unique_ptr<ScreenPicker> MakeUnavailablePicker(const QString& reason) {
    return std::make_unique<UnavailablePicker>(reason);
}

std::unique_ptr<ScreenPicker> MakeFirstAvailablePicker(std::unique_ptr<ScreenPicker> preferred,
                                                       std::unique_ptr<ScreenPicker> fallback) {
    return std::make_unique<FirstAvailablePicker>(std::move(preferred), std::move(fallback));
}

std::unique_ptr<ScreenPicker> MakeScreenPicker() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // An X server under Wayland shows X11 clients as the root window's content, so the portal
        // is tried first there.
        if (X11ServerIsXWayland()) {
            return MakeFirstAvailablePicker(
                std::make_unique<PortalScreenPicker>(QDBusConnection::sessionBus()),
                std::make_unique<X11ScreenPicker>());
        }
        return std::make_unique<X11ScreenPicker>();
    }
    // The prefix also matches variants such as "wayland-egl".
    if (platform.startsWith(QLatin1String("wayland"))) {
        return std::make_unique<WaylandPortalPicker>();
    }
    return MakeUnavailablePicker(kNoRoad);
}

}  // namespace screenpick

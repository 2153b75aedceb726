// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpick/portalpicker.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QUuid>
#include <QWidget>

#include "platform/screenpick/portalrequest.h"

namespace screenpick {

namespace {

// Runs a colour pick as an asynchronous exchange with the desktop portal. The constructor probes
// the portal's version, and the answer settles whether Start may run. Start listens on the request
// path it expects, sends PickColor, and then gets two answers: the method reply, which says that
// the call was taken, and the Response signal, which carries the colour. Either may come first, so
// picking_ and the number in pick_ decide whether an answer still counts. A pick that ends by
// itself stops the timer, stops listening and clears picking_ before it emits its signal.
const QString kNoBus =
    QStringLiteral("세션 D-Bus에 닿지 않아 데스크톱 포털로 화면에서 색을 고를 수 없습니다.");
const QString kNoPortal =
    QStringLiteral("데스크톱 포털(xdg-desktop-portal)이 없어 화면에서 색을 고를 수 없습니다.");
const QString kNoPick = QStringLiteral("데스크톱 포털에 화면에서 색을 고르는 기능이 없습니다.");
const QString kOldPortal =
    QStringLiteral("데스크톱 포털이 오래되어 화면에서 색을 고를 수 없습니다.");
const QString kSilentPortal =
    QStringLiteral("데스크톱 포털이 응답하지 않아 화면에서 색을 고를 수 없습니다.");
const QString kPickRefused = QStringLiteral("데스크톱 포털이 색 고르기를 받지 않았습니다. (%1)");
const QString kPickUnanswered =
    QStringLiteral("데스크톱 포털이 응답하지 않아 색 고르기를 그만두었습니다.");
const QString kPickLate =
    QStringLiteral("데스크톱 포털이 제때 색을 알려 주지 않아 색 고르기를 그만두었습니다.");
const QString kPickCancelled = QStringLiteral("화면에서 색 고르기가 취소되었습니다.");
const QString kPickFailed = QStringLiteral("데스크톱 포털이 색을 고르지 못했습니다.");

bool IsTimeout(const QDBusError& error) {
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout ||
           error.type() == QDBusError::TimedOut;
}

// Timeouts are sorted out first, as a portal that is there but silent. The unknown-interface group
// means that something answered without offering the screenshot version; other errors count as no
// portal.
QString ReasonOfProbeError(const QDBusError& error) {
    if (IsTimeout(error)) {
        return kSilentPortal;
    }
    switch (error.type()) {
        case QDBusError::ServiceUnknown:
        case QDBusError::NoServer:
        case QDBusError::Disconnected:
            return kNoPortal;
        case QDBusError::UnknownInterface:
        case QDBusError::UnknownProperty:
        case QDBusError::UnknownObject:
        case QDBusError::UnknownMethod:
        case QDBusError::InvalidArgs:
            return kNoPick;
        default:
            return kNoPortal;
    }
}

// The portal's name for the window the pick is for: an X11 window by its id; a Wayland surface
// needs an exported handle that Qt does not give, and goes unnamed.
QString ParentWindow(const QWidget* window) {
    if (window && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The id is written in hexadecimal without a prefix, so window 44040199 becomes
        // "x11:2a00007". The id is that of the top-level window, even when a child widget is
        // passed.
        return QStringLiteral("x11:%1").arg(window->window()->winId(), 0, 16);
    }
    return {};
}

}  // namespace

PortalScreenPicker::PortalScreenPicker(const QDBusConnection& bus, PortalWaits waits,
                                       QObject* parent)
    : ScreenPicker(parent), bus_(bus), waits_(waits) {
    pickTimer_.setSingleShot(true);
    connect(&pickTimer_, &QTimer::timeout, this, [this] {
        // The request has to be closed before EndWith, which clears the path that CloseRequest
        // sends to.
        CloseRequest();
        EndWith(kPickLate);
    });
    Probe();
}

PortalScreenPicker::~PortalScreenPicker() {
    Abandon();
}

void PortalScreenPicker::SetAvailability(Availability availability) {
    // An unchanged state emits nothing, so listeners hear real changes.
    if (availability == availability_) {
        return;
    }
    availability_ = std::move(availability);
    emit AvailabilityChanged();
}

void PortalScreenPicker::Probe() {
    if (!bus_.isConnected()) {
        // Set without the signal: Probe runs inside the constructor, before anyone can have
        // connected to it.
        availability_ = {Availability::State::Unavailable, kNoBus};
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        QLatin1String(kPortalService), QLatin1String(kPortalPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QLatin1String(kScreenshotInterface) << QStringLiteral("version");
    // The watcher is a child of the picker, so the handler cannot run after the picker is gone.
    // Until it runs, the state stays Probing and Start does nothing.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get, waits_.probeMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError()) {
            SetAvailability({Availability::State::Unavailable, ReasonOfProbeError(reply.error())});
            return;
        }
        // A value that is not a number converts to 0 and so counts as too old.
        const unsigned version = reply.value().variant().toUInt();
        if (version < kPickColorVersion) {
            SetAvailability({Availability::State::Unavailable, kOldPortal});
            return;
        }
        SetAvailability({Availability::State::Available, {}});
    });
}

void PortalScreenPicker::Start(QWidget* window) {
    if (picking_ || availability_.state != Availability::State::Available) {
        return;
    }
    picking_ = true;
    // The reply handler keeps this number, so a reply to an abandoned pick cannot be taken for the
    // reply to a later one.
    const std::uint64_t pick = ++pick_;
    // The Id128 form is 32 hexadecimal digits without braces or dashes, which are not allowed in a
    // D-Bus object path. A new token for each pick also gives each its own path.
    const QString token = QStringLiteral("chatcolor_") + QUuid::createUuid().toString(QUuid::Id128);
    Listen(RequestPath(bus_.baseService(), token));

    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kPortalService), QLatin1String(kPortalPath),
        QLatin1String(kScreenshotInterface), QStringLiteral("PickColor"));
    call << ParentWindow(window) << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, waits_.replyMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, pick](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                // The Response signal may have ended the pick before this reply, or Abandon may
                // have. Going on would start the timer for a pick that is over.
                if (pick != pick_ || !picking_) {
                    return;
                }
                const QDBusPendingReply<QDBusObjectPath> reply = *w;
                if (reply.isError()) {
                    EndWith(IsTimeout(reply.error()) ? kPickUnanswered
                                                     : kPickRefused.arg(reply.error().name()));
                    return;
                }
                // A portal older than handle tokens makes a path of its own.
                if (const QString path = reply.value().path(); path != request_) {
                    Listen(path);
                }
                // The user's time starts when the portal has taken the call; until then replyMs is
                // the limit.
                pickTimer_.start(waits_.pickMs);
            });
}

// One path is listened to at a time: the old subscription goes before request_ is overwritten,
// because StopListening needs the old path to undo it.
void PortalScreenPicker::Listen(const QString& path) {
    StopListening();
    request_ = path;
    bus_.connect(QString(), request_, QLatin1String(kRequestInterface), QStringLiteral("Response"),
                 this, SLOT(Responded(uint, QVariantMap)));
}

void PortalScreenPicker::StopListening() {
    // An empty request_ means that nothing is subscribed, which makes a second call harmless.
    if (request_.isEmpty()) {
        return;
    }
    // The arguments must match those given to connect in Listen, or the subscription stays.
    bus_.disconnect(QString(), request_, QLatin1String(kRequestInterface),
                    QStringLiteral("Response"), this, SLOT(Responded(uint, QVariantMap)));
    request_.clear();
}

void PortalScreenPicker::Responded(uint response, const QVariantMap& results) {
    if (!picking_) {
        return;
    }
    if (response == static_cast<uint>(PortalResponse::Success)) {
        // A success whose results hold no readable colour is reported as a failure, so the pick
        // still ends with a signal.
        if (const auto color = ColorOfResults(results)) {
            pickTimer_.stop();
            StopListening();
            // Cleared before the signal, so a listener that calls Start from its handler is not
            // turned away.
            picking_ = false;
            emit Picked(*color);
            return;
        }
        EndWith(kPickFailed);
        return;
    }
    EndWith(response == static_cast<uint>(PortalResponse::Cancelled) ? kPickCancelled
                                                                     : kPickFailed);
}

// The common end of a pick without a colour: timeout, refused call, cancellation and failure come
// here. The state is reset before the signal for the same reason as in Responded.
void PortalScreenPicker::EndWith(const QString& message) {
    pickTimer_.stop();
    StopListening();
    picking_ = false;
    emit NotPicked(message);
}

// Tells the portal to drop its request, without waiting for a reply. request_ is left set, so
// StopListening must still follow.
void PortalScreenPicker::CloseRequest() {
    if (request_.isEmpty() || !bus_.isConnected()) {
        return;
    }
    bus_.send(QDBusMessage::createMethodCall(QLatin1String(kPortalService), request_,
                                             QLatin1String(kRequestInterface),
                                             QStringLiteral("Close")));
}

// Ends the pick silently; the destructor uses it too. A method reply that arrives later finds
// picking_ false and is dropped.
void PortalScreenPicker::Abandon() {
    if (!picking_) {
        return;
    }
    CloseRequest();
    pickTimer_.stop();
    StopListening();
    picking_ = false;
}

}  // namespace screenpick

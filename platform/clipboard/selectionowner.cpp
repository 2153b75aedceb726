// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboard/selectionowner.h"

#include <qpa/qplatformnativeinterface.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMimeData>
#include <QUuid>
#include <QVersionNumber>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/clipboard/waylandselection.h"

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// On X11 the CLIPBOARD selection must be owned by a window of our own connection: every
// resource our connection creates carries its resource-id base. Qt's own paste asks the server
// for the owner too, so a refused copy needs nothing more.
bool X11OwnsClipboard(xcb_connection_t* connection) {
    const char name[] = "CLIPBOARD";
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, true, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return (owner->owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

bool SetX11Clipboard(QClipboard* clipboard, QMimeData* data) {
    clipboard->setMimeData(data, QClipboard::Clipboard);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && x11->connection() && X11OwnsClipboard(x11->connection());
}

// Qt before 6.5 never deletes the data it serves on Wayland. Each copy's data is kept here
// instead and deleted when Qt serves other data or none.
void KeepUntilReplaced(QMimeData* data) {
    static std::unique_ptr<QMimeData> kept;
    if (QLibraryInfo::version() < QVersionNumber(6, 5)) {
        kept.reset(data);
    }
}

struct WaylandSeat {
    wl_display* display;
    wl_seat* seat;
};

std::optional<WaylandSeat> CurrentWaylandSeat() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native) {
        return std::nullopt;
    }
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* seat = static_cast<wl_seat*>(native->nativeResourceForIntegration("wl_seat"));
    if (!display || !seat) {
        return std::nullopt;
    }
    return WaylandSeat{display, seat};
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// A compositor drops a selection request whose input serial is superseded, or that comes after
// the keyboard focus left, without telling the source, and Qt then goes on taking itself for the
// owner. A type that only this copy offers shows whether the compositor's selection is ours.
bool SetWaylandClipboard(QClipboard* clipboard, QMimeData* data) {
    const QByteArray mark =
        "application/x-chatcolor-copy;id=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    data->setData(QString::fromLatin1(mark), QByteArray("1"));
    const std::optional<WaylandSeat> wayland = CurrentWaylandSeat();
    const bool checked = wayland && WaylandSelectionBeforeSet(wayland->display, wayland->seat);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    KeepUntilReplaced(data);
    if (!clipboard->ownsClipboard()) {
        return false;
    }
    const std::optional<WaylandSelection> selection =
        checked ? WaylandSelectionOffers(wayland->display, wayland->seat,
                                         std::string_view(mark.data(), mark.size()))
                : std::nullopt;
    if (!selection || selection->offers) {
        return true;
    }
    // Qt would serve the refused data to our own paste while it keeps its source. Clearing sends
    // the same superseded serial, which the compositor refuses as well, so nobody else's
    // clipboard is touched. Without the keyboard focus a clear could empty the clipboard (KWin
    // takes it; weston and wlroots, which take a copy without the focus too, then do not tell
    // whether they took it): Qt keeps its source then, and our own paste may give the copy.
    if (selection->focused) {
        clipboard->clear(QClipboard::Clipboard);
        KeepUntilReplaced(nullptr);
    }
    return false;
}

}  // namespace

bool SetSystemClipboard(QMimeData* data) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        return SetX11Clipboard(clipboard, data);
    }
    if (OnWayland()) {
        return SetWaylandClipboard(clipboard, data);
    }
    clipboard->setMimeData(data, QClipboard::Clipboard);
    // The offscreen platform keeps its clipboard in the process, where setting cannot fail.
    if (platform == QLatin1String("offscreen")) {
        return true;
    }
    return clipboard->ownsClipboard();
}

void WatchClipboardOwner() {
    if (!OnWayland()) {
        return;
    }
    if (const std::optional<WaylandSeat> wayland = CurrentWaylandSeat()) {
        WaylandSelectionPrepare(wayland->display, wayland->seat);
    }
}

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

#include "platform/clipboard/waylandactivation.h"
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

// The input serial the toolkit sends with its next request. Qt reads it from its seat without
// asking whether it has one: asked only once the seat is known.
quintptr InputSerial() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")) : 0;
}

// Whether the compositor took the copy, from what it told after it: a clipboard manager sees the
// copy's own mark on the selection. Without that protocol only the client with the keyboard focus
// is told of a new selection, through the toolkit's data device: a copy the compositor took is
// told at once (the toolkit then reports the clipboard changed), a refused one is not. Without
// the focus nothing is told: mutter, which refuses such a copy, cancels its source, which the
// toolkit then drops; weston and wlroots (cage) take it, unless its serial is superseded, and do
// not say which.
bool CopyTaken(const WaylandSelection& selection, bool toldToolkit) {
    if (selection.offers) {
        return *selection.offers;
    }
    return toldToolkit || !selection.focused;
}

// A compositor drops a selection request whose input serial is superseded, or that comes after
// the keyboard focus left, without telling the source (mutter cancels a source without the
// focus), and Qt then goes on taking itself for the owner. A type that only this copy offers
// shows a clipboard manager whether the compositor's selection is ours.
bool SetWaylandClipboard(QClipboard* clipboard, QMimeData* data) {
    const QByteArray mark =
        "application/x-chatcolor-copy;id=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    data->setData(QString::fromLatin1(mark), QByteArray("1"));
    const std::optional<WaylandSeat> wayland = CurrentWaylandSeat();
    const bool checked = wayland && WaylandSelectionBeforeSet(wayland->display, wayland->seat);
    const quintptr serial = checked ? InputSerial() : 0;
    clipboard->setMimeData(data, QClipboard::Clipboard);
    KeepUntilReplaced(data);
    // From here on the toolkit reports the clipboard changed only for what the compositor tells
    // its data device.
    bool toldToolkit = false;
    const QMetaObject::Connection told =
        QObject::connect(clipboard, &QClipboard::changed, [&toldToolkit](QClipboard::Mode mode) {
            toldToolkit = toldToolkit || mode == QClipboard::Clipboard;
        });
    const std::optional<WaylandSelection> selection =
        checked ? WaylandSelectionAfterSet(wayland->display, wayland->seat,
                                           std::string_view(mark.data(), mark.size()))
                : std::nullopt;
    QObject::disconnect(told);
    if (!clipboard->ownsClipboard()) {
        return false;
    }
    if (!selection) {
        return true;
    }
    const WaylandSelection answer = *selection;
    if (CopyTaken(answer, toldToolkit)) {
        return true;
    }
    // Qt would serve the refused data to our own paste while it keeps its source. Clearing sends
    // the same superseded serial, which the compositor refuses as well, so nobody else's
    // clipboard is touched; with a newer serial, or without the keyboard focus (KWin takes a
    // clear then), it could empty the clipboard: Qt keeps its source then, and our own paste may
    // give the copy.
    if (answer.focused && InputSerial() == serial) {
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
        if (WaylandSelectionPrepare(wayland->display, wayland->seat)) {
            KeepActivationWithKeyboard();
        }
    }
}

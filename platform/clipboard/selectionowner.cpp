// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboard/selectionowner.h"

#include <QClipboard>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// On X11 the CLIPBOARD selection must be owned by a window of our own connection: every
// resource our connection creates carries its resource-id base.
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

}  // namespace

bool OwnsSystemClipboard() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 && x11->connection() && X11OwnsClipboard(x11->connection());
    }
    // The offscreen platform keeps its clipboard in the process, where setting cannot fail.
    if (platform == QLatin1String("offscreen")) {
        return true;
    }
    return QGuiApplication::clipboard()->ownsClipboard();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboard/waylandselection.h"

#include <wayland-client.h>
#include <wlr-data-control-unstable-v1-client-protocol.h>

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The offers a device was told of, and which of them is the clipboard's selection: whether it has
// the type looked for.
template <class Proxy>
struct Offers {
    struct Offer {
        Proxy* proxy;
        bool hasType;
    };

    std::string_view mimeType;
    std::vector<Offer> offers;
    bool selectionTold = false;
    Proxy* selection = nullptr;

    void Add(Proxy* proxy) { offers.push_back({proxy, false}); }
    void AddType(Proxy* proxy, const char* type) {
        if (mimeType != type) {
            return;
        }
        for (Offer& offer : offers) {
            if (offer.proxy == proxy) {
                offer.hasType = true;
            }
        }
    }
    void Select(Proxy* proxy) {
        selectionTold = true;
        selection = proxy;
    }
    bool SelectionHasType() const {
        for (const Offer& offer : offers) {
            if (offer.proxy == selection) {
                return offer.hasType;
            }
        }
        return false;
    }
};

// The globals a query binds, on an event queue of its own with a registry of its own.
struct Globals {
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    zwlr_data_control_manager_v1* dataControl = nullptr;
    wl_data_device_manager* dataDevices = nullptr;
    // GNOME's mutter (known by its gtk_shell1) tells only one data device of a client about each
    // selection, which a device of the program's own would take from the toolkit's.
    bool oneDevicePerClient = false;

    explicit Globals(wl_display* display);
    ~Globals() {
        if (dataControl) {
            zwlr_data_control_manager_v1_destroy(dataControl);
        }
        if (dataDevices) {
            wl_data_device_manager_destroy(dataDevices);
        }
        wl_registry_destroy(registry);
        wl_event_queue_destroy(queue);
    }
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (!globals->dataControl &&
        std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        globals->dataControl = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    } else if (!globals->dataDevices &&
               std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
        globals->dataDevices = static_cast<wl_data_device_manager*>(wl_registry_bind(
            registry, name, &wl_data_device_manager_interface, std::min(version, 3u)));
    } else if (std::strcmp(interface, "gtk_shell1") == 0) {
        globals->oneDevicePerClient = true;
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {.global = OnGlobal,
                                                .global_remove = OnGlobalRemove};

Globals::Globals(wl_display* display) : queue(wl_display_create_queue(display)) {
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry, &kRegistryListener, this);
}

// What a new data-control device is told: every offer with its types, and which of them is the
// clipboard's selection (none when the clipboard is empty). A clipboard manager is told whatever
// the keyboard focus.
using ControlOffers = Offers<zwlr_data_control_offer_v1>;

void OnControlOfferType(void* data, zwlr_data_control_offer_v1* proxy, const char* type) {
    static_cast<ControlOffers*>(data)->AddType(proxy, type);
}

const zwlr_data_control_offer_v1_listener kControlOfferListener = {.offer = OnControlOfferType};

void OnControlDataOffer(void* data, zwlr_data_control_device_v1*,
                        zwlr_data_control_offer_v1* proxy) {
    static_cast<ControlOffers*>(data)->Add(proxy);
    zwlr_data_control_offer_v1_add_listener(proxy, &kControlOfferListener, data);
}

void OnControlSelection(void* data, zwlr_data_control_device_v1*,
                        zwlr_data_control_offer_v1* proxy) {
    static_cast<ControlOffers*>(data)->Select(proxy);
}

void OnControlFinished(void*, zwlr_data_control_device_v1*) {}

void OnControlPrimarySelection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}

const zwlr_data_control_device_v1_listener kControlDeviceListener = {
    .data_offer = OnControlDataOffer,
    .selection = OnControlSelection,
    .finished = OnControlFinished,
    .primary_selection = OnControlPrimarySelection,
};

std::optional<bool> AskDataControl(wl_display* display, const Globals& globals, wl_seat* seat,
                                   std::string_view mimeType) {
    ControlOffers told;
    told.mimeType = mimeType;
    zwlr_data_control_device_v1* device =
        zwlr_data_control_manager_v1_get_data_device(globals.dataControl, seat);
    zwlr_data_control_device_v1_add_listener(device, &kControlDeviceListener, &told);
    const bool answered = wl_display_roundtrip_queue(display, globals.queue) >= 0;
    for (const auto& offer : told.offers) {
        zwlr_data_control_offer_v1_destroy(offer.proxy);
    }
    zwlr_data_control_device_v1_destroy(device);
    if (!answered) {
        return std::nullopt;
    }
    return told.SelectionHasType();
}

// What a new core data device is told: the same, but only while this client has the keyboard
// focus. A client without it is told nothing.
using CoreOffers = Offers<wl_data_offer>;

void OnCoreOfferType(void* data, wl_data_offer* proxy, const char* type) {
    static_cast<CoreOffers*>(data)->AddType(proxy, type);
}

void OnCoreSourceActions(void*, wl_data_offer*, uint32_t) {}

void OnCoreAction(void*, wl_data_offer*, uint32_t) {}

const wl_data_offer_listener kCoreOfferListener = {
    .offer = OnCoreOfferType,
    .source_actions = OnCoreSourceActions,
    .action = OnCoreAction,
};

void OnCoreDataOffer(void* data, wl_data_device*, wl_data_offer* proxy) {
    static_cast<CoreOffers*>(data)->Add(proxy);
    wl_data_offer_add_listener(proxy, &kCoreOfferListener, data);
}

void OnCoreEnter(void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                 wl_data_offer*) {}

void OnCoreLeave(void*, wl_data_device*) {}

void OnCoreMotion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}

void OnCoreDrop(void*, wl_data_device*) {}

void OnCoreSelection(void* data, wl_data_device*, wl_data_offer* proxy) {
    static_cast<CoreOffers*>(data)->Select(proxy);
}

const wl_data_device_listener kCoreDeviceListener = {
    .data_offer = OnCoreDataOffer,
    .enter = OnCoreEnter,
    .leave = OnCoreLeave,
    .motion = OnCoreMotion,
    .drop = OnCoreDrop,
    .selection = OnCoreSelection,
};

// Whether this client has the keyboard focus, as a keyboard of its own is told.
void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
    close(fd);
}

void OnEnter(void* data, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {
    *static_cast<bool*>(data) = true;
}

void OnLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    *static_cast<bool*>(data) = false;
}

void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}

void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener kKeyboardListener = {
    .keymap = OnKeymap,
    .enter = OnEnter,
    .leave = OnLeave,
    .key = OnKey,
    .modifiers = OnModifiers,
    .repeat_info = OnRepeatInfo,
};

// Whether this client has the keyboard focus, as a keyboard of the program's own is told: made
// before any window has the focus, on the toolkit's queue, so that the toolkit handles its events
// along with those of its own keyboard, which come at the same moments. A keyboard made later is
// not always told: wlroots tells it nothing while its seat has no keyboard of its own.
struct FocusWatch {
    wl_keyboard* keyboard = nullptr;
    bool focused = false;

    explicit FocusWatch(wl_seat* seat) : keyboard(wl_seat_get_keyboard(seat)) {
        wl_keyboard_add_listener(keyboard, &kKeyboardListener, &focused);
    }
    ~FocusWatch() {
        if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
            wl_keyboard_release(keyboard);
        } else {
            wl_keyboard_destroy(keyboard);
        }
    }
    FocusWatch(const FocusWatch&) = delete;
    FocusWatch& operator=(const FocusWatch&) = delete;
};

// Without data-control, a data device of this client's own, made for one copy just before the
// toolkit sets the selection and released after it: the compositor tells every data device of
// the client with the focus about each new selection. Nothing of it stays between copies, so that
// nothing is sent to it, and nothing wakes the program, while it is idle. mutter tells one device
// alone, the newest, which a device of the program's own would take from the toolkit's: there the
// check has no device and tells nothing.
struct Query {
    wl_data_device* device = nullptr;
    CoreOffers told;

    Query(const Globals& globals, wl_seat* seat);
    ~Query() {
        Forget();
        if (device) {
            if (wl_data_device_get_version(device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
                wl_data_device_release(device);
            } else {
                wl_data_device_destroy(device);
            }
        }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // What the compositor told before is of no account.
    void Forget() {
        for (const auto& offer : told.offers) {
            wl_data_offer_destroy(offer.proxy);
        }
        told.offers.clear();
        told.selectionTold = false;
        told.selection = nullptr;
    }
};

Query::Query(const Globals& globals, wl_seat* seat) {
    if (!globals.dataControl && globals.dataDevices && !globals.oneDevicePerClient) {
        device = wl_data_device_manager_get_data_device(globals.dataDevices, seat);
        wl_data_device_add_listener(device, &kCoreDeviceListener, &told);
    }
}

// Bound once, kept until the application goes: the registry sends nothing more unless a global
// comes or goes, the keyboard only what the toolkit's own keyboard is sent too.
std::unique_ptr<Globals> g_globals;
std::unique_ptr<FocusWatch> g_focus;
std::unique_ptr<Query> g_query;

}  // namespace

bool WaylandSelectionPrepare(wl_display* display, wl_seat* seat) {
    if (!g_globals) {
        g_globals = std::make_unique<Globals>(display);
        g_focus = std::make_unique<FocusWatch>(seat);
        qAddPostRoutine([] {
            g_query.reset();
            g_focus.reset();
            g_globals.reset();
        });
        if (wl_display_roundtrip_queue(display, g_globals->queue) < 0) {
            return false;
        }
    }
    return true;
}

bool WaylandSelectionBeforeSet(wl_display* display, wl_seat* seat) {
    if (!WaylandSelectionPrepare(display, seat)) {
        return false;
    }
    g_query = std::make_unique<Query>(*g_globals, seat);
    if (wl_display_roundtrip_queue(display, g_globals->queue) < 0) {
        g_query.reset();
        return false;
    }
    g_query->Forget();
    return true;
}

std::optional<WaylandSelection> WaylandSelectionOffers(wl_display* display, wl_seat* seat,
                                                       std::string_view mimeType) {
    const std::unique_ptr<Query> query = std::move(g_query);
    if (!query) {
        return std::nullopt;
    }
    // Requests are handled in order, so the answers come after every clipboard request the
    // toolkit has sent before. The toolkit's queue, which the focus keyboard is on, is handled
    // here as the toolkit handles it, in the order the compositor sent its events.
    if (wl_display_roundtrip(display) < 0) {
        return std::nullopt;
    }
    if (g_globals->dataControl) {
        const std::optional<bool> offered = AskDataControl(display, *g_globals, seat, mimeType);
        if (!offered) {
            return std::nullopt;
        }
        return WaylandSelection{*offered, g_focus->focused};
    }
    if (!query->device) {
        return std::nullopt;
    }
    query->told.mimeType = mimeType;
    const bool answered = wl_display_roundtrip_queue(display, g_globals->queue) >= 0;
    const bool offered = query->told.selectionTold && query->told.SelectionHasType();
    query->told.mimeType = {};
    if (!answered) {
        return std::nullopt;
    }
    // With the focus a selection the compositor took is told at once; without it nothing is
    // told, whether the compositor took the copy or not.
    return WaylandSelection{offered, g_focus->focused};
}

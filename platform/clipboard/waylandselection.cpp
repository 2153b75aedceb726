// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboard/waylandselection.h"

#include <wayland-client.h>
#include <wlr-data-control-unstable-v1-client-protocol.h>

#include <QCoreApplication>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The offers a clipboard manager's device was told of, and which of them is the clipboard's
// selection: whether it has the type looked for.
struct ControlOffers {
    struct Offer {
        zwlr_data_control_offer_v1* proxy;
        bool hasType;
    };

    std::string_view mimeType;
    std::vector<Offer> offers;
    zwlr_data_control_offer_v1* selection = nullptr;

    void Add(zwlr_data_control_offer_v1* proxy) { offers.push_back({proxy, false}); }
    void AddType(zwlr_data_control_offer_v1* proxy, const char* type) {
        if (mimeType != type) {
            return;
        }
        for (Offer& offer : offers) {
            if (offer.proxy == proxy) {
                offer.hasType = true;
            }
        }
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

    explicit Globals(wl_display* display);
    ~Globals() {
        if (dataControl) {
            zwlr_data_control_manager_v1_destroy(dataControl);
        }
        wl_registry_destroy(registry);
        wl_event_queue_destroy(queue);
    }
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
    auto* globals = static_cast<Globals*>(data);
    if (!globals->dataControl &&
        std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        globals->dataControl = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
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
    static_cast<ControlOffers*>(data)->selection = proxy;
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

void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
    close(fd);
}

// The surface is only compared, never used: a surface the toolkit destroyed is told left with
// none (nil), and the leave always comes.
void OnEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
    *static_cast<wl_surface**>(data) = surface;
}

void OnLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    *static_cast<wl_surface**>(data) = nullptr;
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
// along with those of its own keyboard, which come at the same moments, and nothing else wakes
// the program. A keyboard made later is not always told: wlroots tells it nothing while its seat
// has no keyboard of its own.
struct FocusWatch {
    wl_keyboard* keyboard = nullptr;
    wl_surface* focus = nullptr;  // the surface of this client that has the keyboard, if any

    explicit FocusWatch(wl_seat* seat) : keyboard(wl_seat_get_keyboard(seat)) {
        wl_keyboard_add_listener(keyboard, &kKeyboardListener, &focus);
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

// Bound once, kept until the application goes: the registry sends nothing more unless a global
// comes or goes, the keyboard only what the toolkit's own keyboard is sent too.
std::unique_ptr<Globals> g_globals;
std::unique_ptr<FocusWatch> g_focus;

}  // namespace

bool WaylandSelectionPrepare(wl_display* display, wl_seat* seat) {
    if (!g_globals) {
        g_globals = std::make_unique<Globals>(display);
        g_focus = std::make_unique<FocusWatch>(seat);
        qAddPostRoutine([] {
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
    // What the compositor told before, another client's selection among it, is handled now, and
    // so never taken for its answer to the copy.
    return WaylandSelectionPrepare(display, seat) && wl_display_roundtrip(display) >= 0;
}

std::optional<WaylandSelection> WaylandSelectionAfterSet(wl_display* display, wl_seat* seat,
                                                         std::string_view mimeType) {
    if (!g_globals) {
        return std::nullopt;
    }
    // Requests are handled in order, so the answers come after every clipboard request the
    // toolkit has sent before. The toolkit's queue, its data device's events and the focus
    // keyboard's, is handled here as the toolkit handles it, in the order the compositor sent
    // them.
    if (wl_display_roundtrip(display) < 0) {
        return std::nullopt;
    }
    WaylandSelection selection;
    selection.focused = g_focus->focus != nullptr;
    if (g_globals->dataControl) {
        selection.offers = AskDataControl(display, *g_globals, seat, mimeType);
        if (!selection.offers) {
            return std::nullopt;
        }
    }
    return selection;
}

wl_surface* WaylandKeyboardFocus() {
    return g_focus ? g_focus->focus : nullptr;
}

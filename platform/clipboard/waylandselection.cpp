// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboard/waylandselection.h"

#include <wayland-client.h>
#include <wlr-data-control-unstable-v1-client-protocol.h>

#include <QCoreApplication>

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

// A data device of this client's own, kept from the first copy on: the compositor tells every data
// device of the client with the keyboard focus about each new selection, but some (weston) tell a
// new device nothing of the selection it already has.
struct CoreWatch {
    wl_data_device* device = nullptr;
    CoreOffers told;

    void Forget() {
        for (const auto& offer : told.offers) {
            wl_data_offer_destroy(offer.proxy);
        }
        told.offers.clear();
        told.selectionTold = false;
        told.selection = nullptr;
    }
};

// What the program keeps between copies, until the application goes (before its display does).
struct Watch {
    Globals globals;
    std::optional<CoreWatch> core;

    explicit Watch(wl_display* display) : globals(display) {}
    ~Watch() {
        if (core) {
            core->Forget();
            if (wl_data_device_get_version(core->device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
                wl_data_device_release(core->device);
            } else {
                wl_data_device_destroy(core->device);
            }
        }
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
};

std::unique_ptr<Watch> g_watch;

}  // namespace

bool WaylandSelectionBeforeSet(wl_display* display, wl_seat* seat) {
    if (!g_watch) {
        g_watch = std::make_unique<Watch>(display);
        qAddPostRoutine([] { g_watch.reset(); });
        if (wl_display_roundtrip_queue(display, g_watch->globals.queue) < 0) {
            return false;
        }
        if (!g_watch->globals.dataControl && g_watch->globals.dataDevices) {
            CoreWatch& core = g_watch->core.emplace();
            core.told.mimeType = {};
            core.device =
                wl_data_device_manager_get_data_device(g_watch->globals.dataDevices, seat);
            wl_data_device_add_listener(core.device, &kCoreDeviceListener, &core.told);
        }
    }
    // What the compositor told before this copy is of no account.
    if (wl_display_roundtrip_queue(display, g_watch->globals.queue) < 0) {
        return false;
    }
    if (g_watch->core) {
        g_watch->core->Forget();
    }
    return true;
}

std::optional<bool> WaylandSelectionOffers(wl_display* display, wl_seat* seat,
                                           std::string_view mimeType) {
    if (!g_watch) {
        return std::nullopt;
    }
    // Requests are handled in order, so the answer comes after every clipboard request the
    // toolkit has sent before.
    if (g_watch->globals.dataControl) {
        return AskDataControl(display, g_watch->globals, seat, mimeType);
    }
    if (!g_watch->core) {
        return std::nullopt;
    }
    CoreOffers& told = g_watch->core->told;
    told.mimeType = mimeType;
    const bool answered = wl_display_roundtrip_queue(display, g_watch->globals.queue) >= 0;
    const bool ours = told.selectionTold && told.SelectionHasType();
    told.mimeType = {};
    g_watch->core->Forget();
    if (!answered) {
        return std::nullopt;
    }
    // Told nothing: the keyboard focus has gone elsewhere, and a compositor that checks it took
    // nothing from this client.
    return ours;
}

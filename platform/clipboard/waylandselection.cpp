// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboard/waylandselection.h"

#include <wayland-client.h>
#include <wlr-data-control-unstable-v1-client-protocol.h>

#include <cstring>
#include <vector>

namespace {

struct Offer {
    zwlr_data_control_offer_v1* proxy;
    bool hasType;
};

// What the compositor tells a new data-control device: every offer it makes with its types, and
// which of them is the clipboard's selection (none when the clipboard is empty).
struct SelectionQuery {
    std::string_view mimeType;
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    zwlr_data_control_device_v1* device = nullptr;
    std::vector<Offer> offers;
    zwlr_data_control_offer_v1* selection = nullptr;

    ~SelectionQuery() {
        for (const Offer& offer : offers) {
            zwlr_data_control_offer_v1_destroy(offer.proxy);
        }
        if (device) {
            zwlr_data_control_device_v1_destroy(device);
        }
        if (manager) {
            zwlr_data_control_manager_v1_destroy(manager);
        }
        if (registry) {
            wl_registry_destroy(registry);
        }
        if (queue) {
            wl_event_queue_destroy(queue);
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

void OnOfferType(void* data, zwlr_data_control_offer_v1* proxy, const char* type) {
    auto* query = static_cast<SelectionQuery*>(data);
    if (query->mimeType != type) {
        return;
    }
    for (Offer& offer : query->offers) {
        if (offer.proxy == proxy) {
            offer.hasType = true;
        }
    }
}

const zwlr_data_control_offer_v1_listener kOfferListener = {.offer = OnOfferType};

void OnDataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* proxy) {
    auto* query = static_cast<SelectionQuery*>(data);
    query->offers.push_back({proxy, false});
    zwlr_data_control_offer_v1_add_listener(proxy, &kOfferListener, query);
}

void OnSelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* proxy) {
    static_cast<SelectionQuery*>(data)->selection = proxy;
}

void OnFinished(void*, zwlr_data_control_device_v1*) {}

void OnPrimarySelection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}

const zwlr_data_control_device_v1_listener kDeviceListener = {
    .data_offer = OnDataOffer,
    .selection = OnSelection,
    .finished = OnFinished,
    .primary_selection = OnPrimarySelection,
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* query = static_cast<SelectionQuery*>(data);
    if (!query->manager &&
        std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        query->manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {.global = OnGlobal,
                                                .global_remove = OnGlobalRemove};

}  // namespace

std::optional<bool> WaylandSelectionOffers(wl_display* display, wl_seat* seat,
                                           std::string_view mimeType) {
    SelectionQuery query;
    query.mimeType = mimeType;
    query.queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), query.queue);
    query.registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(query.registry, &kRegistryListener, &query);
    if (wl_display_roundtrip_queue(display, query.queue) < 0 || !query.manager) {
        return std::nullopt;
    }
    // A new device is told the current selection at once; requests are handled in order, so
    // the answer comes after every clipboard request the toolkit has sent before.
    query.device = zwlr_data_control_manager_v1_get_data_device(query.manager, seat);
    zwlr_data_control_device_v1_add_listener(query.device, &kDeviceListener, &query);
    if (wl_display_roundtrip_queue(display, query.queue) < 0) {
        return std::nullopt;
    }
    return query.SelectionHasType();
}

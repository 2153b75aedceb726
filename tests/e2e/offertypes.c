// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the clipboard as a clipboard manager does (wlr data-control, which sway and KWin offer),
// offering a text under exactly the types named and no other (wl-copy adds the other names of
// plain text), and serves it until another client takes the clipboard:
//   offertypes TEXT TYPE...
// Prints "ready" once the compositor has the selection.
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

#include "wlr-data-control-unstable-v1-client-protocol.h"

// Works through Wayland callbacks that share these globals with main. The registry callback fills
// in the seat and the manager, main then builds a source, offers the types on it and makes it the
// selection, and from there the dispatch loop answers each paste through OnSend until OnCancelled
// sets the flag that ends it. Callbacks run only inside main's roundtrips and dispatches, so the
// globals need no locking.
static struct wl_seat* g_seat;
static struct zwlr_data_control_manager_v1* g_manager;
static const char* g_text;
static int g_done;

static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    (void)data;
    (void)version;
    // With several seats the first one announced is kept.
    if (strcmp(interface, wl_seat_interface.name) == 0 && !g_seat) {
        g_seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        g_manager = wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1);
    }
}

// Does nothing but has to exist: libwayland aborts on an event whose listener entry is null.
static void OnGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// The requested type is ignored, as the same bytes are served under every name.
static void OnSend(void* data, struct zwlr_data_control_source_v1* source, const char* type,
                   int32_t fd) {
    (void)data;
    (void)source;
    (void)type;
    const size_t length = strlen(g_text);
    // A pipe may take only part of the text at a time, so each write carries on from where the
    // last one stopped.
    for (size_t written = 0; written < length;) {
        const ssize_t n = write(fd, g_text + written, length - written);
        if (n <= 0) {
            break;
        }
        written += (size_t)n;
    }
    // The reader knows the end of the text by end of file, so it would go on waiting if this
    // stayed open.
    close(fd);
}

static void OnCancelled(void* data, struct zwlr_data_control_source_v1* source) {
    (void)data;
    (void)source;
    g_done = 1;
}

static const struct zwlr_data_control_source_v1_listener kSourceListener = {OnSend, OnCancelled};

int main(int argc, char** argv) {
    // The program name, the text and at least one type make three.
    if (argc < 3) {
        fprintf(stderr, "usage: offertypes TEXT TYPE...\n");
        return 2;
    }
    g_text = argv[1];
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, NULL);
    // Waits until the registry has announced its globals; before this both pointers are still
    // null.
    wl_display_roundtrip(display);
    if (!g_seat || !g_manager) {
        fprintf(stderr, "the compositor offers no seat or no wlr data-control\n");
        return 1;
    }
    struct zwlr_data_control_source_v1* source =
        zwlr_data_control_manager_v1_create_data_source(g_manager);
    zwlr_data_control_source_v1_add_listener(source, &kSourceListener, NULL);
    // The protocol allows offers only before the source becomes the selection.
    for (int i = 2; i < argc; ++i) {
        zwlr_data_control_source_v1_offer(source, argv[i]);
    }
    struct zwlr_data_control_device_v1* device =
        zwlr_data_control_manager_v1_get_data_device(g_manager, g_seat);
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_roundtrip(display);
    printf("ready\n");
    // Output to a pipe is buffered, and a waiting script would not see the line without this.
    fflush(stdout);
    // A lost connection makes the dispatch negative and ends the loop too.
    while (!g_done && wl_display_dispatch(display) >= 0) {
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Types keys into KWin through its fake-input protocol, which only KWin offers (and only with its
// permission checks off): the end-to-end tests' keyboard there, and their pointer. Reads one
// command a line from standard input and answers "ok" once KWin has handled it:
//   type TEXT      types the text's characters (US layout: letters, digits, blank, punctuation)
//   key A+B+...    presses the named keys in order and releases them in reverse (ctrl+c, Return)
//   point X Y      moves the pointer to X, Y of the screen
//   click          presses and releases the left button
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input* g_input;

static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        g_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
    }
}

static void OnGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

struct Key {
    const char* name;
    int code;
};

static const struct Key kNamedKeys[] = {
    {"ctrl", KEY_LEFTCTRL}, {"shift", KEY_LEFTSHIFT}, {"alt", KEY_LEFTALT},
    {"Return", KEY_ENTER},  {"Escape", KEY_ESC},      {"Tab", KEY_TAB},
    {"Menu", KEY_COMPOSE},  {"Left", KEY_LEFT},       {"Right", KEY_RIGHT},
    {"Home", KEY_HOME},     {"End", KEY_END},         {"BackSpace", KEY_BACKSPACE},
    {"Down", KEY_DOWN},
};

static const char kLetters[] = "qwertyuiopasdfghjklzxcvbnm";
static const int kLetterCodes[] = {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O,
                                   KEY_P, KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K,
                                   KEY_L, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M};
static const char kDigits[] = "1234567890";
static const int kDigitCodes[] = {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5,
                                  KEY_6, KEY_7, KEY_8, KEY_9, KEY_0};

// The key code of a character or a key name, and whether it needs Shift; -1 when unknown.
static int CodeOf(const char* name, int* shift) {
    *shift = 0;
    for (size_t i = 0; i < sizeof kNamedKeys / sizeof kNamedKeys[0]; ++i) {
        if (strcmp(name, kNamedKeys[i].name) == 0) {
            return kNamedKeys[i].code;
        }
    }
    if (strlen(name) != 1) {
        return -1;
    }
    char c = name[0];
    if (c >= 'A' && c <= 'Z') {
        *shift = 1;
        c = (char)(c - 'A' + 'a');
    }
    const char* letter = strchr(kLetters, c);
    if (c && letter) {
        return kLetterCodes[letter - kLetters];
    }
    const char* digit = strchr(kDigits, c);
    if (c && digit) {
        return kDigitCodes[digit - kDigits];
    }
    switch (c) {
        case ' ':
            return KEY_SPACE;
        case '-':
            return KEY_MINUS;
        case '.':
            return KEY_DOT;
        case ',':
            return KEY_COMMA;
        case ';':
            return KEY_SEMICOLON;
        case '[':
            return KEY_LEFTBRACE;
        case ']':
            return KEY_RIGHTBRACE;
        default:
            return -1;
    }
}

// A short pause between key events, as a typing person makes, so that no client sees a press
// and its release in one batch.
static void Pause(struct wl_display* display) {
    wl_display_roundtrip(display);
    const struct timespec pause = {0, 15 * 1000 * 1000};
    nanosleep(&pause, NULL);
}

static void Key(struct wl_display* display, int code, int pressed) {
    org_kde_kwin_fake_input_keyboard_key(g_input, (uint32_t)code, pressed ? 1 : 0);
    Pause(display);
}

static int TypeText(struct wl_display* display, const char* text) {
    char name[2] = {0, 0};
    for (const char* p = text; *p; ++p) {
        int shift;
        name[0] = *p;
        const int code = CodeOf(name, &shift);
        if (code < 0) {
            return -1;
        }
        if (shift) {
            Key(display, KEY_LEFTSHIFT, 1);
        }
        Key(display, code, 1);
        Key(display, code, 0);
        if (shift) {
            Key(display, KEY_LEFTSHIFT, 0);
        }
    }
    return 0;
}

static int Chord(struct wl_display* display, char* chord) {
    int codes[8];
    int count = 0;
    for (char* name = strtok(chord, "+"); name && count < 8; name = strtok(NULL, "+")) {
        int shift;
        codes[count] = CodeOf(name, &shift);
        if (codes[count] < 0) {
            return -1;
        }
        ++count;
    }
    for (int i = 0; i < count; ++i) {
        Key(display, codes[i], 1);
    }
    for (int i = count - 1; i >= 0; --i) {
        Key(display, codes[i], 0);
    }
    return 0;
}

static int Point(struct wl_display* display, const char* where) {
    int x;
    int y;
    if (sscanf(where, "%d %d", &x, &y) != 2) {
        return -1;
    }
    org_kde_kwin_fake_input_pointer_motion_absolute(g_input, wl_fixed_from_int(x),
                                                    wl_fixed_from_int(y));
    Pause(display);
    return 0;
}

static int Click(struct wl_display* display) {
    org_kde_kwin_fake_input_button(g_input, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    Pause(display);
    org_kde_kwin_fake_input_button(g_input, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    Pause(display);
    return 0;
}

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, NULL);
    wl_display_roundtrip(display);
    if (!g_input) {
        fprintf(stderr, "the compositor offers no org_kde_kwin_fake_input\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(g_input, "chatcolor tests", "end-to-end tests");
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\n")] = 0;
        int status = -1;
        if (strncmp(line, "type ", 5) == 0) {
            status = TypeText(display, line + 5);
        } else if (strncmp(line, "key ", 4) == 0) {
            status = Chord(display, line + 4);
        } else if (strncmp(line, "point ", 6) == 0) {
            status = Point(display, line + 6);
        } else if (strcmp(line, "click") == 0) {
            status = Click(display);
        }
        if (status == 0) {
            printf("ok\n");
        } else {
            printf("unknown: %s\n", line);
        }
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A window of known colours at a known place on the X screen, to pick colours from.

  colour_bands.py X Y HEIGHT WIDTH:RRGGBB [WIDTH:RRGGBB ...]

The bands lie side by side from X, Y, each WIDTH pixels wide and HEIGHT high, in a window the
window manager leaves alone (override-redirect). Prints "ready" once the server has drawn them
and runs until it is ended.
"""
import sys

from Xlib import X, display, error


def main(args):
    x, y, height = (int(value) for value in args[:3])
    bands = []
    for band in args[3:]:
        width, colour = band.split(":")
        bands.append((int(width), tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))))
    connection = display.Display()
    screen = connection.screen()
    window = screen.root.create_window(
        x, y, sum(width for width, _ in bands), height, 0, screen.root_depth, X.InputOutput,
        X.CopyFromParent, override_redirect=True, event_mask=X.ExposureMask,
        background_pixel=screen.black_pixel)
    contexts = []
    for width, (red, green, blue) in bands:
        pixel = screen.default_colormap.alloc_color(red * 257, green * 257, blue * 257).pixel
        contexts.append((width, window.create_gc(foreground=pixel)))
    window.map()

    def draw():
        left = 0
        for width, context in contexts:
            window.fill_rectangle(context, left, 0, width, height)
            left += width
        connection.sync()

    told = False
    while True:
        try:
            event = connection.next_event()
        except error.ConnectionClosedError:
            return  # the server has ended
        if event.type == X.Expose and event.count == 0:
            draw()
            if not told:
                print("ready", flush=True)
                told = True


if __name__ == "__main__":
    main(sys.argv[1:])

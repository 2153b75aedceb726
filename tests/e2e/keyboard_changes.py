# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts the keyboard changes (MappingNotify) that the X server tells a client of.

Prints "ready" once it listens; then, for each line read from standard input, prints how many
changes it has been told of so far. Every change the server sent before the line was read is
counted: a round trip to the server comes back after the events sent before it.
"""
import sys

from Xlib import X, display


def main():
    screen = display.Display()
    changes = 0
    screen.sync()
    print("ready", flush=True)
    for _ in sys.stdin:
        screen.sync()
        while screen.pending_events():
            if screen.next_event().type == X.MappingNotify:
                changes += 1
        print(changes, flush=True)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Types keys into mutter through its remote desktop interface on the session bus, and reads the
clipboard there as another program: the end-to-end tests' keyboard and clipboard reader on
mutter, which offers no clipboard manager protocol. Reads one command a line from standard
input and answers each with one line, "ok" and what was asked for, once mutter has taken it:
  type TEXT        types the text's characters (US layout)
  key A+B+...      presses the named keys in order and releases them in reverse (ctrl+c, Return)
  types            the clipboard's types, one blank between them
  read TYPE        the clipboard's data of that type, in base64
The session lives as long as this program: mutter ends it when its creator leaves the bus.
"""
import base64
import os
import select
import sys
import time

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

NAMED = {"ctrl": 0xFFE3, "shift": 0xFFE1, "alt": 0xFFE9, "Return": 0xFF0D, "Escape": 0xFF1B,
         "Tab": 0xFF09, "Menu": 0xFF67, "Left": 0xFF51, "Right": 0xFF53, "Home": 0xFF50,
         "End": 0xFF57, "BackSpace": 0xFF08, "Down": 0xFF54}
SERVICE = "org.gnome.Mutter.RemoteDesktop"


def keysym(name):
    if name in NAMED:
        return NAMED[name]
    if len(name) == 1 and 0x20 <= ord(name) < 0x7F:
        return ord(name)
    raise KeyError(name)


def read_all(fd, seconds=2):
    """What the clipboard's owner writes to fd until it closes it, or what came within the time."""
    data = b""
    deadline = time.monotonic() + seconds
    try:
        while (left := deadline - time.monotonic()) > 0:
            if not select.select([fd], [], [], left)[0]:
                break
            chunk = os.read(fd, 65536)
            if not chunk:
                break
            data += chunk
    finally:
        os.close(fd)
    return data


class Peer:
    def __init__(self, bus):
        desktop = dbus.Interface(bus.get_object(SERVICE, "/org/gnome/Mutter/RemoteDesktop"),
                                 SERVICE)
        path = desktop.CreateSession()
        self.session = dbus.Interface(bus.get_object(SERVICE, path), SERVICE + ".Session")
        self.session.connect_to_signal("SelectionOwnerChanged", self.owner_changed)
        self.session.Start()
        self.session.EnableClipboard(dbus.Dictionary({}, signature="sv"))
        self.types = []

    def owner_changed(self, options):
        types = options.get("mime-types", ([],))
        self.types = [str(t) for t in types[0]]  # a structure holding the list

    def press(self, sym, down):
        self.session.NotifyKeyboardKeysym(dbus.UInt32(sym), dbus.Boolean(down))
        time.sleep(0.015)  # as a typing person, never a press and its release in one batch

    def run(self, command, argument):
        if command == "type":
            for character in argument:
                self.press(keysym(character), True)
                self.press(keysym(character), False)
            return ""
        if command == "key":
            syms = [keysym(name) for name in argument.split("+")]
            for sym in syms:
                self.press(sym, True)
            for sym in reversed(syms):
                self.press(sym, False)
            return ""
        if command == "types":
            return " ".join(self.types)
        if command == "read":
            return base64.b64encode(read_all(self.session.SelectionRead(argument).take())).decode()
        raise KeyError(command)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    peer = Peer(dbus.SessionBus())
    loop = GLib.MainLoop()

    def on_line(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        command, _, argument = line.rstrip("\n").partition(" ")
        try:
            answer = peer.run(command, argument)
            print(("ok " + answer).rstrip(), flush=True)
        except (KeyError, dbus.DBusException) as error:
            print("failed: " + str(error).replace("\n", " "), flush=True)
        except Exception as error:  # any other failure ends the answer, not the helper
            print("failed: " + repr(error).replace("\n", " "), flush=True)
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, on_line)
    print("ready", flush=True)
    loop.run()


main()

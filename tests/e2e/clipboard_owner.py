#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Another program's clipboard: takes the CLIPBOARD selection with the given text and serves it as
text, logging each request it answers as a line "<target>" to the log file, so that a test can see
when a paste has read it. Prints "ready" once it owns the selection, and ends when it loses it.
Usage: clipboard_owner.py LOG TEXT"""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event as xevent

from x11selection import own_selection

log = open(sys.argv[1], "w", buffering=1)
text = sys.argv[2].encode()
connection = display.Display()
clipboard = connection.intern_atom("CLIPBOARD")
targets = connection.intern_atom("TARGETS")
text_types = [connection.intern_atom("UTF8_STRING"), connection.intern_atom("text/plain;charset=utf-8"),
              connection.intern_atom("text/plain"), Xatom.STRING]
window = own_selection(connection, clipboard, b"clipboard owner")
print("ready", flush=True)

while True:
    event = connection.next_event()
    if event.type == X.SelectionClear:
        break
    if event.type != X.SelectionRequest:
        continue
    prop = event.property or event.target
    if event.target == targets:
        event.requestor.change_property(prop, Xatom.ATOM, 32, [targets] + text_types)
    elif event.target in text_types:
        event.requestor.change_property(prop, event.target, 8, text)
    else:
        prop = X.NONE
    event.requestor.send_event(xevent.SelectionNotify(
        time=event.time, requestor=event.requestor, selection=event.selection,
        target=event.target, property=prop))
    connection.flush()
    if prop != X.NONE:
        log.write(connection.get_atom_name(event.target) + "\n")

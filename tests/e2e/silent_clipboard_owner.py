#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A clipboard owner that does not answer: it takes the CLIPBOARD selection and ignores every
request for it, or, given format names after the log file, answers the request for the list of
formats (TARGETS) with those and ignores every request for data. Each request is logged as a
line "<time> request <target>", the loss of the selection as "<time> clear", with the time in
seconds since the epoch. Prints "ready" once it owns the selection, and ends when it loses it."""
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event as xevent

from x11selection import own_selection

log = open(sys.argv[1], "w", buffering=1)
connection = display.Display()
offered = [connection.intern_atom(name) for name in sys.argv[2:]]
targets = connection.intern_atom("TARGETS")
clipboard = connection.intern_atom("CLIPBOARD")
window = own_selection(connection, clipboard, b"silent")
print("ready", flush=True)


def answer_targets(request):
    request.requestor.change_property(request.property, Xatom.ATOM, 32, [targets] + offered)
    notify = xevent.SelectionNotify(time=request.time, requestor=request.requestor,
                                    selection=request.selection, target=request.target,
                                    property=request.property)
    request.requestor.send_event(notify)
    connection.flush()


while True:
    event = connection.next_event()
    now = time.time()
    if event.type == X.SelectionRequest:
        log.write("%.3f request %s\n" % (now, connection.get_atom_name(event.target)))
        if offered and event.target == targets:
            answer_targets(event)
    elif event.type == X.SelectionClear:
        log.write("%.3f clear\n" % now)
        break

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A drag source that never hands over its data: it drags the given formats from another
program onto a point of a window by the XDND protocol, drops them there, and ignores every
request for the data. Usage: silent_drag_source.py LOG WINDOW X Y FORMAT...
Logs "<time> request <target>" for each request for the data, "<time> status <accepted>" for the
target's answers, and "<time> finished" when the target is done with the drop; prints "dropped"
after the drop is sent. Ends when the target is finished, or after a minute."""
import os
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event as xevent

log_path, target_id, x, y = sys.argv[1], int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4])
log = open(log_path, "w", buffering=1)
connection = display.Display()
atom = connection.intern_atom
formats = [atom(name) for name in sys.argv[5:]]
# As long as the tests' other waits (xsession.sh).
wait_seconds = int(os.environ.get("E2E_WAIT_SECONDS", "30"))
source = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
target = connection.create_resource_object("window", target_id)

# A server time for the selection and the messages: a property change on our own window gives one.
source.change_attributes(event_mask=X.PropertyChangeMask)
source.change_property(Xatom.WM_NAME, Xatom.STRING, 8, b"silent drag source")
while True:
    event = connection.next_event()
    if event.type == X.PropertyNotify:
        server_time = event.time
        break
source.set_selection_owner(atom("XdndSelection"), server_time)
if len(formats) > 3:
    source.change_property(atom("XdndTypeList"), Xatom.ATOM, 32, formats)


def send(message, data):
    data = (data + [0] * 5)[:5]
    target.send_event(xevent.ClientMessage(window=target, client_type=atom(message),
                                           data=(32, data)))
    connection.flush()


def wait_for(message, until):
    while time.time() < until:
        while connection.pending_events():
            event = connection.next_event()
            now = time.time()
            if event.type == X.SelectionRequest:
                log.write("%.3f request %s\n" % (now, connection.get_atom_name(event.target)))
            elif event.type == X.ClientMessage and event.client_type == atom("XdndStatus"):
                log.write("%.3f status %d\n" % (now, event.data[1][1] & 1))
                if message == "XdndStatus":
                    return True
            elif event.type == X.ClientMessage and event.client_type == atom("XdndFinished"):
                log.write("%.3f finished\n" % now)
                if message == "XdndFinished":
                    return True
        time.sleep(0.01)
    return False


send("XdndEnter", [source.id, (5 << 24) | (1 if len(formats) > 3 else 0)] + formats[:3])
send("XdndPosition", [source.id, 0, (x << 16) | y, server_time, atom("XdndActionCopy")])
if not wait_for("XdndStatus", time.time() + wait_seconds):
    sys.exit("the target did not answer the drag")
send("XdndDrop", [source.id, 0, server_time])
print("dropped", flush=True)
wait_for("XdndFinished", time.time() + 60)

# SPDX-License-Identifier: GPL-3.0-or-later
"""What the test peers that own an X selection share: taking it at a real server time."""
import sys

from Xlib import X, Xatom


def own_selection(connection, selection, name):
    """Makes a window named NAME own SELECTION (an atom) at a server time, which a property change
    on the window gives; exits when the server does not hand it over. Gives the window."""
    window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    window.change_attributes(event_mask=X.PropertyChangeMask)
    window.change_property(Xatom.WM_NAME, Xatom.STRING, 8, name)
    while True:
        event = connection.next_event()
        if event.type == X.PropertyNotify:
            window.set_selection_owner(selection, event.time)
            break
    connection.sync()
    if connection.get_selection_owner(selection) != window:
        sys.exit("could not take the clipboard")
    return window

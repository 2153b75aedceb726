#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the X server refuse the focused program's next copy, for certain.

Grabs the server, so that only this client's requests are handled; sends Ctrl+C with XTEST;
waits until the program, handling the key, has asked for the clipboard with the key's time and
waits for the server's answer (its main thread waits for a reply inside SetSystemClipboard, as
gdb sees it); takes the clipboard at the current, later time; releases the server. The program's request
then comes too late. Prints "ready" and serves TEXT until it loses the clipboard.

Waiting for the program's request matters: had the program not read the key before the
clipboard changed hands, it would learn the newer time from the change's notice and ask with
that, and its copy would win.
"""
import subprocess
import sys
import time

from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest
from Xlib.protocol import event


def send_ctrl_c(d):
    ctrl = d.keysym_to_keycode(XK.XK_Control_L)
    c = d.keysym_to_keycode(XK.XK_c)
    for kind, key in ((X.KeyPress, ctrl), (X.KeyPress, c), (X.KeyRelease, c),
                      (X.KeyRelease, ctrl)):
        xtest.fake_input(d, kind, key)
    d.sync()


def main_thread_stack(pid):
    return subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread 1", "-ex", "bt"],
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout


def wait_for_copy(pid, seconds=60):
    """Waits, holding the grab, until the program's copy waits for the server. A program that
    waits for the server for anything else first cannot come to the key while the grab lasts."""
    deadline = time.monotonic() + seconds
    while True:
        stack = main_thread_stack(pid)
        if "xcb_wait_for_reply" in stack:
            if "SetSystemClipboard" in stack:
                return
            sys.exit("the program waits for the server before it comes to the key:\n" + stack)
        if time.monotonic() > deadline:
            sys.exit("the program did not ask for the clipboard within %d s" % seconds)
        time.sleep(0.1)


def serve(d, window, text):
    targets = d.intern_atom("TARGETS")
    text_types = [d.intern_atom("UTF8_STRING"), d.intern_atom("text/plain;charset=utf-8"),
                  d.intern_atom("text/plain"), Xatom.STRING]
    while True:
        e = d.next_event()
        if e.type == X.SelectionClear:
            return
        if e.type != X.SelectionRequest:
            continue
        prop = e.property or e.target
        if e.target == targets:
            e.requestor.change_property(prop, Xatom.ATOM, 32, [targets] + text_types)
        elif e.target in text_types:
            e.requestor.change_property(prop, e.target, 8, text)
        else:
            prop = X.NONE
        e.requestor.send_event(event.SelectionNotify(
            time=e.time, requestor=e.requestor, selection=e.selection, target=e.target,
            property=prop))
        d.flush()


def main():
    text, pid = sys.argv[1].encode(), int(sys.argv[2])
    d = display.Display()
    window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = d.intern_atom("CLIPBOARD")
    d.grab_server()
    send_ctrl_c(d)
    wait_for_copy(pid)
    window.set_selection_owner(clipboard, X.CurrentTime)
    d.ungrab_server()
    d.sync()
    if d.get_selection_owner(clipboard) != window:
        sys.exit("the clipboard could not be taken")
    print("ready", flush=True)
    try:
        serve(d, window, text)
    except error.ConnectionClosedError:
        pass  # the X server has ended


main()

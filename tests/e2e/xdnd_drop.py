#!/usr/bin/env python3
"""Drops files on a window as a file manager does, by the X drag-and-drop protocol (XDND, in the
version the window announces): enter, position, drop, handing over the files as text/uri-list
when the window asks for them, until the window says it has finished. Exits 0 once the drop was
accepted and finished.

    xdnd_drop.py WINDOW X Y FILE...     (X, Y: where on the screen the files are let go)
"""
import os
import sys
import time
import urllib.parse

from Xlib import X, display
from Xlib.protocol import event


def main():
    window_id, x, y = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3])
    uris = "".join("file://" + urllib.parse.quote(os.path.abspath(f)) + "\r\n" for f in sys.argv[4:]).encode()

    d = display.Display()
    atom = d.intern_atom
    root = d.screen().root
    target = d.create_resource_object("window", window_id)
    aware = target.get_full_property(atom("XdndAware"), X.AnyPropertyType)
    if aware is None or len(aware.value) == 0:
        sys.exit("xdnd_drop: window %#x does not take drops (no XdndAware)" % window_id)
    version = min(5, int(aware.value[0]))  # the newer of the two sides' versions both speak

    # The dragging side: an unmapped window that owns the drag's selection.
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    source.set_selection_owner(atom("XdndSelection"), X.CurrentTime)
    d.flush()

    def send(name, *values):
        values = list(values) + [0] * (5 - len(values))
        target.send_event(event.ClientMessage(window=target, client_type=atom(name), data=(32, values)))
        d.flush()

    uri_list = atom("text/uri-list")
    send("XdndEnter", source.id, version << 24, uri_list)
    send("XdndPosition", source.id, 0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy"))

    dropped = accepted = False
    deadline = time.time() + 10
    while time.time() < deadline:
        if not d.pending_events():
            time.sleep(0.02)
            continue
        e = d.next_event()
        if e.type == X.SelectionRequest:
            # The window asks for the files: put them on its property and say so.
            ok = e.target == uri_list
            if ok:
                e.requestor.change_property(e.property, uri_list, 8, uris)
            e.requestor.send_event(event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                                         target=e.target, property=e.property if ok else X.NONE))
            d.flush()
        elif e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
            accepted = accepted or (e.data[1][1] & 1) != 0
            if accepted and not dropped:
                send("XdndDrop", source.id, 0, X.CurrentTime)
                dropped = True
        elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
            return 0
    sys.exit("xdnd_drop: the window did not finish the drop (accepted: %s, dropped: %s)" % (accepted, dropped))


if __name__ == "__main__":
    sys.exit(main())

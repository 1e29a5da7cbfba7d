#!/usr/bin/env python3
"""Moves a pointer of its own over a wlroots compositor's outputs.

A headless compositor has no input devices; this client adds a virtual
pointer (the compositor's virtual pointer manager) and moves it through the
given points of the output layout, one every 40 ms. It speaks the Wayland
wire format directly: a handful of requests needs no protocol library.

    virtual_pointer.py LAYOUT_WIDTH LAYOUT_HEIGHT X,Y [X,Y ...]
"""
import os
import socket
import struct
import sys
import time

MANAGER = "zwlr_virtual_pointer_manager_v1"


def message(obj, opcode, payload=b""):
    return struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class Connection:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.buffer = b""

    def send(self, data):
        self.sock.sendall(data)

    def events(self):
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                yield obj, word & 0xFFFF, self.buffer[8:size]
                self.buffer = self.buffer[size:]
            chunk = self.sock.recv(65536)
            if not chunk:
                sys.exit("the compositor hung up")
            self.buffer += chunk

    def sync(self, callback_id, on_event=None):
        # wl_display.sync: the callback's done comes after everything before it.
        self.send(message(1, 0, struct.pack("<I", callback_id)))
        for obj, opcode, payload in self.events():
            if obj == callback_id:
                return
            if obj == 1 and opcode == 0:
                sys.exit("protocol error from the compositor")
            if on_event:
                on_event(obj, opcode, payload)


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    points = [tuple(int(v) for v in p.split(",")) for p in sys.argv[3:]]
    wl = Connection()
    wl.send(message(1, 1, struct.pack("<I", 2)))  # wl_display.get_registry -> 2
    found = {}

    def on_global(obj, opcode, payload):
        if obj == 2 and opcode == 0:  # wl_registry.global
            name, length = struct.unpack_from("<II", payload)
            interface = payload[8:8 + length - 1].decode()
            found[interface] = name

    wl.sync(3, on_global)
    if MANAGER not in found:
        sys.exit("the compositor offers no virtual pointer")
    # wl_registry.bind(name, interface, version 1, new id 4), then the
    # manager's create_virtual_pointer(seat: none, new id 5).
    wl.send(message(2, 0, struct.pack("<I", found[MANAGER]) + string(MANAGER) + struct.pack("<II", 1, 4)))
    wl.send(message(4, 0, struct.pack("<II", 0, 5)))
    wl.sync(6)
    start = time.monotonic()
    for x, y in points:
        ms = int((time.monotonic() - start) * 1000) & 0xFFFFFFFF
        # motion_absolute(time, x, y, x_extent, y_extent), then frame.
        wl.send(message(5, 1, struct.pack("<IIIII", ms, x, y, width, height)) + message(5, 4))
        time.sleep(0.04)
    wl.sync(7)


if __name__ == "__main__":
    main()

"""Holds COUNT connections to the team server that send a request head one header line every
INTERVAL seconds and never finish it, each from its own loopback address (127.0.1.x, as many
neighbours would), reopening any the server closes, for SECONDS seconds. Prints how many
connections it opened and how many the server closed."""
import selectors
import socket
import sys
import time

port, count, seconds, interval = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
sel = selectors.DefaultSelector()
opened = closed = 0


def open_one(i):
    global opened
    s = socket.socket()
    s.bind((f"127.0.{1 + i // 250}.{1 + i % 250}", 0))
    s.setblocking(False)
    s.connect_ex(("127.0.0.1", port))
    sel.register(s, selectors.EVENT_READ, i)
    opened += 1
    return s


conns = {i: open_one(i) for i in range(count)}
time.sleep(0.2)
for s in conns.values():
    try:
        s.send(b"GET / HTTP/1.1\r\nHost: atelier\r\n")
    except OSError:
        pass
end = time.monotonic() + seconds
next_tick = time.monotonic() + interval
while time.monotonic() < end:
    for key, _ in sel.select(timeout=0.2):
        s, i = key.fileobj, key.data
        try:
            data = s.recv(4096)
        except OSError:
            data = b""
        if not data:
            sel.unregister(s)
            s.close()
            closed += 1
            conns[i] = open_one(i)
            try:
                conns[i].send(b"GET / HTTP/1.1\r\n")
            except OSError:
                pass
    if time.monotonic() >= next_tick:
        next_tick += interval
        for s in conns.values():
            try:
                s.send(b"X-a: b\r\n")
            except OSError:
                pass
print(f"{opened} {closed}")

#!/usr/bin/env python3
"""Loopback clients of rondafel-gateway (login mode), in the gateway's own frames.

  gateway_client.py honest HOST PORT BYTEMAP
      one heartbeat and one echoed message, each answer read and checked; exit 0 when
      both came back as they should.
  gateway_client.py nonreader HOST PORT BYTEMAP MEGABYTES [GATEWAY_PID]
      sends MEGABYTES of game messages that the gateway echoes and never reads a byte;
      stops when the gateway refuses more or when everything went out. With the
      gateway's pid it waits for the gateway to have taken what was sent, prints its
      peak and current resident memory, leaves, and prints the resident memory once the
      gateway has let the connection go. The last line says how the flood ended:
      "closed by the gateway after N bytes" or "all N bytes sent".

A frame is a 4-byte head (kind 1: mapped; check byte; 16-bit little-endian length, head
included) and a body substituted through the byte table's "send" list (the gateway
reverses it with "recv"); the check byte makes the sum of the plain body 0 modulo 256.
The body is the 12-byte command head (main id, sub id, time, index) and the data.
"""
import json
import socket
import struct
import sys
import time

HEARTBEAT = (400, 1)
ECHO_MAIN = 7  # any main id the gateway does not know comes back as it went
ECHO_SUB = 3


def tables(path):
    with open(path) as f:
        m = json.load(f)
    return bytes(m["send"]), bytes(m["recv"])


def frame(send_map, main_id, sub_id, index, data):
    body = struct.pack("<HHII", main_id, sub_id, 0, index) + data
    check = (-sum(body)) & 0xFF
    return struct.pack("<BBH", 1, check, len(body) + 4) + body.translate(send_map)


def read_exact(sock, n):
    out = b""
    while len(out) < n:
        part = sock.recv(n - len(out))
        if not part:
            raise ConnectionError("the gateway closed the connection")
        out += part
    return out


def read_frame(sock, recv_map):
    kind, check, size = struct.unpack("<BBH", read_exact(sock, 4))
    body = read_exact(sock, size - 4).translate(recv_map)
    if kind & 1 and (check + sum(body)) & 0xFF:
        raise ValueError("an answer failed its checksum")
    main_id, sub_id, _, _ = struct.unpack("<HHII", body[:12])
    return main_id, sub_id, body[12:]


def honest(host, port, send_map, recv_map):
    with socket.create_connection((host, port), timeout=10) as s:
        s.sendall(frame(send_map, *HEARTBEAT, 0, b""))
        got = read_frame(s, recv_map)
        if got[:2] != HEARTBEAT:
            print(f"heartbeat answered with {got[:2]}")
            return 1
        data = bytes(i * 13 & 0xFF for i in range(3000))
        s.sendall(frame(send_map, ECHO_MAIN, ECHO_SUB, 1, data))
        got = read_frame(s, recv_map)
        if got != (ECHO_MAIN, ECHO_SUB, data):
            print(f"the echo came back as {got[:2]} with {len(got[2])} bytes")
            return 1
    print("honest client answered")
    return 0


def memory_kib(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                fields[key] = int(value.split()[0])
    return fields


def settled(pid, key):
    """The figure once it stopped moving for a second (the gateway caught up)."""
    last, steady = -1, 0
    while steady < 10:
        now = memory_kib(pid)[key]
        steady = steady + 1 if now == last else 0
        last = now
        time.sleep(0.1)
    return last


def nonreader(host, port, send_map, megabytes, pid):
    s = socket.create_connection((host, port), timeout=10)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 * 1024)
    message = frame(send_map, ECHO_MAIN, ECHO_SUB, 0, bytes(60000))
    total, sent, closed = megabytes << 20, 0, False
    try:
        while sent < total:
            s.sendall(message)
            sent += len(message)
    except (BrokenPipeError, ConnectionResetError):
        closed = True
    except socket.timeout:
        print(f"the gateway neither read nor closed after {sent} bytes")
        return 1
    if pid:
        print(f"gateway peak resident memory {settled(pid, 'VmHWM')} KiB")
    s.close()
    if pid:
        time.sleep(1)
        print(f"gateway resident memory after the client left {settled(pid, 'VmRSS')} KiB")
    print(f"closed by the gateway after {sent} bytes" if closed else f"all {sent} bytes sent")
    return 0


def main(argv):
    mode, host, port, bytemap = argv[1], argv[2], int(argv[3]), argv[4]
    send_map, recv_map = tables(bytemap)
    if mode == "honest":
        return honest(host, port, send_map, recv_map)
    pid = int(argv[6]) if len(argv) > 6 else 0
    return nonreader(host, port, send_map, int(argv[5]), pid)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

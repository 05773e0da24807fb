#!/usr/bin/python3
# An outside MIDI Time Code source on JACK for the tests: owns the output port
# "kvxmtc:out" and works through commands read from stdin, one per line:
#   stream <frame> <count>  quarter frames at 25 fps, 10 ms apart, from the sequence that
#                           starts on absolute frame <frame>; then prints "times" and the
#                           monotonic send time of each message in nanoseconds
#   full <h> <m> <s> <f>    one full-frame message (25 fps)
#   sync                    prints "synced"
#   quit                    closes the port and ends
# It ends too when stdin closes, so a test that dies leaves no sender behind.
import sys
import time

import rtmidi

FPS = 25
RATE_CODE = 1  # 25 fps


def split(frame):
    f = frame % FPS
    s = frame // FPS % 60
    m = frame // (FPS * 60) % 60
    h = frame // (FPS * 3600) % 24
    return h, m, s, f


def quarter_frame(frame, piece):
    h, m, s, f = split(frame)
    nibbles = [f & 15, f >> 4, s & 15, s >> 4, m & 15, m >> 4, h & 15,
               ((h >> 4) & 1) | (RATE_CODE << 1)]
    return [0xF1, (piece << 4) | nibbles[piece]]


def stream(port, first, count):
    times = []
    start = time.monotonic_ns()
    for i in range(count):
        due = start + i * 10_000_000
        delay = due - time.monotonic_ns()
        if delay > 0:
            time.sleep(delay / 1e9)
        frame = first + 2 * (i // 8)
        times.append(time.monotonic_ns())
        port.send_message(quarter_frame(frame, i % 8))
    print("times " + " ".join(str(t) for t in times), flush=True)


def main():
    port = rtmidi.MidiOut(rtapi=rtmidi.API_UNIX_JACK, name="kvxmtc")
    port.open_virtual_port("out")
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "quit":
            break
        if words[0] == "stream":
            stream(port, int(words[1]), int(words[2]))
        elif words[0] == "full":
            h, m, s, f = (int(w) for w in words[1:5])
            port.send_message([0xF0, 0x7F, 0x7F, 0x01, 0x01, (RATE_CODE << 5) | h, m, s, f, 0xF7])
        elif words[0] == "sync":
            print("synced", flush=True)
    port.close_port()
    # Leaves the server at once rather than when the interpreter gets round to it.
    port.delete()


main()

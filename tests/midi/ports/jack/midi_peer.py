#!/usr/bin/python3
# An outside MIDI program on JACK for the tests: "send" opens an output port "peersend:out"
# and sends the hex messages read from stdin ("wait <ms>" pauses); "listen" opens an
# input port "peerlisten:in" and prints every message it receives as hex, one per line.
# "listen <client> timed" names the client and puts the arrival time before each message
# (milliseconds on the system's monotonic clock, three decimals).
import sys
import time

import rtmidi


def main():
    mode = sys.argv[1]
    api = rtmidi.API_UNIX_JACK
    if mode == "send":
        port = rtmidi.MidiOut(rtapi=api, name="peer" + mode)
        port.open_virtual_port("out")
    else:
        client = sys.argv[2] if len(sys.argv) > 2 else "peer" + mode
        timed = "timed" in sys.argv[3:]
        port = rtmidi.MidiIn(rtapi=api, name=client)
        port.ignore_types(sysex=False, timing=False, active_sense=False)
        port.open_virtual_port("in")

        def received(event, data=None):
            stamp = "%.3f " % (time.monotonic() * 1000.0) if timed else ""
            sys.stdout.write(stamp + " ".join("%02X" % b for b in event[0]) + "\n")
            sys.stdout.flush()

        port.set_callback(received)
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "quit":
            break
        if words[0] == "wait":
            time.sleep(int(words[1]) / 1000.0)
        elif words[0] == "sync":
            print("synced", flush=True)
        elif mode == "send":
            port.send_message([int(w, 16) for w in words])
    port.close_port()
    # Closes the JACK client: a peer that just ends leaves the server to reap it, and a server
    # stopped while it does so hangs in its shutdown and keeps its slot on the machine.
    port.delete()


main()

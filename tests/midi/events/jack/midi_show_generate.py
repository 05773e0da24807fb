#!/usr/bin/env python3
"""A format-1440 show from the independent show generator (tests/show/show_file_generate.py)
whose two first cues in running order carry real MIDI events instead of random records:

    cue A (first in running order):  events 1 -> 2
        1  Note On         channel 1,  60, 100, port A
        2  Control Change  channel 2,   7,  90, port A
    cue B (second):                   events 3 -> 4 -> 5
        3  Program Change  channel 3,   5,      port A
        4  Note Off        channel 1,  60,  64, port B
        5  Program Change  channel 16, 300,     port A (the mixing desk's channel)

    midi_show_generate.py OUT

Prints the generator's JSON summary (its runningOrder names cue A and cue B).
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "show"))
import show_file_generate as gen  # noqa: E402

# device, kind, value1, value2, port; element 0 is the array's empty header element.
EVENTS = [
    (0, "", 0, 0, 0),
    (0, "Note On", 60, 100, 255),
    (1, "Control Change", 7, 90, 255),
    (2, "Program Change", 5, 0, 255),
    (0, "Note Off", 60, 64, 0),
    (15, "Program Change", 300, 0, 255),
]

original = gen.midi_event
written = [0]


def midi_event(o, nxt):
    i = written[0]
    written[0] += 1
    if i >= len(EVENTS):
        return original(o, nxt)
    device, kind, value1, value2, port = EVENTS[i]
    o.i16(device)
    o.string(kind)
    o.b += struct.pack("<hhhB", value1, value2, nxt, port)
    o.string("")
    o.i16(0)


gen.midi_event = midi_event


def main():
    data, summary = gen.generate(1440, 7)
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    json.dump(summary, sys.stdout)
    print()


main()

#!/usr/bin/env python3
"""Writes a 20-cue show file for looking at the cue list, without the program.

The file comes from the show-file generator of the show tests (tests/show), with the
running order kept in cue order and every cue record written here with readable numbers,
descriptions, pages, link times, colours and three cues marked "Jump Over GO!".

    make_cue_show.py OUT
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "show"))

import show_file_generate as gen  # noqa: E402

CUES = 20
DESCRIPTIONS = [
    "House lights to half", "Preshow music fades", "Curtain up", "Birdsong", "Church bell",
    "Thunder roll", "Rain starts", "Door slam", "Phone rings", "Phone stops", "Wind gust",
    "Clock strikes twelve", "Carriage arrives", "Horse whinny", "Gunshot", "Blackout",
    "Music: interval", "Curtain down", "Bows music", "House lights up",
]
JUMP_OVER = {5, 11, 16}
LINK_TIMES = {3: 2.5, 9: 10.0, 12: 0.5}
LINK_CUES = {6: 8}
PAGES = {1: "1", 4: "2", 8: "3", 12: "4", 17: "5"}
COLOURS = {2: 0xC00000, 14: 0x0000C0}  # stored as 0x00BBGGRR: dark blue, dark red


def text(o, s):
    raw = s.encode("cp1252")
    o.b += struct.pack("<H", len(raw)) + raw


def cue_record(o, index, next_cue, column, midi, msc):
    deleted = next_cue == 997
    if index == 0:
        number, desc = "0.00", "..."
    elif deleted:
        number, desc = "997", ""
    else:
        number, desc = "%d.00" % index, DESCRIPTIONS[index - 1]
    text(o, number)
    text(o, desc)
    o.b += struct.pack("<h", LINK_CUES.get(index, 0))
    o.b += struct.pack("<fhhh", LINK_TIMES.get(index, 0.0), next_cue, max(index - 1, 0), 0)
    text(o, "")  # notes
    o.b += struct.pack("<8h", 0, midi, column, 0, 0, 0, 0, 0)
    text(o, PAGES.get(index, "0"))
    text(o, "Act 1" if index < 17 else "Act 2")
    o.b += struct.pack("<6h", 0, 0, -1 if index in JUMP_OVER else 0, msc, 0, 0)
    o.b += struct.pack("<i", COLOURS.get(index, 0)) + bytes(8) + struct.pack("<h", 0)
    text(o, "")
    text(o, "")
    o.b += struct.pack("<hh", 0, 0) + bytes(4) + struct.pack("<h", 0)
    text(o, "")
    o.b += struct.pack("<h", 0)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    # The generator's show, with twenty cues in array order.
    source = open(gen.__file__, encoding="utf-8").read()
    source = source.replace("    n = 12\n", "    n = %d\n" % CUES)
    source = source.replace("rng.shuffle(order)", "pass")
    ns = {"__name__": "make_cue_show_gen", "__file__": gen.__file__}
    exec(compile(source, gen.__file__, "exec"), ns)
    written = [0]

    def cue(o, next_cue, column, midi, msc):
        cue_record(o, written[0], next_cue, column, midi, msc)
        written[0] += 1

    ns["cue"] = cue
    data, _ = ns["generate"](1440, 1)
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())

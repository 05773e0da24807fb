#!/usr/bin/env python3
"""Reads the cue array and the cue free list of a format-1440 show file.

Uses the walker and record shapes of the show-file checker beside tests/show, checks the
whole file with it, and prints JSON: for each cue slot its number, description, act
name, nextCue, prevCue, linkCue and linkTime, and the free list's entries.

    cue_chain_check.py FILE
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "show"))
import show_file_check as sfc  # noqa: E402


# Strings of a CueRecord in order: cueNumber, description, notes, page, actName, ...
def cue_fields(strings, raw):
    n1 = struct.unpack_from("<H", raw, 0)[0]
    off = 2 + n1
    n2 = struct.unpack_from("<H", raw, off)[0]
    off += 2 + n2
    link_cue = struct.unpack_from("<h", raw, off)[0]
    link_time = struct.unpack_from("<f", raw, off + 2)[0]
    next_cue, prev_cue = struct.unpack_from("<hh", raw, off + 6)
    number = raw[2:2 + n1].decode("cp1252")
    return {"number": number, "description": strings[1], "actName": strings[4], "next": next_cue,
            "prev": prev_cue, "link": link_cue, "linkTime": link_time}


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        sfc.check(data)
    except sfc.FormatError as e:
        print(f"not a valid show file: {e}", file=sys.stderr)
        return 1
    w = sfc.Walker(data)
    w.take(50)
    cues = [cue_fields(strings, raw) for strings, raw in sfc.counted(w, "CueRecord")]
    free = [struct.unpack("<h", raw)[0] for _, raw in sfc.counted(w, "Int16")]
    json.dump({"cues": cues, "freeList": free}, sys.stdout)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())

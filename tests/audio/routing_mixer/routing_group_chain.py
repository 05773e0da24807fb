#!/usr/bin/env python3
"""Prints the routing groups of a saved show as JSON, one object per slot with its name,
inUse, nextGroup, prevGroup and its first eight output levels, plus "menu": the names in
list order (from element 0 along nextGroup until 99). Reads the file with the show reader
of tests/show.

usage: routing_group_chain.py SHOW
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "show"))
import show_file_check as reader  # noqa: E402

captured = []
_counted = reader.counted


def counted(w, name, long_form=False):
    out = _counted(w, name, long_form)
    if name == "RoutingGroup":
        captured.extend(out)
    return out


reader.counted = counted


def group(strings, raw):
    # After the name: inUse, 65 links, 65 levels, nextGroup, prevGroup.
    body = raw[-396:]
    in_use = struct.unpack("<h", body[:2])[0]
    levels = struct.unpack("<65f", body[132:392])
    nxt, prev = struct.unpack("<hh", body[392:396])
    return {"name": strings[0], "inUse": in_use, "nextGroup": nxt, "prevGroup": prev,
            "levels": list(levels[1:9])}


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        reader.check(f.read())
    groups = [group(s, raw) for s, raw in captured]
    menu, seen, g = [], set(), groups[0]["nextGroup"] if groups else 99
    while g != 99 and 0 <= g < len(groups) and g not in seen:
        seen.add(g)
        menu.append(groups[g]["name"])
        g = groups[g]["nextGroup"]
    json.dump({"groups": groups, "menu": menu}, sys.stdout, indent=1)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Reads the hot-cue sections of a format-1440 show file.

Checks the whole file with the show-file checker beside tests/show, walks to the hot
buttons with its record shapes and prints JSON: the 126 HotButton records in file order
(each with its fields), the six page names and the 14 values of the 28-byte layout.

    hot_button_check.py FILE
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "show"))
import show_file_check as sfc  # noqa: E402


def hot_button(raw):
    """Fields of one HotButton record: S 8 S 4 S S S 4."""
    off = 0

    def string():
        nonlocal off
        n = struct.unpack_from("<H", raw, off)[0]
        text = raw[off + 2:off + 2 + n].decode("cp1252")
        off += 2 + n
        return text

    caption = string()
    back, size = struct.unpack_from("<ii", raw, off)
    off += 8
    font = string()
    bold, italic = struct.unpack_from("<hh", raw, off)
    off += 4
    cue, key, spare = string(), string(), string()
    data_only, reserved = struct.unpack_from("<hh", raw, off)
    off += 4
    if off != len(raw):
        raise sfc.FormatError("HotButton record of unexpected length")
    return {"caption": caption, "backColour": back, "fontSize": size, "fontName": font,
            "bold": bold, "italic": italic, "cueRef": cue, "key": key, "spare": spare,
            "dataOnly": data_only}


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
    sfc.counted(w, "CueRecord")
    sfc.counted(w, "Int16")
    sfc.counted(w, "MidiEvent")
    sfc.counted(w, "Int16")
    sfc.counted(w, "MediaFileEvent")
    sfc.counted(w, "Int16")
    sfc.counted(w, "MscEvent", long_form=True)
    sfc.counted(w, "Int16")
    buttons = [hot_button(sfc.record(w, "HotButton")[1]) for _ in range(126)]
    names = [w.string() for _ in range(6)]
    layout = list(struct.unpack("<14h", w.take(28)))
    json.dump({"buttons": buttons, "pageNames": names, "layout": layout}, sys.stdout)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())

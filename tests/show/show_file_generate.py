#!/usr/bin/env python3
"""Builds a well-populated show file from the format's description, without the program.

Every section of the chosen format is filled with deterministic pseudo-random members
(record shapes from show_file_check.py), with the links a real show keeps consistent:
a running order that ends, event chains that end, one column per audio cue, and the
packed player entries in the order the running order gives them. Older formats carry the
sections those versions wrote (33-output legacy records in 1370/1380, the 1400 routing
block, fewer trailing sections).

    show_file_generate.py FORMAT OUT [SEED [CUES]]
        FORMAT: 1370 1380 1400 1410 1420 1430 1440, or 1272 1275 1280 (a version-2 ".kvx")
        CUES: cues in the running order (default 12; at least 2), for smaller files

Prints a JSON summary of what it put where (for the test's expectations).
"""
import json
import random
import struct
import sys

from show_file_check import SHAPES, tokens

SIGNATURE = b"KVX_SHOW_CONTROL_QRN_ELECTRONICS"
# Windows-1252 texts, high characters included (no byte that the code page leaves undefined).
WORDS = ["Rain", "Thunder", "Caf\u00e9", "\u20ac5", "Act 1", "na\u00efve", "Door slam", "FOH", "x"]
VERSION2 = {  # records of version-2 shows (".kvx")
    "Version2Cue": "S S 2 10 S 16 S S 26 S S 4 S 2",
    "Version2MidiEvent": "2 S 7 S",
    "Version2PlayerEntry": "S S 38 10 24 S 136",
    "Version2MscEvent": "17 9x(S) 2 S 2",
    "Version2HotButton": "S 8 S 4 S S S 2",
    "Version2Bus": "S S 2 S 2",
    "Version2SerialEventSlot": "D(2) D(S) D(2) D(2) D(S) D(S)",
    "SnapshotEntry": "2 4 S S D(PlayerSnapshot)",
    "PlayerSnapshot": "S 6 406 1072 S",
}
BELOW_7F = bytes(i % 0x7F for i in range(256))
LEGACY = {  # 33-output forms of formats 1370 and 1380
    "LegacyPlayerEntry": "S S 8 S 2 14 198 278 22 24 33x(CueEvent) 4",
    "LegacyRoutingGroup": "S 204",
    "LegacyDefaultRouting": "S 6 6",
}


class Out:
    def __init__(self, rng):
        self.b = bytearray()
        self.rng = rng

    def i16(self, v):
        self.b += struct.pack("<h", v)

    def i32(self, v):
        self.b += struct.pack("<i", v)

    def string(self, text=None):
        if text is None:
            text = self.rng.choice(WORDS + [""]) if self.rng.random() < 0.8 else ""
        raw = text.encode("cp1252")
        self.b += struct.pack("<H", len(raw)) + raw

    def fixed(self, n):
        # Bytes below 0x7F never make a float NaN or infinite, so every member reads back
        # to the same bits.
        self.b += self.rng.randbytes(n).translate(BELOW_7F)

    def upper(self, u):
        self.i16(u)

    def long_upper(self, u):
        self.i16(3)
        self.i32(u)


def shape_of(name):
    return SHAPES.get(name) or LEGACY.get(name) or VERSION2[name]


def fill(o, shape):
    """Writes one record of `shape` with random members; returns where each token began."""
    starts = []
    for tok in tokens(shape):
        starts.append(len(o.b))
        if tok == "S":
            o.string()
        elif tok.isdigit():
            o.fixed(int(tok))
        elif tok.startswith("D(") and tok.endswith(")"):
            inner = tok[2:-1]
            if o.rng.random() < 0.2:
                o.i16(0)  # never sized
                continue
            count = o.rng.randrange(0, 4)
            o.i16(1)
            o.i32(count)
            o.i32(o.rng.choice([0, 1]))
            for _ in range(count):
                fill(o, "S" if inner == "S" else (inner if inner.isdigit() else shape_of(inner)))
        elif "x(" in tok:
            k, inner = tok.split("x(", 1)
            inner = inner[:-1]
            for _ in range(int(k)):
                fill(o, "S" if inner == "S" else (inner if inner.isdigit() else shape_of(inner)))
        else:
            fill(o, shape_of(tok))
    return starts


def put16(o, at, v):
    struct.pack_into("<h", o.b, at, v)


def cue(o, next_cue, column, midi, msc):
    # S S 2 10 S 16 S S 26 ...: nextCue 6 bytes into the 10-byte block, midiEvent and
    # playerColumn 2 and 4 bytes into the 16-byte block, mscEvent 6 into the 26-byte block.
    starts = fill(o, shape_of("CueRecord"))
    put16(o, starts[3] + 4, next_cue)
    put16(o, starts[5] + 2, midi)
    put16(o, starts[5] + 4, column)
    put16(o, starts[8] + 6, msc)


def midi_event(o, nxt):
    starts = fill(o, shape_of("MidiEvent"))
    put16(o, starts[2] + 4, nxt)


def msc_event(o, nxt):
    starts = fill(o, shape_of("MscEvent"))
    put16(o, starts[2], nxt)  # tokens: 17, 9x(S), 2 (next), S, 4


def player_entry(o, shape_name, file_name):
    starts = fill(o, shape_of(shape_name))
    if file_name is not None:
        # Replace the first String (fileName) with a known one.
        n = struct.unpack_from("<H", o.b, starts[0])[0]
        raw = file_name.encode("cp1252")
        o.b[starts[0]:starts[0] + 2 + n] = struct.pack("<H", len(raw)) + raw


def counted(o, name, n, long_form=False):
    (o.long_upper if long_form else o.upper)(n - 1)
    for _ in range(n):
        fill(o, shape_of(name))


def routing_groups(o, n, body):
    """Groups 0..n-1 with random levels and links, as a sound list: "<No Group>" first, all
    in use, chained in index order (the reader repairs any other list)."""
    o.upper(n - 1)
    for g in range(n):
        o.string("<No Group>" if g == 0 else None)
        o.i16(-1)
        o.fixed(body - 6)
        o.i16(g + 1 if g + 1 < n else 99)
        o.i16(g - 1 if g > 0 else 99)


def generate_version2(fmt, rng):
    """A version-2 show: no signature, format number first."""
    o = Out(rng)
    o.i16(fmt)
    o.b += b"2.4.3   "
    for v in (0, fmt, 24, 12):
        o.i16(v)
    # Cues 0..3 in order 0 -> 1 -> 2 -> 3 -> 999, no events.
    o.upper(3)
    for c in range(4):
        starts = fill(o, shape_of("Version2Cue"))
        put16(o, starts[3] + 4, c + 1 if c < 3 else 999)
        put16(o, starts[5] + 2, 0)
        put16(o, starts[5] + 4, c % 2)
        put16(o, starts[8] + 6, 0)
    counted(o, "Int16", 2)
    counted(o, "Version2MidiEvent", 2)
    counted(o, "Int16", 1)
    counted(o, "MediaFileEvent", 2)
    counted(o, "Int16", 1)
    o.upper(1)  # last column
    for _ in range(25 * 2):
        fill(o, shape_of("Version2PlayerEntry"))
    counted(o, "Int16", 2)
    counted(o, "Version2MscEvent", 2, long_form=True)
    counted(o, "Int16", 1)
    for _ in range(126):
        fill(o, shape_of("Version2HotButton"))
    for _ in range(6):
        o.string()
    o.fixed(22)
    counted(o, "ClockTriggerEntry", 2, long_form=True)
    for _ in range(130):
        fill(o, shape_of("MidiCueTrigger"))
    o.fixed(8)
    fill(o, shape_of("MidiDeviceNameTable"))
    for _ in range(16):
        fill(o, shape_of("MidiChannelOption"))
    counted(o, "Version2Bus", 3)
    o.fixed(194)
    counted(o, "SeqListEntry", 2)
    o.upper(1)
    for _ in range(2 * 5):
        fill(o, shape_of("SeqAssignment"))
    counted(o, "SeqSlot", 2)
    for _ in range(2 * 2176):
        o.string(rng.choice(WORDS) if rng.random() < 0.02 else "")
    counted(o, "Version2SerialEventSlot", 3)
    for _ in range(4):
        fill(o, shape_of("SerialPortSettings"))
    for p in range(1, 25):
        o.string("Player %d" % p)
    for _ in range(4):
        counted(o, "TriggerListEntry", 2)
    counted(o, "SnapshotEntry", 2)
    counted(o, "CommandEventSlot", 2)
    if fmt == 1280:
        for _ in range(16):
            fill(o, shape_of("NetConnection"))
    return bytes(o.b), {"format": fmt, "size": len(o.b)}


def generate(fmt, seed, cues=None):
    rng = random.Random(seed)
    if fmt < 1300:
        return generate_version2(fmt, rng)
    o = Out(rng)
    summary = {"format": fmt}
    o.b += SIGNATURE
    o.i16(fmt)
    o.b += b"3.5.0   " if fmt == 1440 else b"3.3.3   "
    reserved = 2 if fmt == 1370 else 0  # 24 players in the 1370 legacy table
    o.i16(reserved)
    o.i16(fmt)
    o.i16(64 if fmt >= 1400 else 32)
    o.i16(12)  # storedValue

    # Cues: 0 is the header; 1..n in a shuffled running order; the last slot deleted.
    n = 12
    if cues:
        n = cues
    order = list(range(1, n + 1))
    rng.shuffle(order)
    nxt = {0: order[0]}
    for a, b in zip(order, order[1:]):
        nxt[a] = b
    nxt[order[-1]] = 999
    columns = {c: i + 1 for i, c in enumerate(order) if i % 3 != 2}  # some cues without audio
    last_column = max(columns.values()) + 1  # one column that no cue holds
    midi_events, msc_events = 6, 4
    o.upper(n + 1)
    for c in range(n + 2):
        if c == n + 1:
            cue(o, 997, 0, 0, 0)
        else:
            head = c in (order[0], order[1]) and c != 0
            cue(o, nxt.get(c, 999), columns.get(c, 0),
                (1 if c == order[0] else 3) if head else 0,
                1 if c == order[0] else 0)
    summary["runningOrder"] = order
    counted(o, "Int16", 3)
    # MIDI chains 1 -> 2 -> 999 and 3 -> 4 -> 5 -> 999; MSC 1 -> 2 -> 999.
    midi_next = {0: 999, 1: 2, 2: 999, 3: 4, 4: 5, 5: 999}
    o.upper(midi_events - 1)
    for i in range(midi_events):
        midi_event(o, midi_next[i])
    counted(o, "Int16", 2)
    counted(o, "MediaFileEvent", 3)
    counted(o, "Int16", 1)
    o.long_upper(msc_events - 1)
    for i in range(msc_events):
        msc_event(o, {1: 2}.get(i, 999))
    counted(o, "Int16", 2)
    for _ in range(126):
        fill(o, shape_of("HotButton"))
    for _ in range(6):
        o.string()
    fill(o, shape_of("HotButtonLayout"))
    counted(o, "ClockTriggerEntry", 3, long_form=True)
    for _ in range(130):
        fill(o, shape_of("MidiCueTrigger"))
    o.fixed(10)
    fill(o, shape_of("MidiDeviceNameTable"))
    for _ in range(16):
        fill(o, shape_of("MidiChannelOption"))
    fill(o, shape_of("WorkspaceLayout"))
    counted(o, "SeqListEntry", 3)
    rows = 2
    o.upper(rows)
    for _ in range((rows + 1) * 5):
        fill(o, shape_of("SeqAssignment"))
    counted(o, "SeqSlot", 3)
    for _ in range(2 * 2176):
        o.string(rng.choice(WORDS) if rng.random() < 0.02 else "")
    counted(o, "SerialEventSlot", 4)
    for _ in range(4):
        fill(o, shape_of("SerialPortSettings"))
    for _ in range(4):
        counted(o, "TriggerListEntry", rng.randrange(1, 4))
    counted(o, "CommandEventSlot", 3)

    telnet = []
    for k in range(16 if fmt >= 1400 else 4):
        address = "10.0.0.%d" % (k + 1)
        telnet.append(address)
        o.string(address)
        o.i32(5000 + k)
        o.string("Link %d" % k)
        o.i16(-1)
        o.i16(0)
        o.i16(-1)
    summary["netAddresses"] = telnet
    counted(o, "OutputDevice", 2)
    counted(o, "BusMapping", 4)

    names = ["Player %d" % p for p in range(65)]
    entries = {}  # (player, column) -> file name
    if fmt >= 1400 or fmt in (1370, 1380):
        players = 64 if fmt >= 1400 else {1370: 24, 1380: 32}[fmt]
        for c in order:
            col = columns.get(c)
            if col is None:
                continue
            for p in sorted(rng.sample(range(1, players + 1), 3)):
                entries[(p, col)] = "f%d_%d.wav" % (p, col)
    if fmt >= 1400:
        routing_groups(o, 3, 396)
        o.i16(64)
        o.long_upper(last_column)
        stored = [(p, c, col) for c in order if c in columns
                  for (p, col) in sorted(k for k in entries if k[1] == columns[c])]
        o.upper(len(stored))
        for p in range(65):
            if fmt >= 1410:
                starts = fill(o, shape_of("DefaultRouting"))
            else:
                starts = fill(o, LEGACY["LegacyDefaultRouting"])
            n0 = struct.unpack_from("<H", o.b, starts[0])[0]
            raw = names[p].encode("cp1252")
            o.b[starts[0]:starts[0] + 2 + n0] = struct.pack("<H", len(raw)) + raw
        o.b += b"\0" * 1664  # stored element 0: the empty entry (all Strings empty)
        o.b += b"\0" * 6
        for p, c, col in stored:
            player_entry(o, "PlayerEntry", entries[(p, col)])
            o.i16(p)
            o.i16(c)
            o.i16(col)
        if fmt >= 1410:
            fill(o, shape_of("DsListViewSettings"))
            fill(o, shape_of("ShowMediaSettings"))
    elif fmt in (1370, 1380):
        players = 24 if fmt == 1370 else 32
        routing_groups(o, 3, 204)
        o.long_upper(last_column)
        for col in range(last_column + 1):
            for p in range(players + 1):
                if (p, col) in entries:
                    player_entry(o, "LegacyPlayerEntry", entries[(p, col)])
                else:
                    o.b += b"\0" * 1216  # an empty legacy entry
        for p in range(33):
            starts = fill(o, LEGACY["LegacyDefaultRouting"])
            n0 = struct.unpack_from("<H", o.b, starts[0])[0]
            raw = names[p].encode("cp1252")
            o.b[starts[0]:starts[0] + 2 + n0] = struct.pack("<H", len(raw)) + raw
    if fmt >= 1420:
        fill(o, shape_of("MediaExportSettings"))
    if fmt >= 1430:
        o.upper(2)
        for _ in range(3):
            o.string()
        counted(o, "SerialFavourite", 2)
        o.upper(1)
        for _ in range(2):
            midi_event(o, 999)
    if fmt >= 1440:
        counted(o, "KeywordRule", 3)
    summary["entries"] = [{"player": p, "column": c, "file": f}
                          for (p, c), f in sorted(entries.items())]
    summary["lastColumn"] = last_column
    summary["size"] = len(o.b)
    return bytes(o.b), summary


def main():
    if len(sys.argv) not in (3, 4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    fmt = int(sys.argv[1])
    seed = int(sys.argv[3]) if len(sys.argv) >= 4 else 1
    cues = max(int(sys.argv[4]), 2) if len(sys.argv) == 5 else None
    data, summary = generate(fmt, seed, cues)
    with open(sys.argv[2], "wb") as f:
        f.write(data)
    json.dump(summary, sys.stdout)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())

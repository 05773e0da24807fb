#!/usr/bin/env python3
"""Writes a show through the independent show-file generator in which cue 1 plays one file.

    make_go_show.py OUT WAV

The generator's pseudo-random members are replaced by zeros (an all-zero member is the
quiet default of every record: no triggers, no ports), the network links are unset, its running order then
runs 1, 2, ... 12, and the one player entry of cue 1's column that matters is written
field by field: player 1 plays WAV on bus 1 at 0 dB. Cue 1's number is "1". The output
bus 1 is mapped to the first stereo pair of the device. Prints the generator's summary.
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "show"))
import show_file_generate as gen  # noqa: E402


class QuietRng:
    """Stands in for random.Random: every choice is the first, every byte zero."""

    def __init__(self, seed=None):
        pass

    def random(self):
        return 0.99  # above the generator's 0.8: texts stay empty

    def choice(self, seq):
        return seq[0]

    def shuffle(self, seq):
        pass

    def sample(self, population, k):
        return list(population)[:k]

    def randrange(self, start, stop=None):
        return start

    def randbytes(self, n):
        return bytes(n)


class QuietOut(gen.Out):
    """The generator's writer, with its network links unset and switched off: the program
    opening this show must reach no address."""

    def __init__(self, rng):
        super().__init__(rng)
        self.quiet_flags = 0

    def string(self, text=None):
        if text is not None and text.startswith("10.0.0."):
            text = "0.0.0.0"
        super().string(text)
        if text is not None and text.startswith("Link "):
            self.quiet_flags = 3  # enabled, isOpen, reconnect

    def i16(self, v):
        if self.quiet_flags:
            self.quiet_flags -= 1
            v = 0
        super().i16(v)


def play_entry(o, file_name, file_path):
    """One PlayerEntry, in the show file's field order (1664 bytes with empty texts)."""
    o.string(file_name)       # fileName
    o.string(file_path)       # filePath
    o.b += bytes(8)           # lengthSeconds, lengthMinutes, reserved1
    o.string("")              # fileDateTime: empty, so the program verifies the entry
    o.i16(0)                  # reserved2
    o.i32(0)                  # sampleRate (taken from the file by the verification)
    o.i16(0)                  # loopAll
    o.i16(0)                  # pan
    o.i16(0)                  # action: play
    o.i16(0)                  # syncPlayer
    o.i16(0)                  # routingType: bus
    o.b += struct.pack("<65f", *([0.0] * 65))  # levels: 0 dB
    o.b += bytes(65 * 2)      # outputFlags
    o.b += bytes(65 * 4)      # fadeTimes: no fade-in
    o.b += bytes(65 * 2 * 2)  # reserved3, reserved4
    o.i16(0)                  # controlGroup
    o.i16(1)                  # patch: bus 1
    o.i16(0)                  # routingGroup
    o.i16(0)                  # autoFollow
    o.i32(0)                  # startMarker
    o.b += bytes(24)          # both loops off
    o.i32(0)                  # endMarker: the file's end
    o.b += bytes(4)           # reserved5
    o.b += struct.pack("<ff", 0.0, 0.0)  # fadeOutTime, waitTime
    o.i16(0)                  # disabled
    o.i16(-1)                 # inUse
    o.b += bytes(4)           # trimmed, markerFlag
    for _ in range(33):       # cue events: none
        o.b += bytes(16)
        o.string("")
        o.i16(0)
    o.b += bytes(4)           # reserved6, reserved7


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    out, wav = sys.argv[1], os.path.abspath(sys.argv[2])
    gen.random = type("QuietRandom", (), {"Random": QuietRng})

    plain_cue, plain_entry, plain_counted = gen.cue, gen.player_entry, gen.counted
    cues_written = [0]

    def cue(o, next_cue, column, midi, msc):
        start = len(o.b)
        plain_cue(o, next_cue, column, 0, 0)  # GO sends no MIDI or MSC
        index = cues_written[0]
        cues_written[0] += 1
        if index >= 1 and next_cue != 997:
            # cueNumber is the record's first text: "1", "2", ... in slot order.
            n = struct.unpack_from("<H", o.b, start)[0]
            raw = str(index).encode("cp1252")
            o.b[start:start + 2 + n] = struct.pack("<H", len(raw)) + raw

    def player_entry(o, shape_name, file_name):
        if file_name == "f1_1.wav":  # player 1 of column 1: cue 1's player
            play_entry(o, os.path.basename(wav), wav)
        else:
            plain_entry(o, shape_name, file_name)

    def counted(o, name, n, long_form=False):
        if name != "BusMapping":
            return plain_counted(o, name, n, long_form)
        # Element 0 unused, bus 1 "Out 1" on the first output pair.
        o.upper(1)
        for bus, device in (("", 0), ("Out 1", 1)):
            o.string(bus)
            o.string("")          # outputName: filled in when the engine maps the bus
            o.string("")
            o.i16(device)         # deviceNumber
            o.string(bus + " L" if bus else "")
            o.string(bus + " R" if bus else "")
            o.b += bytes(8)       # deviceIndex, mapped, reserved
        return None

    gen.cue, gen.player_entry, gen.counted = cue, player_entry, counted
    gen.Out = QuietOut
    data, summary = gen.generate(1440, 1)
    with open(out, "wb") as f:
        f.write(data)
    summary.pop("netAddresses", None)  # the generator's own, replaced above
    json.dump(summary, sys.stdout)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())

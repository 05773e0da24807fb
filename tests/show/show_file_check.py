#!/usr/bin/env python3
"""Independent reader of format-1440 show files.

Walks every section of a show file from the format's description (record shapes written
as in the format table: S is a String, a number is that many bytes, D(x) a dynamic array
of x, k x (y) k repeats of y) and checks that the walk ends exactly at the end of the
file. Prints a JSON summary on stdout; exits 1 with a message on stderr when the file
does not follow the format.

    show_file_check.py FILE
"""
import json
import struct
import sys


class FormatError(Exception):
    pass


class Walker:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise FormatError(f"needs {n} bytes at offset {self.pos}, file has {len(self.data)}")
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def i16(self):
        return struct.unpack("<h", self.take(2))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def string(self):
        n = struct.unpack("<H", self.take(2))[0]
        return self.take(n).decode("cp1252", errors="replace")

    def upper(self):
        u = self.i16()
        if u < 0:
            raise FormatError(f"negative upper bound {u} at offset {self.pos - 2}")
        return u

    def long_upper(self):
        t = self.i16()
        if t != 3:
            raise FormatError(f"long bound of type {t} at offset {self.pos - 2}")
        u = self.i32()
        if u < 0:
            raise FormatError(f"negative long bound {u}")
        return u


# Shapes of the records, as the format table gives them.
SHAPES = {
    "CueRecord": "S S 2 10 S 16 S S 26 S S 10 S 2",
    "MidiEvent": "2 S 7 S 2",
    "MediaFileEvent": "S S 12",
    "MscEvent": "17 9x(S) 2 S 4",
    "HotButton": "S 8 S 4 S S S 4",
    "ClockTriggerEntry": "S S S",
    "MidiCueTrigger": "4",
    "MidiDeviceNameTable": "32x(S)",
    "MidiChannelOption": "8",
    "WorkspaceLayout": "38x(26) 2",
    "SeqListEntry": "12 S S 4 S 2",
    "SeqAssignment": "14",
    "SeqSlot": "S D(SeqEvent)",
    "SeqEvent": "16 S 11 S",
    "SerialEventSlot": "D(2) D(S) D(2) D(2) D(S) D(S) D(2)",
    "SerialPortSettings": "4 S 20",
    "TriggerListEntry": "S 14",
    "CommandEventSlot": "D(S) D(2) D(2) D(2) D(2) D(S)",
    "NetConnection": "S 4 S 6",
    "OutputDevice": "S S S 2",
    "BusMapping": "S S S 2 S S 8",
    "RoutingGroup": "S 396",
    "DefaultRouting": "S 6 10",
    "PlayerEntry": "S S 8 S 2 14 390 534 22 24 33x(CueEvent) 4",
    "CueEvent": "16 S 2",
    "StoredPlayerEntry": "PlayerEntry 6",
    "DsListViewSettings": "40",
    "HotButtonLayout": "28",
    "ShowMediaSettings": "S 18",
    "MediaExportSettings": "S S S S 10 S 4",
    "SerialFavourite": "2 S 4 S S 2",
    "KeywordRule": "S S 14",
    "S": "S",
    "Int16": "2",
}


def tokens(shape):
    out, i = [], 0
    while i < len(shape):
        if shape[i] == " ":
            i += 1
            continue
        j = i
        depth = 0
        while j < len(shape) and (shape[j] != " " or depth > 0):
            depth += shape[j] == "("
            depth -= shape[j] == ")"
            j += 1
        out.append(shape[i:j])
        i = j
    return out


def walk_shape(w, shape, strings):
    for tok in tokens(shape):
        if tok == "S":
            strings.append(w.string())
        elif tok.isdigit():
            w.take(int(tok))
        elif tok.startswith("D(") and tok.endswith(")"):
            inner = tok[2:-1]
            dims = w.i16()
            if dims == 0:
                continue
            if dims != 1:
                raise FormatError(f"array of {dims} dimensions at offset {w.pos - 2}")
            count = w.i32()
            w.i32()  # lower bound
            if count < 0:
                raise FormatError(f"negative element count {count}")
            for _ in range(count):
                walk_shape(w, "S" if inner == "S" else (inner if inner.isdigit() else SHAPES[inner]), strings)
        elif "x(" in tok:
            k, inner = tok.split("x(", 1)
            inner = inner[:-1]
            for _ in range(int(k)):
                walk_shape(w, "S" if inner == "S" else (inner if inner.isdigit() else SHAPES[inner]), strings)
        else:
            walk_shape(w, SHAPES[tok], strings)


def record(w, name):
    strings = []
    start = w.pos
    walk_shape(w, SHAPES[name], strings)
    return strings, w.data[start:w.pos]


def entry_routing(raw):
    """The routing members of one player entry: type, patch, group, level, pan and outputs."""
    r = Walker(raw)
    r.string()
    r.string()
    r.take(8)
    r.string()
    r.take(2 + 6)
    pan = r.i16()
    action = r.i16()
    r.take(2)
    kind = r.i16()
    levels = struct.unpack("<65f", r.take(260))
    flags = struct.unpack("<65h", r.take(130))
    fade = struct.unpack("<f", r.take(4))[0]
    r.take(516 + 2)
    patch = r.i16()
    group = r.i16()
    return {"type": kind, "patch": patch, "group": group, "level": levels[0], "pan": pan,
            "action": action, "fadeTime": fade,
            "outputsOff": all(v == -100.0 for v in levels[1:]),
            "levels": list(levels[1:9]), "flags": list(flags[1:9])}


def entry_file(raw):
    """The file members of one player entry: path, stored rate, start and end marker,
    fade-out time (s) and pre-wait (ms)."""
    r = Walker(raw)
    r.string()
    path = r.string()
    r.take(8)
    r.string()
    r.take(2)
    rate = r.i32()
    r.take(10 + 390 + 528)
    start = r.i32()
    r.take(2 + 22)
    end = r.i32()
    r.take(4)
    fade_out, wait = struct.unpack("<ff", r.take(8))
    return {"path": path, "rate": rate, "start": start, "end": end, "fadeOut": fade_out,
            "wait": wait}


def entry_cue_events(raw):
    """The timed events of one player entry that are in use: slot, position, type, target,
    enabled and every-pass flags."""
    r = Walker(raw)
    r.string()
    r.string()
    r.take(8)
    r.string()
    r.take(2 + 14 + 390 + 534 + 22 + 24)
    events = []
    for slot in range(33):
        position, kind, value = struct.unpack("<ihh", r.take(8))
        r.take(6)
        enabled = r.i16()
        r.string()
        every = r.i16()
        if enabled or kind or position:
            events.append({"slot": slot, "position": position, "type": kind, "target": value,
                           "enabled": enabled, "everyPass": every})
    return events


def default_routing(raw):
    r = Walker(raw)
    r.string()
    fixed, kind, patch = struct.unpack("<hhh", r.take(6))
    reserved = r.take(6).hex()
    group, dynamic = struct.unpack("<hh", r.take(4))
    return {"fixed": fixed, "type": kind, "patch": patch, "reserved": reserved,
            "visibilityGroup": group, "dynamic": dynamic}


def keyword_rule(raw):
    r = Walker(raw)
    keyword = r.string()
    r.string()
    kind, patch, first, last = struct.unpack("<hhhh", r.take(8))
    return {"keyword": keyword, "type": kind, "patch": patch, "from": first, "to": last,
            "reserved": r.take(6).hex()}


def cue_next(raw):
    """nextCue of a raw CueRecord: after two Strings, linkCue (2) and linkTime (4)."""
    n1 = struct.unpack_from("<H", raw, 0)[0]
    n2 = struct.unpack_from("<H", raw, 2 + n1)[0]
    return struct.unpack_from("<h", raw, 2 + n1 + 2 + n2 + 2 + 4)[0]


def cue_media(raw):
    """mediaPlayerEvent of a raw CueRecord: after nextCue, prevCue, listRow and notes."""
    r = Walker(raw)
    r.string()
    r.string()
    r.take(2 + 4 + 2 + 2 + 2)
    r.string()
    return r.i16()


def media_event(raw):
    r = Walker(raw)
    name = r.string()
    path = r.string()
    length = struct.unpack("<d", r.take(8))[0]
    return {"file": name, "path": path, "length": length, "autoplay": r.i16(),
            "inControl1": r.i16()}


def counted(w, name, long_form=False):
    u = w.long_upper() if long_form else w.upper()
    return [record(w, name) for _ in range(u + 1)]


def check(data):
    w = Walker(data)
    summary = {}
    sig = w.take(32).decode("latin-1")
    if sig != "KVX_SHOW_CONTROL_QRN_ELECTRONICS":
        raise FormatError(f"bad signature {sig!r}")
    fmt = w.i16()
    if fmt != 1440:
        raise FormatError(f"format {fmt}, expected 1440")
    version = w.take(8).decode("latin-1")
    reserved, fmt2, players, stored = struct.unpack("<hhhh", w.take(8))
    summary["header"] = {"version": version, "reserved": reserved, "format": fmt2,
                         "playerCount": players, "storedValue": stored}
    if w.pos != 50:
        raise FormatError("cue array does not start at offset 50")

    cues = counted(w, "CueRecord")
    summary["cues"] = [{"number": s[0], "description": s[1]} for s, _ in cues]
    summary["cueNextCue"] = [cue_next(raw) for _, raw in cues]
    summary["cueMediaEvent"] = [cue_media(raw) for _, raw in cues]
    summary["cueFreeList"] = len(counted(w, "Int16"))
    midi = counted(w, "MidiEvent")
    summary["midiEvents"] = len(midi)
    summary["midiKinds"] = [s[0] for s, _ in midi]
    summary["midiEventFreeList"] = len(counted(w, "Int16"))
    media = counted(w, "MediaFileEvent")
    summary["mediaEvents"] = [s[0] for s, _ in media]
    summary["mediaEventRecords"] = [media_event(raw) for _, raw in media]
    media_free = counted(w, "Int16")
    summary["mediaEventFreeList"] = len(media_free)
    summary["mediaEventFreeIndexes"] = [struct.unpack("<h", raw)[0] for _, raw in media_free]
    msc = counted(w, "MscEvent", long_form=True)
    summary["mscEvents"] = len(msc)
    summary["mscOutput"] = [s[9].encode("cp1252", "replace").hex() for s, _ in msc]
    summary["mscEventFreeList"] = len(counted(w, "Int16"))
    hot = [record(w, "HotButton") for _ in range(126)]
    summary["hotButtonCaptions"] = sorted({s[0] for s, _ in hot})
    summary["hotButtonPageNames"] = [w.string() for _ in range(6)]
    layout = w.take(28)
    summary["hotButtonLayout"] = list(struct.unpack("<14h", layout))[:4]
    summary["clockTriggers"] = [s for s, _ in counted(w, "ClockTriggerEntry", long_form=True)]
    for _ in range(130):
        record(w, "MidiCueTrigger")
    summary["midiPortSettings"] = list(struct.unpack("<5h", w.take(10)))
    names, _ = record(w, "MidiDeviceNameTable")
    summary["midiDeviceNames"] = [names[0], names[31]]
    for _ in range(16):
        record(w, "MidiChannelOption")
    record(w, "WorkspaceLayout")
    summary["sequenceList"] = [s for s, _ in counted(w, "SeqListEntry")]
    rows = w.upper()
    for _ in range((rows + 1) * 5):
        record(w, "SeqAssignment")
    summary["seqAssignmentRows"] = rows
    summary["sequenceMemory"] = [s[0] for s, _ in counted(w, "SeqSlot")]
    for _ in range(2 * 2176):
        w.string()
    serial = counted(w, "SerialEventSlot")
    summary["serialSlots"] = [s for s, _ in serial]
    ports = [record(w, "SerialPortSettings") for _ in range(4)]
    summary["serialPorts"] = [s[0] for s, _ in ports]
    summary["triggerLists"] = [[s[0] for s, _ in counted(w, "TriggerListEntry")] for _ in range(4)]
    summary["commandSlots"] = [s for s, _ in counted(w, "CommandEventSlot")]
    net = [record(w, "NetConnection") for _ in range(16)]
    summary["netConnections"] = [s[1] for s, _ in net]
    summary["outputDevices"] = len(counted(w, "OutputDevice"))
    summary["busMap"] = [s[0] for s, _ in counted(w, "BusMapping")]
    summary["routingGroups"] = [s[0] for s, _ in counted(w, "RoutingGroup")]
    table_size = w.i16()
    if table_size != 64:
        raise FormatError(f"player table size {table_size}")
    summary["lastColumn"] = w.long_upper()
    stored_upper = w.i16()
    if stored_upper < 0:
        raise FormatError("negative stored entry bound")
    routing = [record(w, "DefaultRouting") for _ in range(65)]
    summary["playerNames"] = [routing[1][0][0], routing[64][0][0]]
    summary["defaultRouting"] = [default_routing(raw) for _, raw in routing]
    entries = []
    routings = []
    files = []
    cue_events = []
    for i in range(stored_upper + 1):
        strings, raw = record(w, "StoredPlayerEntry")
        player, cue, column = struct.unpack("<hhh", raw[-6:])
        entries.append({"player": player, "cue": cue, "column": column, "file": strings[0]})
        if i > 0:
            routings.append(dict(player=player, column=column, **entry_routing(raw)))
            files.append(entry_file(raw))
            cue_events.append({"player": player, "column": column,
                               "events": entry_cue_events(raw)})
    if entries[0] != {"player": 0, "cue": 0, "column": 0, "file": ""}:
        raise FormatError("stored entry 0 is not empty")
    summary["storedEntries"] = entries[1:]
    summary["entryRouting"] = routings
    summary["entryFiles"] = files
    summary["entryCueEvents"] = cue_events
    view = w.take(40)
    summary["dsListViewSettings"] = view.hex()
    summary["dsListView"] = ds_list_view(view)
    summary["mediaLocation"] = record(w, "ShowMediaSettings")[0][0]
    summary["exportFolders"] = record(w, "MediaExportSettings")[0][:4]
    summary["recentMessages"] = [w.string() for _ in range(w.upper() + 1)]
    summary["serialFavourites"] = len(counted(w, "SerialFavourite"))
    summary["midiFavourites"] = len(counted(w, "MidiEvent"))
    rules = counted(w, "KeywordRule")
    summary["keywordRules"] = [s[0] for s, _ in rules]
    summary["keywordRuleRecords"] = [keyword_rule(raw) for _, raw in rules]
    if w.pos != len(data):
        raise FormatError(f"walk ended at {w.pos}, file has {len(data)} bytes")
    summary["size"] = len(data)
    return summary


def ds_list_view(raw):
    """The player overview's 40-byte view record, field by field."""
    ratio, split, lock = struct.unpack_from("<fhh", raw, 0)
    groups = list(struct.unpack_from("<4h", raw, 10))
    show_all, font, countdown = struct.unpack_from("<3h", raw, 26)
    return {
        "splitRatio": ratio, "splitWindow": split, "lockMode": lock, "groups": groups,
        "showAll": show_all, "fontSize": font, "countdown": countdown,
        "reserved": (raw[8:10] + raw[18:26] + raw[32:40]).hex(),
    }


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        summary = check(data)
    except FormatError as e:
        print(f"not a valid format-1440 show file: {e}", file=sys.stderr)
        return 1
    json.dump(summary, sys.stdout, indent=1)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())

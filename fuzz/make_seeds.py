#!/usr/bin/env python3
"""Writes the small seeds of the message and file fuzz targets (committed under seeds/):

    seeds/osc_packet/      OSC datagrams, binary and the "KVX/address arg" text form
    seeds/network_link/    reads from a machine-link connection, cut where 0xFF stands:
                           several messages in one read, chats cut and glued to commands
    seeds/network_remote/  the remote app's reads, each a length byte and its bytes:
                           login, queries, moves, a read holding two messages
    seeds/kms_file/        ".kms" sequence files (version 2): a few notes and controls
    seeds/peak_file/       peak files of a short stereo and a mono file

    make_seeds.py [SEEDS_DIR]   (default: the seeds/ folder beside this script)
"""
import os
import struct
import sys


def osc_text(s):
    data = s.encode("latin-1") + b"\0"
    return data + b"\0" * (-len(data) % 4)


def osc(address, tag=None, value=None):
    if tag is None:
        return osc_text(address) + osc_text(",")
    data = osc_text(address) + osc_text("," + tag)
    if tag == "i":
        return data + struct.pack(">i", value)
    if tag == "f":
        return data + struct.pack(">f", value)
    return data + osc_text(value)


OSC = {
    "go": osc("/cuelist/go"),
    "stop": osc("/cuelist/stop", "i", 1),
    "go_cue": osc("/cuelist/goCue", "f", 12.5),
    "send_cue": osc("/cuelist/sendCue", "s", "3.00"),
    "highlight": osc("/cuelist/highlightNext", "i", 0),
    "player_stop": osc("/player/stop/2", "i", 1),
    "player_pause": osc("/player/pause/1", "i", 1),
    "mixer_mute": osc("/mixer/setMute/3", "i", 1),
    "mixer_level": osc("/mixer/chanFader/0", "f", 0.75),
    "system_fade": osc("/system/fadeAllPlayers", "f", 2.5),
    "system_level": osc("/system/setMasterLevel", "f", 0.5),
    "triggerlist_marker": osc("/triggerlist/findMarker/1", "i", 2),
    "triggerlist_go": osc("/triggerlist/go/2"),
    "text_go": b"KVX/cuelist/go",
    "text_gocue": b"kvx/cuelist/goCue 4.5",
    "text_level": b"KVX/mixer/setLevel/1 -12",
    "text_name": b"KVX/system/setMasterLevel loud",
}

LINK = {
    "greeting": b"KVXMASTERLINK",
    "go": b"KVX11" + b"00012.50",
    "back": b"KVX12",
    "stop": b"KVX13",
    "restart": b"KVX14",
    "data_only": b"KVX15" + b"00003.00",
    "chat": b"KVX2Rain cue standing by",
    "call": b"KVX3",
    "nothing": b"KVX4",
    "saved": b"KVX5",
    "reload": b"KVX6",
    "trigger": b"KVX7" + b"1" + b"12",
    "unlock": b"KVX8",
    "two_in_one": b"KVX11" + b"00001.00" + b"KVX7" + b"23",
    "cut_then_go": b"0.00KVX12KVX11" + b"00002.00",
    "chat_then_go": b"KVX2[PC1] standby for three\r\nKVX11Q3.00",
    "chat_cut_before_restart": b"KVX2[PC1] the code is \xffKVX14 - no\r\nKVX11Q2.00",
    "chat_code_cut": b"KVX11Q1.00KV\xffX2[PC1] x KVX8\r\xff\nKVX13",
    "greeting_cut": b"KVXMAS\xffTERLINKKVX2hi\r\n",
}

REMOTE = {
    "login_queries": [
        "KVX14:1:?",  # before the password: ignored
        "KVX11:0:s3cret",
        "KVX14:1:?",
        "KVX16:1:1",
        "KVX18:1:2",
        "KVX18:2:4",
        "KVX20:1:?",
        "KVX34:0:?",
    ],
    "login_moves": [
        "KVX11:0:s3cret",
        "KVX21:1:3",
        "KVX21:2:9",
        "KVX21:2:",
        "KVX30:1:?",
        "KVX30:2:?",
        "KVX20:2:?",
    ],
    "wrong_password": ["KVX11:0:guess", "KVX30:1:?", "KVX21:1:2"],
    "flash_and_sync": ["KVX11:0:s3cret", "KVX31:0:?", "KVX40:0:?", "KVX41:0:?", "KVX1"],
    "two_in_one_read": ["KVX11:0:s3cret", "KVX14:1:?KVX20:1:?", "KVX21:1:2\nKVX30:1:?"],
}


def le16(v):
    return struct.pack("<h", v)


def le32(v):
    return struct.pack("<i", v)


def text(s):
    data = s.encode("cp1252")
    return struct.pack("<H", len(data)) + data


def kms_record(ms=0, channel=0, kind=0, data1=0, data2=0, comment="", status=0):
    """One sequence record: eight 16-bit numbers, the comment, a reserved 32-bit value, the
    time from zero, the three status bytes and the spare text."""
    h, rem = divmod(ms, 3600000)
    m, rem = divmod(rem, 60000)
    sec, milli = divmod(rem, 1000)
    out = b"".join(le16(v) for v in (h, m, sec, milli, channel, kind, data1, data2))
    return out + text(comment) + le32(0) + le32(ms) + bytes((status, data1 & 0x7F, data2 & 0x7F)) + text("")


def kms_file(events):
    """Records 0..20 are the blank record and the header (1..4 carry its texts)."""
    header = [kms_record()] + [kms_record(comment=c) for c in ("KMS 1", "Fuzz", "120", "01/01/2024")]
    header += [kms_record() for _ in range(16)]
    records = header + events
    return le16(2) + le32(len(records) - 1) + b"".join(records)


KMS = {
    "notes": kms_file([kms_record(0, 1, 1, 60, 100, "", 0x90), kms_record(500, 1, 0, 60, 0, "", 0x80)]),
    "controls": kms_file([kms_record(10, 2, 3, 7, 90, "Volume", 0xB1),
                          kms_record(20, 2, 2, 5, 0, "", 0xC1),
                          kms_record(30, 2, 4, 0, 64, "bend", 0xE1)]),
    "empty": kms_file([]),
}


def peak_file(channels, points, path):
    """The header (its texts and numbers) and four point arrays of `points` points each."""
    out = b"KVXP" + le32(44100) + le16(16) + le16(channels) + le32(2 * channels * 44100 * channels)
    out += le16(1) + le32(points * 441) + text(path) + text("") + text("01/02/2024 10:11:12")
    out += le32(0) + le16(10) + le32(441) + le32(2 * channels) + le32(0) + le32(points - 1)
    for band in range(4):
        out += le32(points - 1)
        out += b"".join(le16((i * 37 + band * 11) % 200 - 100) for i in range(points))
    return out


PEAK = {
    "stereo": peak_file(2, 40, "C:\\Show\\rain.wav"),
    "mono": peak_file(1, 3, "/media/show/door.wav"),
}


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds")
    for name, data in OSC.items():
        write(os.path.join(out, "osc_packet"), name, data)
    for name, data in LINK.items():
        write(os.path.join(out, "network_link"), name, data)
    for name, reads in REMOTE.items():
        data = b"".join(bytes((len(r),)) + r.encode("latin-1") for r in reads)
        write(os.path.join(out, "network_remote"), name, data)
    for name, data in KMS.items():
        write(os.path.join(out, "kms_file"), name + ".kms", data)
    for name, data in PEAK.items():
        write(os.path.join(out, "peak_file"), name + ".kpf", data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the small message seeds of the network fuzz targets (committed under seeds/):

    seeds/osc_packet/      OSC datagrams, binary and the "KVX/address arg" text form
    seeds/network_link/    reads from a machine-link connection, one or several messages
    seeds/network_remote/  the remote app's reads, one per line: login, queries, moves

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
    for name, lines in REMOTE.items():
        write(os.path.join(out, "network_remote"), name, "\n".join(lines).encode("latin-1"))


if __name__ == "__main__":
    main()

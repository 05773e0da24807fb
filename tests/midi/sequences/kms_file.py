#!/usr/bin/python3
# An independent reader and writer of ".kms" sequence files, for the tests.
#   kms_file.py read <file>            prints the file as JSON (records 0..N)
#   kms_file.py write <file> <json>    writes a file from a list of events
#                                      [[ms, status, data1, data2, comment], ...]
# The reader refuses anything but a whole version-2 file and says why on stderr.
import json
import struct
import sys

FIELDS = ("hours", "minutes", "seconds", "milliseconds", "channel", "kind", "data1", "data2")


def read_text(data, pos):
    (n,) = struct.unpack_from("<H", data, pos)
    pos += 2
    if pos + n > len(data):
        raise ValueError("text runs past the end")
    return data[pos:pos + n].decode("cp1252"), pos + n


def read_kms(data):
    if len(data) < 6:
        raise ValueError("no head")
    version, upper = struct.unpack_from("<hi", data, 0)
    if version != 2:
        raise ValueError("version %d" % version)
    if upper < 0 or (upper + 1) * 31 > len(data) - 6:
        raise ValueError("count %d" % upper)
    pos = 6
    records = []
    for _ in range(upper + 1):
        if pos + 18 > len(data):
            raise ValueError("ends early")
        rec = dict(zip(FIELDS, struct.unpack_from("<8h", data, pos)))
        pos += 16
        rec["comment"], pos = read_text(data, pos)
        if pos + 11 > len(data):
            raise ValueError("ends early")
        reserved, rec["timeFromZero"], rec["status"], rec["statusData1"], rec["statusData2"] = \
            struct.unpack_from("<IiBBB", data, pos)
        if reserved != 0:
            raise ValueError("reserved bytes set")
        pos += 11
        rec["spareText"], pos = read_text(data, pos)
        records.append(rec)
    return records


def write_text(text):
    raw = text.encode("cp1252")
    return struct.pack("<H", len(raw)) + raw


def record(ms=0, status=0, data1=0, data2=0, comment="", kind=0, channel=0):
    parts = (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)
    return (struct.pack("<8h", *parts, channel, kind, data1, data2) + write_text(comment)
            + struct.pack("<IiBBB", 0, ms, status, data1 & 0xFF, data2 & 0xFF) + write_text(""))


def write_kms(path, name, events):
    header = {1: "KMS 1", 2: name, 3: "120", 4: "01/01/2030"}
    body = b"".join(record(comment=header.get(i, "")) if i in header else record()
                    for i in range(21))
    for ev in events:
        ms, status, d1, d2 = ev[:4]
        comment = ev[4] if len(ev) > 4 else ""
        kind = {0x80: 0, 0x90: 1, 0xC0: 2, 0xB0: 3, 0xE0: 4}.get(status & 0xF0, 0)
        body += record(ms, status, d1, d2, comment, kind, (status & 0x0F) + 1)
    with open(path, "wb") as f:
        f.write(struct.pack("<hi", 2, 20 + len(events)) + body)


def main():
    if sys.argv[1] == "read":
        with open(sys.argv[2], "rb") as f:
            data = f.read()
        try:
            records = read_kms(data)
        except ValueError as e:
            sys.stderr.write("refused: %s\n" % e)
            sys.exit(2)
        json.dump({"upper": len(records) - 1, "records": records}, sys.stdout)
    else:
        path = sys.argv[2]
        write_kms(path, path.rsplit("/", 1)[-1], json.loads(sys.argv[3]))


main()

"""A reader and writer of the replay file (docs/replays.md), independent of
the game's own, for tests that edit recordings: read() gives a dict of the
parts, write() seals one again with its checksum."""
import struct
import zlib

PAYLOAD = {1: 4, 2: 2, 3: 9, 4: 8, 5: 1, 6: 1, 7: 1, 8: 5}  # event kind -> payload bytes


class Cursor:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("cut short at byte %d" % self.at)
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def varint(self):
        value, shift = 0, 0
        while True:
            b = self.take(1)[0]
            value |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return value

    def blob(self):
        return self.take(self.varint())


def varint(v):
    out = bytearray()
    while True:
        low, v = v & 0x7F, v >> 7
        out.append(low | (0x80 if v else 0))
        if not v:
            return bytes(out)


def blob(b):
    return varint(len(b)) + b


def read(data):
    if data[:4] != b"HMRP" or struct.unpack("<I", data[-4:])[0] != zlib.crc32(data[:-4]):
        raise ValueError("not a sealed replay")
    c = Cursor(data[:-4])
    c.take(4)
    r = {"version": c.varint()}
    r["args"] = [c.blob() for _ in range(c.varint())]
    r["files"] = [(c.blob(), c.blob()) for _ in range(c.varint())]
    r["frames"] = c.varint()
    r["events"] = []
    for _ in range(c.varint()):
        step, kind = c.varint(), c.take(1)[0]
        r["events"].append([step, kind, c.take(PAYLOAD[kind])])
    r["clock"] = [[c.varint(), c.varint()] for _ in range(c.varint())]  # frame step, zigzag ticks step
    if r["version"] >= 2:
        r["end"] = {"build": c.blob(), "line": c.blob(), "digest": c.take(8)}
    if c.at != len(c.data):
        raise ValueError("bytes after the end")
    return r


def write(r):
    out = bytearray(b"HMRP") + varint(r["version"])
    out += varint(len(r["args"])) + b"".join(blob(a) for a in r["args"])
    out += varint(len(r["files"])) + b"".join(blob(n) + blob(b) for n, b in r["files"])
    out += varint(r["frames"])
    out += varint(len(r["events"])) + b"".join(varint(s) + bytes([k]) + p for s, k, p in r["events"])
    out += varint(len(r["clock"])) + b"".join(varint(f) + varint(t) for f, t in r["clock"])
    if r["version"] >= 2:
        out += blob(r["end"]["build"]) + blob(r["end"]["line"]) + r["end"]["digest"]
    return bytes(out) + struct.pack("<I", zlib.crc32(bytes(out)))

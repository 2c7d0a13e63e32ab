"""The files of the export and the screenshot key read back without a
picture library: a GIF's frames and delays (its blocks walked, the pictures'
codes skipped), an 8-bit PNG's palette indexes (its rows unfiltered), an
8-bit BMP's, and a replay's recorded score changed with its checksum made
anew."""

import struct
import zlib


def gif_frames(data):
    """(version, width, height, [(delay_cs, left, top, w, h)], loops)."""
    version, (w, h, flags) = data[:6].decode("ascii"), struct.unpack("<HHB", data[6:11])
    at = 13 + (3 * 2 ** ((flags & 7) + 1) if flags & 0x80 else 0)
    frames, delay, loops = [], 0, False

    def skip_blocks(at):
        while data[at]:
            at += data[at] + 1
        return at + 1

    while data[at] != 0x3B:
        if data[at] == 0x21:
            label = data[at + 1]
            if label == 0xF9:
                delay = struct.unpack("<H", data[at + 4:at + 6])[0]
            if label == 0xFF and data[at + 3:at + 14] == b"NETSCAPE2.0":
                loops = True
            at = skip_blocks(at + 2)
        elif data[at] == 0x2C:
            left, top, fw, fh, f = struct.unpack("<HHHHB", data[at + 1:at + 10])
            frames.append((delay, left, top, fw, fh))
            at += 10 + (3 * 2 ** ((f & 7) + 1) if f & 0x80 else 0)
            at = skip_blocks(at + 1)  # the code size, then the codes
        else:
            raise ValueError("not a GIF block at %d" % at)
    return version, w, h, frames, loops


def png_indexes(data):
    """(width, height, palette [(r, g, b)], rows of palette indexes) of an
    8-bit palette PNG."""
    at, idat, palette = 8, b"", []
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 3, "an 8-bit palette PNG"
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, n, 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + n
    raw, rows, prior = zlib.decompress(idat), [], bytearray(w)
    for y in range(h):
        kind, line = raw[y * (w + 1)], bytearray(raw[y * (w + 1) + 1:(y + 1) * (w + 1)])
        for x in range(w):
            a = line[x - 1] if x else 0
            b, c = prior[x], prior[x - 1] if x else 0
            p = a + b - c
            pred = (0, a, b, (a + b) // 2,
                    a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c)
                    else b if abs(p - b) <= abs(p - c) else c)[kind]
            line[x] = (line[x] + pred) & 0xFF
        rows.append(bytes(line))
        prior = line
    return w, h, palette, rows


def bmp_indexes(data):
    """Rows of palette indexes, top first, of an 8-bit BMP."""
    offset, = struct.unpack("<I", data[10:14])
    w, h = struct.unpack("<ii", data[18:26])
    pitch = (w + 3) & ~3
    rows = [data[offset + y * pitch:offset + y * pitch + w] for y in range(abs(h))]
    return rows[::-1] if h > 0 else rows


def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def with_score(replay, score):
    """The replay file's bytes with another recorded score (the header as
    src/platform/replay/replay_file.h lays it out), the checksum made anew."""
    at = 8 + 2 + 2
    at += 1 + replay[at]  # the build
    at += 8  # the start time
    at += 2 + struct.unpack("<H", replay[at:at + 2])[0]  # the random state
    body = replay[:at] + struct.pack("<i", score) + replay[at + 4:-4]
    return body + struct.pack("<I", fnv1a(body))


def recorded_score(replay):
    at = 8 + 2 + 2
    at += 1 + replay[at] + 8
    at += 2 + struct.unpack("<H", replay[at:at + 2])[0]
    return struct.unpack("<i", replay[at:at + 4])[0]


def _vint(data, at, keep_marker):
    first = data[at]
    length = 1
    while length <= 8 and not first & (0x80 >> (length - 1)):
        length += 1
    value = first if keep_marker else first & (0xFF >> length)
    for b in data[at + 1:at + length]:
        value = value << 8 | b
    return value, at + length


def webm_tracks(data):
    """(seconds, [(track type: 1 video, 2 audio, codec id)]) of a WebM file,
    from its Segment's Info and Tracks."""
    masters = {0x18538067, 0x1549A966, 0x1654AE6B, 0xAE}  # Segment, Info, Tracks, TrackEntry
    scale, duration, tracks, entry = 1000000, None, [], None

    def walk(at, end):
        nonlocal scale, duration, entry
        while at < end:
            ident, at = _vint(data, at, True)
            size, at = _vint(data, at, False)
            body_end = min(at + size, end)
            if ident == 0xAE:
                entry = [None, None]
                tracks.append(entry)
            if ident in masters:
                walk(at, body_end)
            elif ident == 0x2AD7B1:
                scale = int.from_bytes(data[at:body_end], "big")
            elif ident == 0x4489:
                duration = struct.unpack(">f" if size == 4 else ">d", data[at:body_end])[0]
            elif ident == 0x83 and entry is not None:
                entry[0] = data[at]
            elif ident == 0x86 and entry is not None:
                entry[1] = data[at:body_end].decode("ascii")
            at = body_end

    walk(0, len(data))
    return (duration or 0) * scale / 1e9, [tuple(t) for t in tracks]

#!/usr/bin/env python3
"""Makes the fonts and the expected glyphs the TrueType loader tests use, from
a pixel font whose outlines lie on a 100-unit grid (Px_IBM_VGA8.ttf: 1600
units per em, so at 16 pixels per em every unit of 100 is one pixel).

  make_test_fonts.py VGA8_TTF OUTPUT_FOLDER

Writes:
  no_unicode_map.ttf        only the (0, 3) and (1, 0) maps: no glyph can be made
  apple_unicode_first.ttf   maps (0, 0) then (3, 1); the first maps "A" to the "B" glyph
  windows_unicode_first.ttf the same with the two maps' identifiers swapped:
                            (3, 1) first, mapping "A" to "B", then (0, 0)
  lacking_codes.ttf         every map without "A" and "z"
  test_glyphs.ttf           "W" a box 40 pixels wide (the raster holds 32), "T" a
                            box 3 pixels wide from 8 below to 20 above the baseline,
                            "I" a stem 0.3 pixels wide and "-" a bar 0.3 pixels high,
                            each between two rows (columns) of pixel centres
  vga8_16ppem.txt           for each code 32-127: "code width", then 18 rows of
                            '#' (ink) and '.', as the loader must lay them out
"""
import struct
import sys

from fontTools.ttLib import TTFont
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

UNITS_PER_PIXEL = 100
PPEM = 16
ROWS = 7 * PPEM // 6          # 18
BASELINE = 64 * 12 // 3 / 64  # 4 pixels above the bottom edge, for 12 points
RASTER_WIDTH = 2 * PPEM


def subtable(platform, encoding, mapping):
    st = CmapSubtable.newSubtable(4)
    st.platformID, st.platEncID, st.language = platform, encoding, 0
    st.cmap = dict(mapping)
    return st


def box(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def save(font, path):
    font.save(path)
    return open(path, "rb").read()


def swap_first_two_map_ids(data):
    """Swaps the platform and encoding identifiers of the first two encoding
    records of the cmap table, leaving their subtables where they are."""
    num_tables = struct.unpack(">H", data[4:6])[0]
    for i in range(num_tables):
        tag, _, offset, _ = struct.unpack(">4sLLL", data[12 + 16 * i:28 + 16 * i])
        if tag == b"cmap":
            break
    else:
        raise SystemExit("no cmap table")
    first, second = offset + 4, offset + 12  # records of 8 bytes after a 4-byte header
    out = bytearray(data)
    out[first:first + 4], out[second:second + 4] = data[second:second + 4], data[first:first + 4]
    return bytes(out)


def map_ids(data):
    font = TTFont(__import__("io").BytesIO(data))
    return [(t.platformID, t.platEncID) for t in font["cmap"].tables]


def inside(contours, x, y):
    """Non-zero winding of the point (x, y) against straight-edged contours."""
    winding = 0
    for contour in contours:
        for (x0, y0), (x1, y1) in zip(contour, contour[1:] + contour[:1]):
            if y0 <= y < y1 and (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0) > 0:
                winding += 1
            elif y1 <= y < y0 and (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0) < 0:
                winding -= 1
    return winding != 0


def expected_glyphs(font):
    glyf, cmap = font["glyf"], font.getBestCmap()
    lines = []
    for code in range(32, 128):
        glyph = glyf[cmap[code]]
        contours = []
        if glyph.numberOfContours > 0:
            coords, ends, flags = glyph.getCoordinates(glyf)
            assert all(f & 1 for f in flags), "straight edges only"
            start = 0
            for end in ends:
                contours.append([(x / UNITS_PER_PIXEL, y / UNITS_PER_PIXEL) for x, y in coords[start:end + 1]])
                start = end + 1
        if contours:
            x_min, x_max = glyph.xMin / UNITS_PER_PIXEL, glyph.xMax / UNITS_PER_PIXEL
            width = int(x_max - x_min) + 1
        else:
            x_min, width = 0, 0
        if width <= 1:
            width = PPEM // 2
        lines.append(f"{code} {width}")
        for row in range(ROWS):
            above_bottom = ROWS - 1 - row + 0.5
            cells = []
            for col in range(width):
                ink = col < RASTER_WIDTH and inside(contours, x_min + col + 0.5, above_bottom - BASELINE)
                cells.append("#" if ink else ".")
            lines.append("".join(cells))
    return "\n".join(lines) + "\n"


def main():
    source, out = sys.argv[1], sys.argv[2]
    base = TTFont(source)
    normal = base.getBestCmap()

    font = TTFont(source)
    font["cmap"].tables = [t for t in font["cmap"].tables if (t.platformID, t.platEncID) in ((0, 3), (1, 0))]
    assert font["cmap"].tables
    save(font, f"{out}/no_unicode_map.ttf")

    remapped = dict(normal)
    remapped[ord("A")] = normal[ord("B")]
    font = TTFont(source)
    font["cmap"].tables = [subtable(0, 0, remapped), subtable(3, 1, normal)]
    data = save(font, f"{out}/apple_unicode_first.ttf")
    assert map_ids(data) == [(0, 0), (3, 1)], map_ids(data)
    swapped = swap_first_two_map_ids(data)
    assert map_ids(swapped) == [(3, 1), (0, 0)], map_ids(swapped)
    open(f"{out}/windows_unicode_first.ttf", "wb").write(swapped)

    font = TTFont(source)
    for table in font["cmap"].tables:
        for code in (ord("A"), ord("z")):
            table.cmap.pop(code, None)
    save(font, f"{out}/lacking_codes.ttf")

    font = TTFont(source)
    font["glyf"][normal[ord("W")]] = box(0, 0, 40 * UNITS_PER_PIXEL, 8 * UNITS_PER_PIXEL)
    font["glyf"][normal[ord("T")]] = box(0, -8 * UNITS_PER_PIXEL, 3 * UNITS_PER_PIXEL, 20 * UNITS_PER_PIXEL)
    font["glyf"][normal[ord("I")]] = box(260, 200, 290, 800)
    font["glyf"][normal[ord("-")]] = box(100, 360, 600, 390)
    save(font, f"{out}/test_glyphs.ttf")

    open(f"{out}/vga8_16ppem.txt", "w").write(expected_glyphs(base))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Makes src/console/FontData.cpp, the code page 437 glyphs of 8 x 8 and 8 x 14 pixels, from the
VGA console fonts of Debian's console-setup-linux package (public domain) and the few glyphs drawn
below. Run once; the build uses the generated file and does not need the package.

    python3 tools/make_font_data.py /usr/share/consolefonts > src/console/FontData.cpp

It stops with a message when a font lacks a glyph it is to give, or when two codes other than
the blank ones (0, 32, 255) would share a bitmap.
"""
import gzip
import pathlib
import struct
import sys

# The characters of code page 437, 0 to 255 (control codes as their graphic symbols).
CP437 = (
    "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    + "".join(chr(c) for c in range(32, 127)) + "⌂"
    + "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    + "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    + "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0"
)
assert len(CP437) == 256

BLANK_CODES = (0x00, 0x20, 0xFF)

# How a source font names the glyph of a code: by the code's code page 437 character, or by
# the character that has the code in ISO 8859-7. The Greek letters of the 8-pixel fonts are
# code page 437 glyphs placed that way (the letter with ISO 8859-7 code c shows the code page
# 437 glyph c: α is ß, Ω is ┘), so they hold the row from α to ■ as the code page draws it, and
# the box-drawing characters that mix single and double lines with lines two pixels wide; the
# same font's glyphs under those characters themselves have lines one pixel wide that miss the
# single lines.
BY_CHARACTER = "character"
BY_ISO_8859_7 = "ISO 8859-7"

# Which codes each font gives, for each glyph height; the last font gives all other codes that
# are not drawn by hand below. Uni2 maps characters it lacks onto near ones (▲ onto ↑, ╡ onto
# ┤), so the others come first where that happens.
SOURCES = {
    8: (
        # ╢ ╕ ╣ ║ ╝ ╛, ╞ to ╤, ╙ to ╪ and α to ■; ╡ ╖ ╗ ╜ ╥ have no Greek letter at their code.
        ("FullGreek-VGA8", BY_ISO_8859_7,
         (0xB6, 0xB8, 0xB9, 0xBA, 0xBC, 0xBE, *range(0xC6, 0xD2), *range(0xD3, 0xD9),
          *range(0xE0, 0xFF))),
        ("FullGreek-VGA8", BY_CHARACTER, (0x1E, 0x1F, 0xBB)),
        ("Uni2-VGA8", BY_CHARACTER, None),
    ),
    14: (
        # ¶, ▲, ▼ and the box-drawing characters with double lines, which FullCyrSlav draws
        # two pixels apart on both sides of the single line, as the code page does.
        ("FullCyrSlav-VGA14", BY_CHARACTER,
         (0x14, 0x1E, 0x1F, 0xB5, *range(0xB9, 0xBD), 0xBE, *range(0xC6, 0xD1), 0xD3, 0xD4,
          0xD5, 0xD8)),
        # The double-line characters FullCyrSlav lacks; these FullGreek ones are drawn alike
        # (FullGreek's ║ ╔ ╗ ╚ ╝ ╠ ╣ ╦ ╩ ╬ are a column to the left).
        ("FullGreek-VGA14", BY_CHARACTER, (0xB6, 0xB7, 0xB8, 0xBD, 0xD1, 0xD2, 0xD6, 0xD7)),
        ("Uni2-VGA14", BY_CHARACTER, None),
    ),
}

# Glyphs that no source font has right, drawn in the style of their neighbours: rows top to
# bottom, '#' is a pixel. ► and ◄ are ▲ turned on its side, ⌐ is ¬ mirrored, the mixed box
# pieces have the lines of ╞ ╟ ╓ ╨.
HAND_DRAWN = {
    8: {
        0x10: ["#.......", "###.....", "#####...", "#######.",
               "#####...", "###.....", "#.......", "........"],
        0x11: ["......#.", "....###.", "..#####.", "#######.",
               "..#####.", "....###.", "......#.", "........"],
        0x9E: ["####....", "##.##...", "##.##.#.", "####.###",
               "##...##.", "##...##.", "##....##", "........"],
        0xA9: ["........", "........", "........", "#######.",
               "##......", "##......", "........", "........"],
        0xB5: ["...##...", "...##...", "#####...", "...##...",
               "#####...", "...##...", "...##...", "...##..."],
        0xB7: ["........", "........", "........", "........",
               "#######.", "..##.##.", "..##.##.", "..##.##."],
        0xBD: ["..##.##.", "..##.##.", "..##.##.", "..##.##.",
               "#######.", "........", "........", "........"],
        0xD2: ["........", "........", "........", "........",
               "########", "..##.##.", "..##.##.", "..##.##."],
    },
    14: {
        0x10: ["........", "........", "........", "........", "##......", "####....",
               "######..", "#######.", "######..", "####....", "##......", "........",
               "........", "........"],
        0x11: ["........", "........", "........", "........", ".....##.", "...####.",
               ".######.", "#######.", ".######.", "...####.", ".....##.", "........",
               "........", "........"],
        0x9E: ["........", "........", "#####...", "##..##..", "##..##..", "##..##..",
               "#####.#.", "##...###", "##...##.", "##...##.", "##...##.", "##....##",
               "........", "........"],
        0xA9: ["........", "........", "........", "........", "........", "........",
               "........", "#######.", "##......", "##......", "##......", "........",
               "........", "........"],
        0xEC: ["........", "........", "........", "........", "........", ".######.",
               "##.##.##", "##.##.##", "##.##.##", ".######.", "........", "........",
               "........", "........"],
        0xEF: ["........", "........", "........", "........", ".#####..", "##...##.",
               "##...##.", "##...##.", "##...##.", "##...##.", "##...##.", "##...##.",
               "........", "........"],
        0xF0: ["........", "........", "........", "........", "#######.", "........",
               "........", "#######.", "........", "........", "#######.", "........",
               "........", "........"],
        0xFC: ["........", "##.###..", ".##..##.", ".##..##.", ".##..##.", ".##..##.",
               ".##..##.", "........", "........", "........", "........", "........",
               "........", "........"],
    },
}


def read_psf(path):
    """The glyph height, the glyphs and the first glyph of each character of a PSF1 font."""
    data = gzip.open(path).read()
    if data[:2] != b"\x36\x04":
        raise SystemExit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * height: 4 + (i + 1) * height] for i in range(count)]
    table = data[4 + count * height:]
    mapping = {}
    pos = 0
    for glyph in range(count):
        in_sequence = False
        while pos + 1 < len(table):
            (value,) = struct.unpack_from("<H", table, pos)
            pos += 2
            if value == 0xFFFF:
                break
            if value == 0xFFFE:
                in_sequence = True
            if not in_sequence:
                mapping.setdefault(value, glyph)
    return height, glyphs, mapping


def character_of(code, naming):
    if naming == BY_ISO_8859_7:
        return bytes([code]).decode("iso8859_7")
    return CP437[code]


def hand_rows(pattern, height):
    assert len(pattern) == height and all(len(row) == 8 for row in pattern), pattern
    return bytes(sum(1 << (7 - x) for x, c in enumerate(row) if c == "#") for row in pattern)


def glyph_table(folder, height):
    drawn = HAND_DRAWN[height]
    table = [None] * 256
    for code in BLANK_CODES:
        table[code] = bytes(height)
    for code, pattern in drawn.items():
        table[code] = hand_rows(pattern, height)
    for name, naming, codes in SOURCES[height]:
        path = folder / f"{name}.psf.gz"
        font_height, glyphs, mapping = read_psf(path)
        if font_height != height:
            raise SystemExit(f"{path}: glyphs of {font_height} rows, not {height}")
        for code in codes if codes is not None else range(256):
            if table[code] is not None:
                if codes is None:
                    continue
                raise SystemExit(f"code {code} is given twice for the {height}-row glyphs")
            character = ord(character_of(code, naming))
            if character not in mapping:
                raise SystemExit(f"{path}: no glyph for code {code} ({naming} U+{character:04X})")
            table[code] = glyphs[mapping[character]]
    check_distinct(table, height)
    return table


def check_distinct(table, height):
    codes_by_bitmap = {}
    for code, rows in enumerate(table):
        if code not in BLANK_CODES:
            codes_by_bitmap.setdefault(rows, []).append(code)
    for rows, codes in codes_by_bitmap.items():
        if not any(rows):
            raise SystemExit(f"{height}-row glyphs: codes {codes} are blank")
        if len(codes) > 1:
            raise SystemExit(f"{height}-row glyphs: codes {codes} share one bitmap")


def emit(name, table, height):
    print(f"const std::array<std::array<std::uint8_t, {height}>, 256> {name} = {{{{")
    for code, rows in enumerate(table):
        body = ", ".join(f"0x{b:02X}" for b in rows)
        print(f"    {{{{{body}}}}},  // {code:3d}")
    print("}};")


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts")
    table8 = glyph_table(folder, 8)
    table14 = glyph_table(folder, 14)
    print("// Generated by tools/make_font_data.py from the Uni2, FullGreek and FullCyrSlav VGA")
    print("// console fonts of Debian's console-setup-linux package (public domain) and a few")
    print("// glyphs drawn by hand; see src/console/FontData.README. Bit 7 of a row is its")
    print("// leftmost pixel.")
    print('#include "console/Font.h"')
    print()
    print("namespace bigdeal {")
    print()
    emit("kGlyphs8", table8, 8)
    print()
    emit("kGlyphs14", table14, 14)
    print()
    print("}  // namespace bigdeal")


if __name__ == "__main__":
    main()

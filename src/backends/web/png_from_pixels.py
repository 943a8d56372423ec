"""Writes raw pixels (red, green, blue, alpha, row by row) of a square picture as a PNG file:
png_from_pixels.py SIZE PIXELS PNG"""
import struct
import sys
import zlib


def chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def main():
    size, source, target = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    with open(source, "rb") as pixels:
        data = pixels.read()
    stride = 4 * size
    if len(data) != stride * size:
        sys.exit(f"png_from_pixels.py: {source} holds {len(data)} bytes, not {stride * size}")
    # No row filter: an icon of a few flat rectangles deflates well as it is.
    rows = b"".join(b"\0" + data[y * stride:(y + 1) * stride] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(target, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()

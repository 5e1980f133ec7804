#!/usr/bin/env python3
"""Writes Cadencor.icns from the icon set's PNG pictures, each kept as PNG, as iconutil writes
them: some readers cannot draw the JPEG 2000 pictures other writers make of the large sizes.
The file: "icns" and its whole length, then one chunk per picture, its type and length (8 bytes
more than the picture's) before the picture's bytes; lengths are big-endian 32 bits.
Usage: write_icns.py ICONSET OUTPUT"""
import pathlib
import struct
import sys

# The types that hold a PNG picture, and the icon set's picture of that size in pixels, every
# one iconutil writes: the 16- and 32-point pictures at 1x too, which Finder's lists and the
# Dock's small sizes draw from.
CHUNKS = [
    ("icp4", "icon_16x16.png"),  # 16 pixels
    ("icp5", "icon_32x32.png"),  # 32
    ("ic07", "icon_128x128.png"),  # 128 pixels
    ("ic08", "icon_256x256.png"),  # 256
    ("ic09", "icon_512x512.png"),  # 512
    ("ic10", "icon_512x512@2x.png"),  # 1024
    ("ic11", "icon_16x16@2x.png"),  # 32
    ("ic12", "icon_32x32@2x.png"),  # 64
    ("ic13", "icon_128x128@2x.png"),  # 256
    ("ic14", "icon_256x256@2x.png"),  # 512
]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def main(iconset, output):
    chunks = b""
    for kind, name in CHUNKS:
        picture = (pathlib.Path(iconset) / name).read_bytes()
        if not picture.startswith(PNG_SIGNATURE):
            sys.exit(f"{name} is not a PNG picture")
        chunks += kind.encode("ascii") + struct.pack(">I", 8 + len(picture)) + picture
    pathlib.Path(output).write_bytes(b"icns" + struct.pack(">I", 8 + len(chunks)) + chunks)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.splitlines()[-1])
    main(*sys.argv[1:])

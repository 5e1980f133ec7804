#!/usr/bin/env python3
"""Reads an .icns chunk by chunk and checks it against the icon set it was written from: "icns"
and the file's length, then chunks that fill the file exactly, one of each type macOS reads a
PNG picture from at these sizes (icp4, icp5, ic07 to ic14), each a PNG of its type's size, byte for byte the
icon set's picture of that size. Some readers cannot draw other kinds (JPEG 2000, the old
run-length types). Prints what is wrong and exits 1.
Usage: icns_check.py ICNS ICONSET"""
import pathlib
import struct
import sys

# Apple's types: the side in pixels, and the icon set's picture of that side.
TYPES = {
    "icp4": (16, "icon_16x16.png"),
    "icp5": (32, "icon_32x32.png"),
    "ic07": (128, "icon_128x128.png"),
    "ic08": (256, "icon_256x256.png"),
    "ic09": (512, "icon_512x512.png"),
    "ic10": (1024, "icon_512x512@2x.png"),
    "ic11": (32, "icon_16x16@2x.png"),
    "ic12": (64, "icon_32x32@2x.png"),
    "ic13": (256, "icon_128x128@2x.png"),
    "ic14": (512, "icon_256x256@2x.png"),
}
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
JPEG_2000_SIGNATURE = b"\x00\x00\x00\x0cjP  \r\n\x87\n"


def problems(icns, iconset):
    data = pathlib.Path(icns).read_bytes()
    if data[:4] != b"icns" or len(data) < 8:
        yield "no icns header"
        return
    (length,) = struct.unpack(">I", data[4:8])
    if length != len(data):
        yield f"the header says {length} bytes, the file has {len(data)}"
    seen = set()
    at = 8
    while at < len(data):
        if at + 8 > len(data):
            yield f"a chunk header cut short at byte {at}"
            return
        kind = data[at : at + 4].decode("latin-1")
        (size,) = struct.unpack(">I", data[at + 4 : at + 8])
        if size < 8 or at + size > len(data):
            yield f"'{kind}' at byte {at} says {size} bytes, past the end of the file"
            return
        body = data[at + 8 : at + size]
        at += size
        if kind not in TYPES:
            yield f"'{kind}' is no PNG type of icp4, icp5, ic07 to ic14"
            continue
        if kind in seen:
            yield f"'{kind}' twice"
        seen.add(kind)
        side, name = TYPES[kind]
        if not body.startswith(PNG_SIGNATURE):
            what = "JPEG 2000" if body.startswith(JPEG_2000_SIGNATURE) else "no picture macOS reads"
            yield f"'{kind}' holds {what}, not PNG"
            continue
        if body[12:16] != b"IHDR" or struct.unpack(">II", body[16:24]) != (side, side):
            yield f"'{kind}' is not {side} by {side} pixels"
        if body != (pathlib.Path(iconset) / name).read_bytes():
            yield f"'{kind}' is not {name}"
    for kind in sorted(TYPES.keys() - seen):
        yield f"no '{kind}' ({TYPES[kind][0]} pixels)"


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.splitlines()[-1])
    found = list(problems(*sys.argv[1:]))
    for problem in found:
        print(f"{sys.argv[1]}: {problem}")
    sys.exit(1 if found else 0)

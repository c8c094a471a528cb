#!/usr/bin/python3
"""Packs the program's icon for Windows, packaging/windows/liras-d7.ico, from the same drawing
as the desktop icons (tools/make_icons.py). It holds one picture for each size Windows shows:
16 px in lists and title bars, 24 and 32 px in the taskbar and the Start menu, 48, 64 and
256 px in Explorer's views. Each is drawn at its own size rather than shrunk by Windows from
a larger one, so the small ones stay sharp.

Every picture is stored as PNG, which icon files may hold since Windows Vista. Run by hand from
anywhere: tools/make_windows_icon.py, and commit what it writes; the Windows build compiles the
file into the executable and the installer. The output depends only on this script and
tools/make_icons.py with what that depends on.
"""

import os
import struct
import sys
import tempfile

import make_icons

SIZES = (16, 24, 32, 48, 64, 256)
OUTPUT = os.path.join(make_icons.ROOT, "packaging", "windows", "liras-d7.ico")


def icon_file(pictures):
    """The bytes of an icon file holding the pictures, a list of (size in px, PNG bytes)."""
    header = struct.pack("<HHH", 0, 1, len(pictures))  # reserved, type 1 = icon, count
    data_offset = len(header) + 16 * len(pictures)
    entries = b""
    data = b""
    for size, png in pictures:
        # The directory holds sizes in one byte each; 0 stands for 256.
        side = size % 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), data_offset + len(data))
        data += png
    return header + entries + data


def main():
    outline = make_icons.letter_outline()
    pictures = []
    with tempfile.TemporaryDirectory() as scratch:
        for size in SIZES:
            path = os.path.join(scratch, f"{size}.png")
            make_icons.write_png(path, size, outline)
            with open(path, "rb") as png:
                pictures.append((size, png.read()))
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "wb") as out:
        out.write(icon_file(pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main())

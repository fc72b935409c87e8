#!/usr/bin/env python3
"""Finds the chained cells (the ring icon) of a board on a screenshot.
Usage: chain.py shot.ppm layout.xml  -> prints "x y" of each chained cell's centre."""
import sys
import xml.etree.ElementTree as ET

data = open(sys.argv[1], "rb").read()
# Binary PPM: "P6", comments, "<w> <h>", "<max>", then RGB bytes.
header = [l for l in data.split(b"\n", 6)[:6] if not l.startswith(b"#")]
w, h = (int(v) for v in header[1].split())
pixels = data[len(data) - w * h * 3:]
root = ET.parse(sys.argv[2]).getroot()
info = root.find("info").attrib
sx, sy = int(info["startx"]), int(info["starty"])
cw, ch = int(info["collwidth"]), int(info["collheight"])
every = int(info.get("mosaicseparator", "0")) or 1000
gap = int(info.get("mosaicseparatorsize", "0"))
rows = int(info["rows"]); cols = int(info["cols"])
for r in range(rows):
    for c in range(cols):
        x0 = sx + c * cw + (c // every) * gap
        y0 = sy + r * ch + (r // every) * gap
        dark = 0
        for y in range(y0 + 10, y0 + ch - 10):
            for x in range(x0 + 8, x0 + cw - 8):
                i = (y * w + x) * 3
                if abs(pixels[i] - 0x3C) < 12 and abs(pixels[i + 1] - 0x28) < 12 and abs(pixels[i + 2] - 0x18) < 12:
                    dark += 1
        if dark > 20:
            print(x0 + cw // 2, y0 + ch // 2)

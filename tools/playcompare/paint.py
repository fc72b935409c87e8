#!/usr/bin/env python3
"""Prints the strokes that paint a mosaic layout by its picture: for each
colour (its place in the colour column beside the board), the rows' runs of
that colour as "colour x1 y1 x2 y2" in screen pixels at 1366x768.
Usage: paint.py layout.xml [skip]  (skip: leave the first N cells unpainted)"""
import re
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
info = root.find("info").attrib
sx, sy = int(info["startx"]), int(info["starty"])
cw, ch = int(info["collwidth"]), int(info["collheight"])
every = int(info.get("mosaicseparator", "0"))
gap = int(info.get("mosaicseparatorsize", "0"))
rows = [l.attrib["line"] for l in root.findall("line")]
digits = sorted({d for r in rows for d in r if d != "0"})


def bands(i):
    """The separator gaps before cell i: none when the layout sets no period."""
    return (i // every) * gap if every else 0


def cx(c):
    return sx + c * cw + bands(c) + cw // 2


def cy(r):
    return sy + r * ch + bands(r) + ch // 2


for k, d in enumerate(digits):
    for r, line in enumerate(rows):
        c = 0
        while c < len(line):
            if line[c] != d:
                c += 1
                continue
            e = c
            while e + 1 < len(line) and line[e + 1] == d:
                e += 1
            print(k, cx(c), cy(r), cx(e), cy(r))
            c = e + 1

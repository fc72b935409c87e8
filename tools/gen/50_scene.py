#!/usr/bin/env python3
"""Draws the scene-object demo textures: a disc with transparent corners (for
the pixel-exact hit test), an eight-frame strip and a small sheet of cells for
texture rectangles."""
import colorsys
import sys
from pathlib import Path

from PIL import Image, ImageDraw

SIZE = 64
FRAME = 32


def disc(path):
    """An opaque disc whose rim fades over four pixels; the corners stay clear."""
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    px = img.load()
    centre = (SIZE - 1) / 2.0
    radius = 30.0
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            if d > radius:
                continue
            alpha = 255 if d <= radius - 4 else int(255 * (radius - d) / 4.0)
            shade = int(150 + 80 * (1.0 - d / radius))
            px[x, y] = (shade, int(shade * 0.55), 40, alpha)
    draw = ImageDraw.Draw(img)
    draw.ellipse((22, 22, 41, 41), outline=(255, 240, 200, 255), width=2)
    img.save(path)


def strip(path):
    """Eight 32x32 frames in a row: a dot travelling round a ring, changing hue."""
    img = Image.new("RGBA", (FRAME * 8, FRAME), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    ring = [(16, 5), (24, 8), (27, 16), (24, 24), (16, 27), (8, 24), (5, 16), (8, 8)]
    for i in range(8):
        left = i * FRAME
        draw.ellipse((left + 3, 3, left + 28, 28), outline=(90, 90, 110, 255), width=2)
        r, g, b = colorsys.hsv_to_rgb(i / 8.0, 0.8, 1.0)
        cx, cy = ring[i]
        draw.ellipse((left + cx - 4, cy - 4, left + cx + 4, cy + 4), fill=(int(r * 255), int(g * 255), int(b * 255), 255))
    img.save(path)


def sheet(path):
    """A 4x2 sheet of 32x32 cells, each a differently coloured diamond gem."""
    img = Image.new("RGBA", (FRAME * 4, FRAME * 2), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    for i in range(8):
        left = (i % 4) * FRAME
        top = (i // 4) * FRAME
        r, g, b = colorsys.hsv_to_rgb(i / 8.0 + 0.05, 0.7, 0.95)
        colour = (int(r * 255), int(g * 255), int(b * 255), 255)
        draw.polygon([(left + 16, top + 2), (left + 29, top + 16), (left + 16, top + 29), (left + 2, top + 16)],
                     fill=colour, outline=(255, 255, 255, 255))
        draw.line([(left + 9, top + 16), (left + 16, top + 9)], fill=(255, 255, 255, 200), width=2)
    img.save(path)


def main():
    out = Path(sys.argv[1]) / "textures" / "scene"
    out.mkdir(parents=True, exist_ok=True)
    disc(out / "disc.png")
    strip(out / "strip8.png")
    sheet(out / "gems.png")


if __name__ == "__main__":
    main()

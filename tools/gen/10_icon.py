#!/usr/bin/env python3
"""Writes icon.png: the window icon, a small painted mosaic of a house under a sun."""
import sys
from pathlib import Path

from PIL import Image, ImageDraw

# One letter per cell of the 8 x 8 picture.
PICTURE = [
    "..s....y",
    ".....yyy",
    "...r..yy",
    "..rrr...",
    ".rrrrr..",
    "..wdw...",
    "..wdw.g.",
    "gggggggg",
]
COLOURS = {
    ".": (232, 238, 247),  # sky, left unpainted
    "s": (158, 196, 232),
    "y": (246, 196, 52),
    "r": (200, 62, 54),
    "w": (244, 232, 206),
    "d": (110, 72, 44),
    "g": (86, 160, 74),
}
SIZE = 64
MARGIN = 2
GAP = 1


def main(assets: Path) -> None:
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, SIZE - 1, SIZE - 1), radius=8, fill=(38, 46, 66, 255))
    cell = (SIZE - 2 * MARGIN - GAP) // len(PICTURE)
    origin = (SIZE - cell * len(PICTURE)) // 2
    for row, line in enumerate(PICTURE):
        for col, letter in enumerate(line):
            x = origin + col * cell
            y = origin + row * cell
            draw.rectangle((x + GAP, y + GAP, x + cell - 1, y + cell - 1),
                           fill=COLOURS[letter] + (255,))
    assets.mkdir(parents=True, exist_ok=True)
    image.save(assets / "icon.png", optimize=False)


if __name__ == "__main__":
    main(Path(sys.argv[1]))

#!/usr/bin/env python3
"""Writes textures/fx/particles.png: the particle sheet, 64 x 32 with two 32 x 32 cells
(a soft round glow and a four-pointed star), both white so emitters tint them."""
import math
import sys
from pathlib import Path

from PIL import Image

CELL = 32


def glow(x: float, y: float) -> float:
    d = math.hypot(x, y) / (CELL / 2 - 1)
    return max(0.0, 1.0 - d) ** 1.8


def star(x: float, y: float) -> float:
    # Thin rays along both axes plus a small bright core.
    r = math.hypot(x, y) / (CELL / 2 - 1)
    if r >= 1.0:
        return 0.0
    ray = max(0.0, 1.0 - min(abs(x), abs(y)) / 2.2) * (1.0 - r)
    core = max(0.0, 1.0 - r * 3.0)
    return min(1.0, ray + core)


def main(assets: Path) -> None:
    image = Image.new("RGBA", (CELL * 2, CELL), (255, 255, 255, 0))
    pixels = image.load()
    centre = (CELL - 1) / 2
    for cell, shape in enumerate((glow, star)):
        for y in range(CELL):
            for x in range(CELL):
                a = shape(x - centre, y - centre)
                pixels[cell * CELL + x, y] = (255, 255, 255, int(round(a * 255)))
    out = assets / "textures" / "fx" / "particles.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    image.save(out, optimize=False)


if __name__ == "__main__":
    main(Path(sys.argv[1]))

#!/usr/bin/env python3
"""Writes the pictures of the help pages that explain a game kind: the
labyrinth (a painted maze with the ball, its path and the end star), the
mystery lands (a board whose painted cells uncover pieces of a scene, beside
the whole scene) and
the mixed colours (a board of several colours, one cell crossed as a mistake,
beside the palette).
All drawn here; deterministic."""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw

INK = (40, 30, 22, 255)
PAPER = (246, 238, 220, 255)
GRID = (190, 170, 140, 255)
RED = (214, 64, 52, 255)
BLUE = (52, 108, 196, 255)
GREEN = (70, 160, 84, 255)
GOLD = (246, 206, 64, 255)
CELL = 22


def board(draw, x0, y0, cells, colours):
    """A grid of cells; colours maps (column, row) to a fill."""
    for row in range(cells):
        for col in range(cells):
            box = (x0 + col * CELL, y0 + row * CELL, x0 + (col + 1) * CELL - 1, y0 + (row + 1) * CELL - 1)
            draw.rectangle(box, fill=colours.get((col, row), PAPER), outline=GRID)
    draw.rectangle((x0 - 1, y0 - 1, x0 + cells * CELL, y0 + cells * CELL), outline=INK, width=2)


def labyrinth():
    cells = 7
    image = Image.new("RGBA", (cells * CELL + 8, cells * CELL + 8), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    walls = {(1, r) for r in range(0, 5)} | {(3, r) for r in range(2, 7)} | {(5, r) for r in range(0, 5)}
    board(draw, 4, 4, cells, {cell: GREEN for cell in walls})
    # The ball's way: down the first column, along the bottom, up and over.
    path = [(0, 0), (0, 6), (2, 6), (2, 1), (4, 1), (4, 6), (6, 6)]
    centre = [(4 + c * CELL + CELL // 2, 4 + r * CELL + CELL // 2) for c, r in path]
    draw.line(centre, fill=GOLD, width=4)
    bx, by = centre[0]
    draw.ellipse((bx - 8, by - 8, bx + 8, by + 8), fill=RED, outline=INK, width=2)
    # The end cell: a gold star, as the maze shows it.
    fx, fy = centre[-1]
    draw.polygon(star(fx, fy, 9, 4), fill=GOLD, outline=INK)
    return image


def star(cx, cy, outer, inner):
    """The corners of a five-pointed star, its first point up."""
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy - radius * math.sin(angle)))
    return points


def scene(width, height):
    """A small land: sky, sun, a green hill and a pond."""
    image = Image.new("RGBA", (width, height), (150, 200, 236, 255))
    draw = ImageDraw.Draw(image)
    draw.ellipse((width * 0.62, height * 0.1, width * 0.86, height * 0.34), fill=GOLD)
    draw.ellipse((-width * 0.3, height * 0.5, width * 0.9, height * 1.5), fill=GREEN)
    draw.ellipse((width * 0.5, height * 0.72, width * 1.1, height * 1.1), fill=BLUE)
    return image


def mystery():
    cells = 5
    size = cells * CELL
    image = Image.new("RGBA", (240, size + 8), (0, 0, 0, 0))
    land = scene(size, size)
    # The board: painted cells show their piece of the land, the others keep
    # their tiles.
    painted = {(c, r) for c in range(cells) for r in range(cells) if (c * 2 + r) % 5 < 3}
    image.paste(land, (4, 4))
    draw = ImageDraw.Draw(image)
    for row in range(cells):
        for col in range(cells):
            box = (4 + col * CELL, 4 + row * CELL, 4 + (col + 1) * CELL - 1, 4 + (row + 1) * CELL - 1)
            if (col, row) in painted:
                draw.rectangle(box, outline=GRID)
            else:
                draw.rectangle(box, fill=PAPER, outline=GRID)
    draw.rectangle((3, 3, 4 + size, 4 + size), outline=INK, width=2)
    # The whole land, once the picture is finished.
    sx, sy = 240 - size - 4, 4
    image.paste(land, (sx, sy))
    draw.rectangle((sx - 1, sy - 1, sx + size, sy + size), outline=INK, width=2)
    draw.line((4 + size + 6, 4 + size // 2, sx - 8, 4 + size // 2), fill=RED, width=2)
    draw.polygon([(sx - 4, 4 + size // 2), (sx - 10, 4 + size // 2 - 5), (sx - 10, 4 + size // 2 + 5)],
                 fill=RED)
    return image


def mixed():
    cells = 6
    image = Image.new("RGBA", (220, cells * CELL + 8), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # A small bird over the sea: three colours side by side in rows and columns.
    picture = ["000RR0", "0RRRGG", "RRRRR0", "00RR00", "BBBBBB", "BBBBBB"]
    fills = {"R": RED, "G": GOLD, "B": BLUE}
    painted = {(c, r): fills[ch] for r, line in enumerate(picture) for c, ch in enumerate(line)
               if ch != "0" and (c, r) != (4, 1)}
    # The wrong colour on a gold cell: painted green and crossed.
    painted[(4, 1)] = GREEN
    board(draw, 4, 4, cells, painted)
    mx, my = 4 + 4 * CELL, 4 + 1 * CELL
    draw.line((mx + 3, my + 3, mx + CELL - 4, my + CELL - 4), fill=RED, width=4)
    draw.line((mx + 3, my + CELL - 4, mx + CELL - 4, my + 3), fill=RED, width=4)
    draw.line((mx + 3, my + 3, mx + CELL - 4, my + CELL - 4), fill=INK, width=1)
    draw.line((mx + 3, my + CELL - 4, mx + CELL - 4, my + 3), fill=INK, width=1)
    # The palette: one ball per colour, the current one ringed.
    px = 4 + cells * CELL + 30
    for i, colour in enumerate((RED, GOLD, BLUE, GREEN)):
        cy = 20 + i * 34
        draw.ellipse((px, cy - 12, px + 24, cy + 12), fill=colour, outline=INK, width=2)
        if colour == GOLD:
            draw.ellipse((px - 5, cy - 17, px + 29, cy + 17), outline=INK, width=2)
    return image


def main():
    helpdir = Path(sys.argv[1]) / "textures" / "help"
    helpdir.mkdir(parents=True, exist_ok=True)
    labyrinth().save(helpdir / "labyrinth.png", optimize=True)
    mystery().save(helpdir / "mystery.png", optimize=True)
    mixed().save(helpdir / "mixed.png", optimize=True)


if __name__ == "__main__":
    main()

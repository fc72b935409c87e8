#!/usr/bin/env python3
"""Writes the pictures of the help pages that explain a game kind: the
labyrinth (a painted maze with the ball, its path and the end flag), the
mystery lands (a board with a hidden cell opened into its own small board) and
the mixed colours (a board of several colours, one cell crossed as a mistake,
beside the palette).
All drawn here; deterministic."""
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
    fx, fy = centre[-1]
    draw.line((fx - 4, fy + 8, fx - 4, fy - 9), fill=INK, width=2)
    draw.polygon([(fx - 3, fy - 9), (fx + 8, fy - 5), (fx - 3, fy - 1)], fill=BLUE)
    return image


def mystery():
    cells = 5
    image = Image.new("RGBA", (240, cells * CELL + 8), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    painted = {(c, r): BLUE for c in range(cells) for r in range(cells) if (c + r) % 3 == 0}
    painted[(3, 1)] = GOLD
    board(draw, 4, 4, cells, painted)
    # The hidden cell, marked with a question and opened to the right.
    qx, qy = 4 + 3 * CELL, 4 + 1 * CELL
    draw.rectangle((qx, qy, qx + CELL - 1, qy + CELL - 1), outline=RED, width=3)
    # A question mark of lines: hook, stem and dot.
    draw.arc((qx + 6, qy + 3, qx + 15, qy + 11), 180, 90, fill=INK, width=2)
    draw.line((qx + 10, qy + 11, qx + 10, qy + 14), fill=INK, width=2)
    draw.rectangle((qx + 9, qy + 16, qx + 11, qy + 18), fill=INK)
    small = {(c, r): RED for c in range(4) for r in range(4) if c == r or c + r == 3}
    sx, sy = 140, 16
    draw.line((qx + CELL, qy + CELL // 2, sx - 2, sy + 40), fill=RED, width=2)
    board(draw, sx, sy, 4, small)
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

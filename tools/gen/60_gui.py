#!/usr/bin/env python3
"""Writes the toolkit's pictures: the full-screen shade "textures/gui/sh1"
(opaque black over the whole 1366 x 768 design space) and the mouse cursors
under "textures/cursors/", among them a four-frame animated strip."""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw

SIZE = 32
INK = (24, 26, 34, 255)
PAPER = (250, 248, 240, 255)
ACCENT = (232, 160, 40, 255)


def canvas():
    return Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))


def arrow():
    image = canvas()
    draw = ImageDraw.Draw(image)
    shape = [(1, 1), (1, 24), (7, 18), (11, 28), (15, 26), (11, 17), (19, 17)]
    draw.polygon(shape, fill=PAPER, outline=INK)
    return image


def hand(spot):
    image = canvas()
    draw = ImageDraw.Draw(image)
    # A pointing finger above a rounded palm.
    draw.rounded_rectangle((9, 1, 14, 16), radius=2, fill=PAPER, outline=INK)
    draw.rounded_rectangle((5, 12, 24, 28), radius=5, fill=PAPER, outline=INK)
    for x in (14, 18):
        draw.line((x, 13, x, 18), fill=INK)
    if spot:
        draw.ellipse((7, 0, 16, 9), outline=ACCENT, width=2)
    return image


def drag():
    image = canvas()
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((5, 8, 26, 28), radius=6, fill=PAPER, outline=INK)
    for x in (9, 14, 19, 24):
        draw.line((x, 8, x, 14), fill=INK)
    return image


def text_beam():
    image = canvas()
    draw = ImageDraw.Draw(image)
    draw.rectangle((15, 4, 16, 27), fill=INK)
    draw.rectangle((11, 3, 20, 4), fill=INK)
    draw.rectangle((11, 27, 20, 28), fill=INK)
    return image


def tool():
    image = canvas()
    draw = ImageDraw.Draw(image)
    draw.line((4, 28, 20, 12), fill=INK, width=5)
    draw.line((4, 28, 20, 12), fill=ACCENT, width=3)
    draw.ellipse((17, 2, 30, 15), fill=PAPER, outline=INK, width=2)
    draw.ellipse((22, 5, 27, 10), fill=(0, 0, 0, 0))
    return image


def glass():
    image = canvas()
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 2, 20, 20), fill=(190, 220, 250, 160), outline=INK, width=3)
    draw.line((18, 18, 29, 29), fill=INK, width=5)
    return image


def active_strip():
    """Four frames of a turning spark, laid out two by two."""
    strip = Image.new("RGBA", (SIZE * 2, SIZE * 2), (0, 0, 0, 0))
    for frame in range(4):
        image = canvas()
        draw = ImageDraw.Draw(image)
        draw.ellipse((10, 10, 22, 22), fill=ACCENT, outline=INK)
        for ray in range(4):
            angle = math.radians(frame * 22.5 + ray * 90)
            x = 16 + 14 * math.cos(angle)
            y = 16 + 14 * math.sin(angle)
            draw.line((16, 16, round(x), round(y)), fill=INK, width=2)
        strip.paste(image, ((frame % 2) * SIZE, (frame // 2) * SIZE))
    return strip


def save(image, path: Path) -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path, optimize=True)


def main(assets: Path) -> None:
    # One colour compresses to a few hundred bytes; "L" keeps it opaque.
    save(Image.new("L", (1366, 768), 0), assets / "textures/gui/sh1.png")
    cursors = assets / "textures/cursors"
    save(arrow(), cursors / "arrow.png")
    save(hand(False), cursors / "hand.png")
    save(hand(True), cursors / "handspot.png")
    save(drag(), cursors / "drag.png")
    save(text_beam(), cursors / "text.png")
    save(tool(), cursors / "tool.png")
    save(glass(), cursors / "glass.png")
    strip = active_strip()
    save(strip, cursors / "active.png")
    # The system cursor is made from a whole file: its first frame alone.
    save(strip.crop((0, 0, SIZE, SIZE)), cursors / "active1.png")


if __name__ == "__main__":
    main(Path(sys.argv[1]))

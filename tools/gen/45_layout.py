#!/usr/bin/env python3
"""Writes the pictures the mosaic layouts need beyond the board looks: the
Roman numeral strip of game type 5 with its crossed mark, and the marker of a
reward cell.

The numeral strip is one cell wide (40) with a 20-pixel frame per value,
frame v - 1 showing the value v, for every value a demo board can hold.
"""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT_CONDENSED = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
FONT_SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf"

CELL = 40
NUMERAL_HEIGHT = 20
MAX_NUMBER = 40  # longest row or column a demo board may have


def roman(value: int) -> str:
    parts = [(40, "XL"), (10, "X"), (9, "IX"), (5, "V"), (4, "IV"), (1, "I")]
    text = ""
    for amount, letters in parts:
        while value >= amount:
            text += letters
            value -= amount
    return text


def face(size: int) -> ImageFont.FreeTypeFont:
    try:
        return ImageFont.truetype(FONT_SERIF, size)
    except OSError:
        return ImageFont.truetype(FONT_CONDENSED, size)


def numeral_strip() -> Image.Image:
    image = Image.new("RGBA", (CELL, NUMERAL_HEIGHT * MAX_NUMBER), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    ink = (70, 46, 30, 255)
    for value in range(1, MAX_NUMBER + 1):
        text = roman(value)
        size = 15
        font = face(size)
        box = draw.textbbox((0, 0), text, font=font)
        # Long numerals shrink until they fit the cell with a small margin.
        while box[2] - box[0] > CELL - 4 and size > 7:
            size -= 1
            font = face(size)
            box = draw.textbbox((0, 0), text, font=font)
        top = (value - 1) * NUMERAL_HEIGHT
        x = (CELL - (box[2] - box[0])) / 2 - box[0]
        y = top + (NUMERAL_HEIGHT - (box[3] - box[1])) / 2 - box[1]
        draw.text((x, y), text, font=font, fill=ink)
    return image


def numeral_cross() -> Image.Image:
    image = Image.new("RGBA", (CELL, NUMERAL_HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line((4, NUMERAL_HEIGHT // 2, CELL - 5, NUMERAL_HEIGHT // 2 - 1), fill=(180, 40, 40, 230), width=2)
    return image


def reward_marker() -> Image.Image:
    image = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # A small gold star in the cell's top-right corner.
    cx, cy, outer, inner = 29, 11, 8, 3.5
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    draw.polygon(points, fill=(250, 212, 64, 255), outline=(150, 104, 20, 255))
    return image


def save(image: Image.Image, assets: Path, name: str) -> None:
    path = assets / f"{name}.png"
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path, "PNG", optimize=True)


def main(assets: Path) -> None:
    save(numeral_strip(), assets, "textures/tilesets/romannumbers")
    save(numeral_cross(), assets, "textures/tilesets/numbercrosshorzrome")
    save(reward_marker(), assets, "textures/items/rewardover")


if __name__ == "__main__":
    main(Path(sys.argv[1]))

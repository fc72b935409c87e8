#!/usr/bin/env python3
"""Writes the pictures of the mosaic game data: the tiles and previews of the two
tilesets, the default and small board-look images (clue number strips, crosses,
hover marks, clue-area backgrounds), the frames and backdrops that stages.xml
names, and the reward medals.

Sizes follow the layout defaults: cells 40 x 40, column clue numbers 40 x 20,
row clue numbers 28 x 40; the small look of secret boards uses 32 x 32 cells
with 32 x 16 and 22 x 32 numbers.
"""
import math
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CONDENSED = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"

CELL = 40
COL_NUMBER = (40, 20)
ROW_NUMBER = (28, 40)
SMALL_CELL = 32
SMALL_COL_NUMBER = (32, 16)
SMALL_ROW_NUMBER = (22, 32)
MAX_NUMBER = 40  # longest row or column a demo board may have

# Colours 1..6 of each tileset, in the order the groups hold them.
PALETTES = {
    "meadow": [
        (86, 160, 74),   # leaf
        (74, 140, 214),  # sky
        (246, 196, 52),  # sun
        (200, 62, 54),   # brick
        (128, 84, 48),   # earth
        (136, 84, 170),  # plum
    ],
    "night": [
        (40, 62, 120),   # deep water
        (52, 156, 150),  # teal
        (206, 214, 226), # moonlight
        (232, 150, 48),  # lantern
        (176, 42, 62),   # berry
        (110, 70, 170),  # dusk
    ],
}
PAPER = {"meadow": (244, 236, 214), "night": (70, 74, 92)}
INK = {"meadow": (92, 78, 60), "night": (214, 220, 236)}


def save(image: Image.Image, assets: Path, name: str, kind: str = "png") -> None:
    path = assets / f"{name}.{'jpg' if kind == 'jpg' else 'png'}"
    path.parent.mkdir(parents=True, exist_ok=True)
    if kind == "jpg":
        image.convert("RGB").save(path, "JPEG", quality=86, optimize=True)
    else:
        image.save(path, "PNG", optimize=True)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3])


def font(size: int, condensed: bool = False) -> ImageFont.FreeTypeFont:
    return ImageFont.truetype(FONT_CONDENSED if condensed else FONT_BOLD, size)


# Tiles ---------------------------------------------------------------------

def blank_cell(paper, size=CELL) -> Image.Image:
    image = Image.new("RGBA", (size, size), paper + (255,))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, size - 1, size - 1), outline=shade(paper, 0.82) + (255,))
    return image


def tile_shape(group: int, colour, paper) -> Image.Image:
    image = blank_cell(paper)
    draw = ImageDraw.Draw(image)
    dark = shade(colour, 0.7) + (255,)
    fill = tuple(colour) + (255,)
    if group == 0:
        draw.rounded_rectangle((2, 2, CELL - 3, CELL - 3), radius=5, fill=fill, outline=dark, width=2)
        draw.line((6, 7, CELL - 10, 7), fill=shade(colour, 1.25) + (255,), width=2)
    elif group == 1:
        draw.ellipse((3, 3, CELL - 4, CELL - 4), fill=fill, outline=dark, width=2)
        draw.ellipse((11, 9, 19, 15), fill=shade(colour, 1.3) + (255,))
    else:
        centre = (CELL - 1) / 2
        radius = CELL / 2 - 2
        points = [(centre + radius * math.cos(math.radians(60 * k + 30)),
                   centre + radius * math.sin(math.radians(60 * k + 30))) for k in range(6)]
        draw.polygon(points, fill=fill, outline=dark)
        draw.line(points + [points[0]], fill=dark, width=2)
    return image


def mark_none(base: Image.Image, ink) -> Image.Image:
    image = base.copy()
    draw = ImageDraw.Draw(image)
    c = CELL // 2
    draw.ellipse((c - 4, c - 4, c + 4, c + 4), fill=ink + (255,))
    return image


def mark_cross(base: Image.Image, colour) -> Image.Image:
    image = base.copy()
    draw = ImageDraw.Draw(image)
    draw.line((9, 9, CELL - 10, CELL - 10), fill=colour + (255,), width=4)
    draw.line((9, CELL - 10, CELL - 10, 9), fill=colour + (255,), width=4)
    return image


def cover_cell(name: str) -> Image.Image:
    """An opaque cover of a mystery land: carved stone."""
    rng = random.Random(name)
    image = Image.new("RGBA", (CELL, CELL), (84, 88, 106, 255))
    draw = ImageDraw.Draw(image)
    for _ in range(26):
        x, y = rng.randrange(CELL), rng.randrange(CELL)
        tone = rng.randrange(70, 112)
        draw.point((x, y), fill=(tone, tone + 4, tone + 18, 255))
    draw.rectangle((0, 0, CELL - 1, CELL - 1), outline=(46, 48, 62, 255))
    draw.line((1, 1, CELL - 2, 1), fill=(120, 126, 150, 255))
    draw.line((1, 1, 1, CELL - 2), fill=(120, 126, 150, 255))
    return image


def colour_button(colour, size=48) -> Image.Image:
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((1, 3, size - 2, size - 1), fill=(0, 0, 0, 70))
    draw.ellipse((1, 1, size - 3, size - 3), fill=shade(colour, 0.65) + (255,))
    draw.ellipse((4, 4, size - 6, size - 6), fill=tuple(colour) + (255,))
    draw.ellipse((12, 9, 24, 17), fill=shade(colour, 1.35) + (200,))
    return image


def current_colour(colour, size=56) -> Image.Image:
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, size - 1, size - 1), radius=10, fill=(250, 246, 232, 255),
                           outline=(92, 78, 60, 255), width=2)
    draw.rounded_rectangle((7, 7, size - 8, size - 8), radius=7, fill=tuple(colour) + (255,),
                           outline=shade(colour, 0.65) + (255,), width=2)
    return image


def preview(name: str, rows) -> Image.Image:
    """A small picture painted with the tileset's own square tiles."""
    palette, paper = PALETTES[name], PAPER[name]
    width, height = 160, 100
    image = Image.new("RGBA", (width, height), shade(paper, 0.9) + (255,))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, width - 1, height - 1), outline=shade(paper, 0.5) + (255,), width=2)
    cell = 12
    left = (width - cell * len(rows[0])) // 2
    top = (height - cell * len(rows)) // 2
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            box = (left + c * cell, top + r * cell, left + (c + 1) * cell - 2, top + (r + 1) * cell - 2)
            if ch == ".":
                draw.rectangle(box, fill=paper + (255,))
            else:
                draw.rounded_rectangle(box, radius=2, fill=palette[int(ch) - 1] + (255,))
    return image


def tile_group_picture(group: int, palette, paper, size=84) -> Image.Image:
    """The HUD's picture of a tile group: three by three of the tileset's own
    tiles of that shape, as a corner of a board painted with them."""
    cell = size // 3
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    for row in range(3):
        for col in range(3):
            colour = palette[(row * 3 + col) % 4]
            tile = tile_shape(group, colour, paper).resize((cell, cell), Image.LANCZOS)
            image.paste(tile, (col * cell, row * cell))
    return image


PREVIEW_ROWS = {
    "meadow": ["....33..", "...3333.", "....33..", "..4.....", ".444..1.", ".454.111", "11111111"],
    "night": ["3.....3.", "...3....", ".....44.", ".6..4444", "666.4224", "11111111", "12121212"],
}


def write_tilesets(assets: Path) -> None:
    for name, palette in PALETTES.items():
        folder = f"textures/tilesets/{name}"
        paper, ink = PAPER[name], INK[name]
        if name == "night":
            # Mystery land: the empty and mark tiles are the covers over the scene.
            save(cover_cell("cover"), assets, f"{folder}/empty")
            save(mark_none(cover_cell("cover"), (232, 150, 48)), assets, f"{folder}/none")
            save(mark_cross(cover_cell("cover"), (226, 80, 80)), assets, f"{folder}/cross")
        else:
            save(blank_cell(paper), assets, f"{folder}/empty")
            save(mark_none(blank_cell(paper), ink), assets, f"{folder}/none")
            save(mark_cross(blank_cell(paper), (190, 40, 40)), assets, f"{folder}/cross")
        for group, prefix in enumerate(("sq", "ci", "hx")):
            for index, colour in enumerate(palette, start=1):
                save(tile_shape(group, colour, paper), assets, f"{folder}/{prefix}{index}")
        for group, prefix in enumerate(("sq", "ci", "hx")):
            save(tile_group_picture(group, palette, paper), assets, f"{folder}/group{prefix}")
        for index, colour in enumerate(palette, start=1):
            save(colour_button(colour), assets, f"{folder}/btn{index}")
            save(current_colour(colour), assets, f"{folder}/cur{index}")
        save(preview(name, PREVIEW_ROWS[name]), assets, f"textures/tilesets/{name}_preview")


# Board looks ---------------------------------------------------------------

def number_strip(size, count, colour, condensed=False) -> Image.Image:
    """Frames stacked vertically, frame v - 1 showing the value v."""
    width, height = size
    image = Image.new("RGBA", (width, height * count), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    face = font(max(8, height - 6 if height < width else width - 10), condensed)
    for value in range(1, count + 1):
        text = str(value)
        if len(text) > 1:
            face_used = font(max(8, min(height - 6, int((width - 4) / 1.3))), True)
        else:
            face_used = face
        top = (value - 1) * height
        box = draw.textbbox((0, 0), text, font=face_used)
        x = (width - (box[2] - box[0])) / 2 - box[0]
        y = top + (height - (box[3] - box[1])) / 2 - box[1]
        draw.text((x, y), text, font=face_used, fill=colour + (255,))
    return image


def stroke_counter_strip(size, count) -> Image.Image:
    image = Image.new("RGBA", (size, size * count), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    face = font(size // 3, True)
    for value in range(1, count + 1):
        top = (value - 1) * size
        text = str(value)
        box = draw.textbbox((0, 0), text, font=face)
        w, h = box[2] - box[0], box[3] - box[1]
        x0, y0 = size - w - 6, top + 2
        draw.rounded_rectangle((x0 - 2, y0, size - 2, y0 + h + 5), radius=3, fill=(40, 40, 56, 190))
        draw.text((x0 - box[0], y0 + 2 - box[1]), text, font=face, fill=(255, 255, 255, 255))
    return image


def diagonal_cross(size) -> Image.Image:
    width, height = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line((3, height - 3, width - 4, 2), fill=(180, 40, 40, 230), width=2)
    return image


def write_looks(assets: Path) -> None:
    tiles = "textures/tilesets"
    ink = (62, 52, 40)
    save(number_strip(COL_NUMBER, MAX_NUMBER, ink), assets, f"{tiles}/basenumbers")
    save(number_strip(ROW_NUMBER, MAX_NUMBER, ink), assets, f"{tiles}/basenumberslines")
    save(number_strip(SMALL_COL_NUMBER, MAX_NUMBER, ink, True), assets, f"{tiles}/basenumbers_small")
    save(number_strip(SMALL_ROW_NUMBER, MAX_NUMBER, ink, True), assets, f"{tiles}/basenumberslines_small")
    save(diagonal_cross(COL_NUMBER), assets, f"{tiles}/numbercrossvert")
    save(diagonal_cross(ROW_NUMBER), assets, f"{tiles}/numbercrosshorz")
    save(diagonal_cross(SMALL_COL_NUMBER), assets, f"{tiles}/numbercrossvert_small")
    save(diagonal_cross(SMALL_ROW_NUMBER), assets, f"{tiles}/numbercrosshorz_small")
    save(stroke_counter_strip(CELL, MAX_NUMBER), assets, f"{tiles}/overnumbers")

    over = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(over)
    draw.rectangle((0, 0, CELL - 1, CELL - 1), outline=(255, 250, 220, 255), width=3)
    save(over, assets, f"{tiles}/over")
    save(Image.new("RGBA", (CELL, CELL), (255, 244, 170, 255)), assets, f"{tiles}/highlight")

    chain = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(chain)
    # Dark rims round the gold links keep the chain plain on a yellow or
    # pale cell as well as on a dark one.
    draw.ellipse((5, 11, 23, 29), outline=(60, 40, 24, 255), width=6)
    draw.ellipse((17, 11, 35, 29), outline=(60, 40, 24, 255), width=6)
    draw.ellipse((6, 12, 22, 28), outline=(212, 172, 60, 255), width=4)
    draw.ellipse((18, 12, 34, 28), outline=(240, 206, 96, 255), width=4)
    save(chain, assets, f"{tiles}/chain")

    # Clue-area backgrounds: room for 8 row numbers and 7 column numbers.
    gui = "textures/gui/gamescreen"
    row_width = 8 * ROW_NUMBER[0] + 10
    col_height = 7 * COL_NUMBER[1] + 10
    rowback = Image.new("RGBA", (row_width, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(rowback)
    for x in range(row_width):
        alpha = int(150 * x / row_width)
        draw.line((x, 0, x, CELL - 1), fill=(250, 242, 220, alpha))
    save(rowback, assets, f"{gui}/rowback")
    colback = Image.new("RGBA", (CELL, col_height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(colback)
    for y in range(col_height):
        alpha = int(150 * y / col_height)
        draw.line((0, y, CELL - 1, y), fill=(250, 242, 220, alpha))
    save(colback, assets, f"{gui}/colback")
    save(Image.new("RGBA", (row_width, 2), (150, 128, 96, 160)), assets, f"{gui}/rowbackline")
    save(Image.new("RGBA", (2, col_height), (150, 128, 96, 160)), assets, f"{gui}/colbackline")
    # The same bands for boards of 32-pixel cells (15 by 15 pictures and the
    # small secret boards): each row band is one cell high, so the bands step
    # with the rows.
    # "4": 40-pixel cells with room for four numbers, for wide boards whose
    # clues are short (the 15 by 15 tide pool).
    for cell, rows, cols, suffix in ((32, 8, 7, "32"), (32, 4, 4, "small"), (CELL, 4, 4, "4")):
        wide = rows * ROW_NUMBER[0] + 10
        high = cols * COL_NUMBER[1] + 10
        band = Image.new("RGBA", (wide, cell), (0, 0, 0, 0))
        draw = ImageDraw.Draw(band)
        for x in range(wide):
            draw.line((x, 0, x, cell - 1), fill=(250, 242, 220, int(150 * x / wide)))
        save(band, assets, f"{gui}/rowback{suffix}")
        band = Image.new("RGBA", (cell, high), (0, 0, 0, 0))
        draw = ImageDraw.Draw(band)
        for y in range(high):
            draw.line((0, y, cell - 1, y), fill=(250, 242, 220, int(150 * y / high)))
        save(band, assets, f"{gui}/colback{suffix}")
        save(Image.new("RGBA", (wide, 2), (150, 128, 96, 160)), assets, f"{gui}/rowbackline{suffix}")
        save(Image.new("RGBA", (2, high), (150, 128, 96, 160)), assets, f"{gui}/colbackline{suffix}")


# Frames and backdrops --------------------------------------------------------

def frame_picture(width, height, colour, border) -> Image.Image:
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for k in range(border):
        tone = shade(colour, 0.7 + 0.5 * math.sin(math.pi * k / border))
        draw.rectangle((k, k, width - 1 - k, height - 1 - k), outline=tone + (255,))
    return image


def frame_back(width, height, colour) -> Image.Image:
    return Image.new("RGBA", (width, height), colour + (210,))


def backdrop(top, bottom, hills, seed) -> Image.Image:
    width, height = 1366, 768
    image = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / (height - 1)
        draw.line((0, y, width, y), fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    rng = random.Random(seed)
    for layer, colour in enumerate(hills):
        base = 520 + layer * 70
        points = [(0, height)]
        phase = rng.random() * math.tau
        for x in range(0, width + 40, 40):
            y = base + 40 * math.sin(x / (180 + 60 * layer) + phase) + rng.randrange(-6, 7)
            points.append((x, y))
        points.append((width, height))
        draw.polygon(points, fill=colour)
    return image


def write_stage_pictures(assets: Path) -> None:
    save(frame_picture(760, 600, (150, 104, 62), 14), assets, "textures/frames/wood")
    save(frame_back(732, 572, (250, 244, 226)), assets, "textures/frames/woodback")
    save(frame_picture(760, 600, (196, 160, 72), 12), assets, "textures/frames/brass")
    save(frame_back(736, 576, (240, 236, 222)), assets, "textures/frames/brassback")
    # Taller frames for the 12 and 15 cell boards: clues and cells both fit.
    save(frame_picture(760, 756, (150, 104, 62), 14), assets, "textures/frames/woodtall")
    save(frame_back(732, 728, (250, 244, 226)), assets, "textures/frames/woodtallback")
    save(frame_picture(760, 756, (196, 160, 72), 12), assets, "textures/frames/brasstall")
    save(frame_back(736, 732, (240, 236, 222)), assets, "textures/frames/brasstallback")
    save(frame_picture(420, 380, (120, 128, 160), 10), assets, "textures/frames/pocket")
    # The pocket's paper is opaque: the main board stays out of sight under
    # the secret board, whose clue bands fade into paper as on the main board.
    save(Image.new("RGBA", (400, 360), (250, 244, 226, 255)), assets, "textures/frames/pocketback")
    save(backdrop((150, 196, 232), (236, 228, 200), [(116, 150, 170), (74, 118, 150)], "harbour"),
         assets, "textures/backs/harbour", "jpg")
    save(backdrop((240, 214, 150), (250, 240, 210), [(196, 160, 80), (150, 120, 60)], "fields"),
         assets, "textures/backs/fields", "jpg")
    save(backdrop((24, 30, 60), (70, 80, 120), [(40, 46, 78), (28, 32, 56)], "night"),
         assets, "textures/backs/night", "jpg")


# Rewards ---------------------------------------------------------------------

REWARDS = {
    "scores": ((230, 180, 40), "★"),
    "pairs10": ((90, 170, 220), "10"),
    "percent": ((110, 180, 90), "%"),
    "removecolls": ((200, 110, 60), "‖"),
    "3stars": ((240, 200, 70), "3★"),
    "hint": ((150, 110, 200), "?"),
    "shuffle": ((70, 160, 160), "↻"),
}


def medal(colour, symbol, size, earned) -> Image.Image:
    if not earned:
        grey = sum(colour) // 3
        colour = (grey, grey, grey)
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    pad = max(1, size // 24)
    draw.ellipse((pad, pad + 1, size - 1 - pad, size - 1), fill=(0, 0, 0, 60))
    draw.ellipse((pad, pad, size - 1 - pad, size - 2 - pad), fill=shade(colour, 0.6) + (255,))
    inner = size // 10
    draw.ellipse((inner, inner, size - 1 - inner, size - 2 - inner), fill=tuple(colour) + (255,))
    face = font(max(8, int(size * (0.36 if len(symbol) > 1 else 0.5))))
    box = draw.textbbox((0, 0), symbol, font=face)
    x = (size - (box[2] - box[0])) / 2 - box[0]
    y = (size - (box[3] - box[1])) / 2 - box[1] - 1
    draw.text((x, y), symbol, font=face, fill=(255, 255, 255, 255 if earned else 170))
    return image


def write_rewards(assets: Path) -> None:
    for kind, (colour, symbol) in REWARDS.items():
        save(medal(colour, symbol, 96, True), assets, f"textures/rewards/{kind}")
        save(medal(colour, symbol, 96, False), assets, f"textures/rewards/{kind}_no")
        save(medal(colour, symbol, 32, True), assets, f"textures/rewards/{kind}_small")


def main(assets: Path) -> None:
    write_tilesets(assets)
    write_looks(assets)
    write_stage_pictures(assets)
    write_rewards(assets)


if __name__ == "__main__":
    main(Path(sys.argv[1]))

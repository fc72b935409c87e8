#!/usr/bin/env python3
"""Draws the scenery of the mystery-lands and labyrinth levels (the second
city): for each level a back landscape and the hidden picture the coloured
cells reveal, cut to the level's own solution; cloud layers, a water layer and
its glint, a flying bird strip the event generators restart, a lantern and a
pennant that effectors animate; and for the labyrinth the maze walls over the
board, the rolling ball and the start and end markers.

The levels' layout files (assets/layouts/amberfield/*.xml) are hand-written;
this step reads their solution lines and the maze map from them, so the
pictures always fit the puzzles."""
import importlib.util
import math
import random
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

CELL = 40
FOLDER = "textures/mystery"

HERE = Path(__file__).resolve().parent


def tileset_palettes():
    """The tileset colours, so that a revealed cell matches the colour painted."""
    gen_spec = importlib.util.spec_from_file_location("mosaic_gen", HERE / "40_mosaic.py")
    module = importlib.util.module_from_spec(gen_spec)
    gen_spec.loader.exec_module(module)
    return module.PALETTES


def save(image, assets, name):
    path = assets / FOLDER / f"{name}.png"
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path, "PNG", optimize=True)


def shade(colour, factor):
    return tuple(max(0, min(255, int(round(c * factor)))) for c in colour[:3])


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def read_layout(path):
    root = ET.parse(path).getroot()
    info = root.find("info")
    rows, cols = int(info.get("rows")), int(info.get("cols"))
    lines = [line.get("line") for line in root.findall("line")]
    grid = [[int(ch) if ch.isdigit() else 0 for ch in lines[r][:cols].ljust(cols, "0")]
            for r in range(rows)]
    walls = None
    lab = root.find("objectlab")
    if lab is not None:
        walls = [[1 if item == "1" else 0 for item in m.get("row").split()]
                 for m in lab.find("map_desc").findall("map")]
    return grid, walls


def landscape(size, sky_top, sky_bottom, hills, body, seed):
    """A sky gradient over rolling hills, with a sun or a moon."""
    w, h = size
    rng = random.Random(seed)
    img = Image.new("RGBA", size)
    px = img.load()
    for y in range(h):
        colour = mix(sky_top, sky_bottom, y / (h - 1))
        for x in range(w):
            px[x, y] = colour + (255,)
    draw = ImageDraw.Draw(img)
    bx, by, br, bcol = body
    for r in range(br + 18, br, -2):
        draw.ellipse((bx - r, by - r, bx + r, by + r), fill=bcol + (int(40 * (br + 18 - r) / 18),))
    draw.ellipse((bx - br, by - br, bx + br, by + br), fill=bcol + (255,))
    for index, (base, amplitude, colour) in enumerate(hills):
        phase = rng.uniform(0, math.tau)
        points = [(0, h)]
        for x in range(0, w + 1, 4):
            y = base + amplitude * math.sin(x / (70 + 25 * index) + phase)
            points.append((x, int(y)))
        points.append((w, h))
        draw.polygon(points, fill=colour + (255,))
    return img


def hidden_picture(grid, palette, light, seed, see_through=lambda r, c, digit: False):
    """The picture the coloured cells reveal: each colour of the solution
    painted with a soft light from the top left, a fine grain and a dark rim
    where two colours meet. Cells without colour stay transparent, and so do
    the see-through cells, whose scenery (water, sky) shows once painted."""
    rows, cols = len(grid), len(grid[0])
    w, h = cols * CELL, rows * CELL
    rng = random.Random(seed)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = img.load()
    for y in range(h):
        r = y // CELL
        for x in range(w):
            c = x // CELL
            digit = grid[r][c]
            if digit <= 0 or see_through(r, c, digit):
                continue
            base = palette[digit - 1]
            t = 0.5 * (x / w) + 0.5 * (y / h)
            factor = light[0] + (light[1] - light[0]) * t + rng.uniform(-0.04, 0.04)
            px[x, y] = shade(base, factor) + (240,)
    draw = ImageDraw.Draw(img)
    for r in range(rows):
        for c in range(cols):
            digit = grid[r][c]
            if digit <= 0:
                continue
            rim = shade(palette[digit - 1], 0.55) + (255,)
            x0, y0 = c * CELL, r * CELL
            if r == 0 or grid[r - 1][c] != digit:
                draw.line((x0, y0, x0 + CELL - 1, y0), fill=rim, width=3)
            if r == rows - 1 or grid[r + 1][c] != digit:
                draw.line((x0, y0 + CELL - 2, x0 + CELL - 1, y0 + CELL - 2), fill=rim, width=3)
            if c == 0 or grid[r][c - 1] != digit:
                draw.line((x0, y0, x0, y0 + CELL - 1), fill=rim, width=3)
            if c == cols - 1 or grid[r][c + 1] != digit:
                draw.line((x0 + CELL - 2, y0, x0 + CELL - 2, y0 + CELL - 1), fill=rim, width=3)
    return img


def cloud_layer(width, height, count, tint, seed):
    """Soft clouds on a transparent strip; the strip wraps, so clouds near an
    edge are drawn on both sides."""
    rng = random.Random(seed)
    img = Image.new("RGBA", (width, height), tint + (0,))
    draw = ImageDraw.Draw(img)
    for _ in range(count):
        cx, cy = rng.randrange(width), rng.randrange(20, height - 20)
        for _ in range(6):
            dx, dy = rng.randrange(-34, 34), rng.randrange(-8, 8)
            rx, ry = rng.randrange(18, 34), rng.randrange(9, 16)
            for shift in (-width, 0, width):
                x = cx + dx + shift
                draw.ellipse((x - rx, cy + dy - ry, x + rx, cy + dy + ry), fill=tint + (170,))
    return img.filter(ImageFilter.GaussianBlur(3))


def water(size, top, deep, shallow, glint):
    """A pond filling the board below a line: still water, or its glint."""
    w, h = size
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    px = img.load()
    for y in range(top, h):
        t = (y - top) / max(1, h - 1 - top)
        colour = mix(shallow, deep, t)
        for x in range(w):
            if glint:
                wave = math.sin(x / 9.0 + y / 3.0) * math.sin(y / 5.0)
                a = int(max(0.0, wave - 0.55) * 500)
                px[x, y] = (236, 244, 255, min(220, a))
            else:
                px[x, y] = colour + (230,)
    return img


def bird_strip(colour):
    """Eight frames of a bird beating its wings, 32 x 32 each."""
    img = Image.new("RGBA", (256, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    for frame in range(8):
        ox = frame * 32
        lift = int(9 * math.sin(frame / 8.0 * math.tau))
        draw.line((ox + 3, 16 - lift, ox + 16, 17), fill=colour + (255,), width=3)
        draw.line((ox + 16, 17, ox + 29, 16 - lift), fill=colour + (255,), width=3)
        draw.ellipse((ox + 13, 14, ox + 19, 20), fill=colour + (255,))
    return img


def lantern():
    img = Image.new("RGBA", (24, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.line((12, 0, 12, 8), fill=(60, 50, 40, 255), width=2)
    for r in range(12, 6, -1):
        draw.ellipse((12 - r, 24 - r, 12 + r, 24 + r), fill=(255, 190, 80, int(30 + 12 * (12 - r))))
    draw.rounded_rectangle((6, 10, 18, 34), radius=3, fill=(232, 150, 48, 255),
                           outline=(120, 70, 30, 255), width=2)
    draw.rectangle((9, 15, 15, 29), fill=(255, 236, 170, 255))
    return img


def pennant():
    img = Image.new("RGBA", (32, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.line((3, 2, 3, 39), fill=(90, 70, 50, 255), width=3)
    draw.polygon([(5, 3), (30, 10), (5, 18)], fill=(200, 62, 54, 255), outline=(130, 30, 30, 255))
    return img


def maze_walls(walls, gap, period):
    """The maze over the board: hedge blocks on the wall cells, the free cells
    clear so that the revealed picture stays visible."""
    rows, cols = len(walls), len(walls[0])

    def at(i):
        return i * CELL + gap * (i // period)

    w, h = at(cols - 1) + CELL, at(rows - 1) + CELL
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    rng = random.Random("maze")
    for r in range(rows):
        for c in range(cols):
            if not walls[r][c]:
                continue
            x0, y0 = at(c), at(r)
            draw.rounded_rectangle((x0 + 1, y0 + 1, x0 + CELL - 2, y0 + CELL - 2), radius=6,
                                   fill=(44, 96, 48, 240), outline=(24, 56, 28, 255), width=2)
            for _ in range(10):
                x, y = x0 + rng.randrange(6, CELL - 6), y0 + rng.randrange(6, CELL - 6)
                draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=(78, 140, 70, 255))
    return img


def ball_strip():
    """Eight frames of a rolling ball, 32 x 32 each: the stripe turns."""
    img = Image.new("RGBA", (256, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    for frame in range(8):
        ox = frame * 32
        draw.ellipse((ox + 3, 3, ox + 28, 28), fill=(226, 226, 236, 255), outline=(70, 70, 90, 255),
                     width=2)
        angle = frame / 8.0 * math.pi
        dx, dy = 11 * math.cos(angle), 11 * math.sin(angle)
        draw.line((ox + 16 - dx, 16 - dy, ox + 16 + dx, 16 + dy), fill=(200, 62, 54, 255), width=4)
        draw.ellipse((ox + 9, 8, ox + 14, 12), fill=(255, 255, 255, 230))
    return img


def marker(colour, star):
    img = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.rounded_rectangle((1, 1, CELL - 2, CELL - 2), radius=7, outline=colour + (255,), width=4)
    c = CELL / 2
    if star:
        points = []
        for k in range(10):
            r = 13 if k % 2 == 0 else 6
            a = -math.pi / 2 + k * math.pi / 5
            points.append((c + r * math.cos(a), c + r * math.sin(a)))
        draw.polygon(points, fill=colour + (255,))
    else:
        draw.ellipse((c - 7, c - 7, c + 7, c + 7), fill=colour + (255,))
    return img


def finished(back, picture, name, assets, layer=None):
    """The level-complete window's picture, named after the layout file: the
    revealed picture over its landscape, 240 x 240."""
    image = back.copy()
    if layer is not None:
        image.alpha_composite(layer)
    image.alpha_composite(picture)
    path = assets / "textures" / "biglayouts" / f"{name}.png"
    path.parent.mkdir(parents=True, exist_ok=True)
    image.resize((240, 240), Image.LANCZOS).save(path, "PNG", optimize=True)


def main(assets: Path) -> None:
    palettes = tileset_palettes()
    layouts = assets / "layouts" / "amberfield"

    # The mill (labyrinth, daylight tiles): fields under a summer sky.
    grid, walls = read_layout(layouts / "mill.xml")
    back = landscape((400, 400), (96, 150, 220), (210, 226, 240),
                     [(250, 18, (150, 176, 90)), (300, 14, (196, 170, 74)),
                      (350, 10, (170, 140, 60))],
                     (320, 70, 24, (255, 236, 150)), "mill")
    picture = hidden_picture(grid, palettes["meadow"], (1.15, 0.8), "mill")
    save(back, assets, "mill_back")
    save(picture, assets, "mill_picture")
    finished(back, picture, "mill", assets)
    save(maze_walls(walls, 2, 5), assets, "mill_maze")
    save(ball_strip(), assets, "ball")
    save(marker((86, 160, 74), False), assets, "maze_start")
    save(marker((246, 196, 52), True), assets, "maze_end")
    save(pennant(), assets, "pennant")

    # The orchard (mystery lands, night tiles): a moonlit pond under the trees.
    grid, _ = read_layout(layouts / "orchard.xml")
    back = landscape((400, 400), (14, 20, 52), (60, 66, 120),
                     [(260, 16, (30, 50, 60)), (310, 12, (24, 40, 50))],
                     (80, 70, 20, (230, 232, 210)), "orchard")
    # The grass along the bottom is the pond's edge: its cells show the water.
    picture = hidden_picture(grid, palettes["night"], (1.2, 0.85), "orchard",
                             lambda r, c, digit: r == len(grid) - 1 and digit == 2)
    save(back, assets, "orchard_back")
    save(picture, assets, "orchard_picture")
    pond = water((400, 400), 300, (20, 34, 80), (52, 90, 150), False)
    save(pond, assets, "water")
    finished(back, picture, "orchard", assets, pond)
    save(water((400, 400), 300, (20, 34, 80), (52, 90, 150), True), assets, "water_glint")
    save(lantern(), assets, "lantern")

    # The barn (three-colour mystery lands): dusk over the fields.
    grid, _ = read_layout(layouts / "barn.xml")
    back = landscape((400, 400), (70, 50, 110), (236, 150, 100),
                     [(280, 14, (80, 70, 60)), (330, 10, (60, 52, 46))],
                     (200, 250, 30, (255, 180, 100)), "barn")
    picture = hidden_picture(grid, palettes["night"], (1.25, 0.85), "barn")
    save(back, assets, "barn_back")
    save(picture, assets, "barn_picture")
    finished(back, picture, "barn", assets)

    # The well (three-colour mystery lands): a starry night.
    grid, _ = read_layout(layouts / "well.xml")
    back = landscape((400, 400), (8, 10, 30), (40, 44, 90),
                     [(320, 10, (26, 36, 40))], (330, 60, 16, (220, 226, 240)), "well")
    stars = random.Random("stars")
    draw = ImageDraw.Draw(back)
    for _ in range(60):
        x, y = stars.randrange(400), stars.randrange(280)
        draw.point((x, y), fill=(255, 255, 240, 255))
    # The well's water (colour 1) shows the water layer beneath.
    picture = hidden_picture(grid, palettes["night"], (1.2, 0.8), "well",
                             lambda r, c, digit: digit == 1)
    save(back, assets, "well_back")
    well_water = water((400, 400), 190, (20, 34, 80), (52, 90, 150), False)
    save(well_water, assets, "well_water")
    save(water((400, 400), 190, (20, 34, 80), (52, 90, 150), True), assets, "well_water_glint")
    save(picture, assets, "well_picture")
    finished(back, picture, "well", assets, well_water)

    # Shared sky layers and the bird the generators send across the board.
    save(cloud_layer(400, 140, 5, (255, 255, 255), "day1"), assets, "clouds_day1")
    save(cloud_layer(400, 140, 4, (236, 240, 250), "day2"), assets, "clouds_day2")
    save(cloud_layer(400, 140, 4, (150, 160, 200), "night1"), assets, "clouds_night1")
    save(cloud_layer(400, 140, 3, (110, 120, 170), "night2"), assets, "clouds_night2")
    save(bird_strip((40, 40, 50)), assets, "bird")
    save(bird_strip((230, 230, 240)), assets, "bat")


if __name__ == "__main__":
    main(Path(sys.argv[1]))

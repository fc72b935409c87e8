#!/usr/bin/env python3
"""Writes the pictures of the game's screens: the main menu and map
backgrounds, the larger dialog panels, the map's level plate (three frames
stacked: normal, hovered, pressed), stars, hover plate and game-type
previews, the solved picture of every campaign level under
"textures/layouts/" (drawn from its layout file), the city slideshow and
history pictures, the help pictures and the Hint button's animation strip,
and small arrow buttons. All drawn here; the help pictures are put together
from the tiles, buttons and pointers the earlier steps drew, so that they show
what the player meets. Deterministic."""
import importlib.util
import math
import random
import re
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, str(Path(__file__).resolve().parent))
import artkit  # noqa: E402  (the shared scene helpers beside this step)

INK = (40, 30, 22, 255)
PAPER = (246, 238, 220, 255)
EDGE = (120, 84, 44, 255)
FACES = [(196, 132, 52), (226, 162, 70), (150, 96, 36), (150, 146, 140)]
# Layout colours 1-6 as the solved pictures show them.
PALETTE = {
    "1": (214, 64, 52), "2": (52, 108, 196), "3": (246, 206, 64),
    "4": (236, 236, 228), "5": (70, 160, 84), "6": (132, 84, 52),
}


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (255,)


def vertical_gradient(size, top, bottom):
    width, height = size
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / max(1, height - 1)
        draw.line((0, y, width, y), fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    return image


def hills(draw, width, base, amplitude, colour, phase, period):
    points = [(0, base)]
    for x in range(0, width + 8, 8):
        points.append((x, base - amplitude * (0.6 + 0.4 * math.sin((x + phase) / period))))
    points += [(width, 10000), (0, 10000)]
    draw.polygon(points, fill=colour)


def main_menu_back():
    """Dusk over a harbour town, with a mosaic sun: the menu's backdrop."""
    image = vertical_gradient((1366, 768), (38, 44, 92), (232, 146, 96))
    draw = ImageDraw.Draw(image)
    rng = random.Random(75)
    for _ in range(90):
        x, y = rng.randrange(1366), rng.randrange(300)
        draw.point((x, y), fill=(250, 246, 220))
    # A sun made of tiles.
    cx, cy, tile = 1040, 300, 18
    for row in range(-6, 7):
        for col in range(-6, 7):
            if row * row + col * col <= 36:
                warm = 190 + rng.randrange(60)
                x, y = cx + col * (tile + 2), cy + row * (tile + 2)
                draw.rectangle((x, y, x + tile, y + tile), fill=(255, warm, 90))
    hills(draw, 1366, 560, 60, (92, 70, 86), 0, 140)
    hills(draw, 1366, 630, 40, (60, 48, 66), 300, 90)
    # Roofs of the town.
    x = 40
    while x < 1300:
        w = 40 + rng.randrange(50)
        h = 40 + rng.randrange(60)
        draw.rectangle((x, 640 - h, x + w, 700), fill=(48, 36, 52))
        draw.polygon([(x - 6, 640 - h), (x + w // 2, 610 - h), (x + w + 6, 640 - h)], fill=(120, 52, 44))
        for wy in range(650 - h, 690, 22):
            if rng.random() < 0.6:
                draw.rectangle((x + 8, wy, x + 16, wy + 10), fill=(255, 214, 120))
        x += w + 12 + rng.randrange(20)
    draw.rectangle((0, 700, 1366, 768), fill=(32, 40, 70))
    for y in range(706, 768, 10):
        draw.line((0, y, 1366, y), fill=(60, 74, 120), width=1)
    # A place for the buttons.
    board = Image.new("RGBA", (420, 560), (0, 0, 0, 0))
    bd = ImageDraw.Draw(board)
    bd.rounded_rectangle((0, 0, 419, 559), radius=28, fill=(40, 28, 18, 190), outline=(236, 196, 120, 255), width=3)
    image.paste(board, (90, 110), board)
    return image


def map_back():
    """A parchment chart with a coast line and a compass."""
    image = vertical_gradient((1366, 768), (236, 222, 188), (214, 192, 148))
    draw = ImageDraw.Draw(image)
    rng = random.Random(105)
    for _ in range(2600):
        x, y = rng.randrange(1366), rng.randrange(768)
        c = 200 + rng.randrange(40)
        draw.point((x, y), fill=(c, c - 20, c - 60))
    # Both edges are sampled so that sea and coast line reach the chart's sides.
    sea = [(0, 0), (1366, 0)]
    for x in list(range(1366, 0, -40)) + [0]:
        sea.append((x, 90 + 40 * math.sin(x / 70.0) + 20 * math.sin(x / 23.0)))
    draw.polygon(sea, fill=(146, 176, 186))
    draw.line([(x, 92 + 40 * math.sin(x / 70.0) + 20 * math.sin(x / 23.0))
               for x in list(range(0, 1366, 8)) + [1366]],
              fill=(90, 70, 50), width=3)
    # Frames for the slideshow (top right) and the history page (right).
    draw.rounded_rectangle((880, 130, 1300, 430), radius=14, outline=(110, 74, 40), width=4)
    draw.rounded_rectangle((880, 450, 1300, 700), radius=14, fill=(244, 234, 206), outline=(110, 74, 40), width=3)
    # Compass rose.
    cx, cy = 110, 660
    for a in range(8):
        ang = a * math.pi / 4
        length = 60 if a % 2 == 0 else 34
        tip = (cx + length * math.cos(ang), cy + length * math.sin(ang))
        left = (cx + 10 * math.cos(ang + math.pi / 2), cy + 10 * math.sin(ang + math.pi / 2))
        right = (cx + 10 * math.cos(ang - math.pi / 2), cy + 10 * math.sin(ang - math.pi / 2))
        draw.polygon([tip, left, (cx, cy), right], fill=(120, 60, 40) if a % 2 == 0 else (80, 70, 60))
    draw.ellipse((cx - 8, cy - 8, cx + 8, cy + 8), fill=(236, 196, 120), outline=INK)
    return image


def panel(width, height, border):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=22, fill=(60, 42, 26, 236))
    draw.rounded_rectangle((border, border, width - 1 - border, height - 1 - border), radius=16, fill=PAPER,
                           outline=EDGE, width=3)
    return image


def pause_back():
    image = Image.new("RGBA", (1366, 768), (10, 10, 20, 170))
    card = panel(560, 240, 10)
    image.paste(card, (403, 264), card)
    return image


def level_plate(width, height):
    image = Image.new("RGBA", (width, height * 3), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    fills = [(244, 232, 204), (255, 242, 206), (228, 210, 170)]
    edges = [EDGE, (206, 120, 40, 255), (90, 60, 30, 255)]
    for index in range(3):
        top = index * height
        draw.rounded_rectangle((2, top + 2, width - 3, top + height - 3), radius=12, fill=fills[index] + (255,),
                               outline=edges[index], width=3)
        draw.rectangle((width // 2 - 44, top + 40, width // 2 + 44, top + 106), outline=(170, 140, 100, 255), width=1)
    return image


def star(size, fill, edge):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = size / 2
    points = []
    for k in range(10):
        r = c - 1 if k % 2 == 0 else c * 0.45
        a = -math.pi / 2 + k * math.pi / 5
        points.append((c + r * math.cos(a), c + r * math.sin(a)))
    draw.polygon(points, fill=fill, outline=edge)
    return image


def hover_plate(width, height):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=height // 2, fill=(252, 236, 196, 245),
                           outline=(120, 60, 90, 255), width=2)
    return image


def preview(kind):
    """The picture a level's card shows until it is solved, one per game type,
    drawn like the city pictures: a small paper board whose picture is still a
    secret, with what sets the type apart (Roman clues, a hedge maze, a
    moonlit scene or a lit town showing through the first painted cells)."""
    w, h = 88, 66
    rng = random.Random(f"preview-{kind}")
    c = artkit.Canvas(w, h)
    c.rect((0, 0, w - 1, h - 1), (236, 228, 206))
    board = (22, 18, 84, 62)
    cell = 6.2
    ink = (92, 78, 60)
    if kind in ("shema", "gorod"):
        # The scene the painted cells uncover.
        scene = artkit.Canvas(w, h)
        if kind == "shema":
            artkit.sky(scene, [(0, (20, 28, 70)), (1, (70, 80, 140))])
            artkit.stars(scene, rng, 24, 40)
            scene.ellipse((60, 22, 72, 34), (236, 236, 214))
            artkit.ridge(scene, 52, 6, (40, 66, 74), 0, 12)
            artkit.round_tree(scene, rng, 40, 58, 30, (52, 156, 150), (40, 62, 120))
        else:
            artkit.sky(scene, [(0, (60, 50, 110)), (1, (236, 150, 100))])
            x = 22
            while x < 84:
                hw = rng.uniform(7, 10)
                artkit.house(scene, x, 62, hw, rng.uniform(8, 16), (60, 50, 80), (40, 34, 60), (60, 60, 80),
                             lit=0.8, rng=rng)
                x += hw + 2
        picture = scene.image
        mask = Image.new("L", picture.size, 0)
        md = ImageDraw.Draw(mask)
        for r in range(7):
            for col in range(10):
                if rng.random() < 0.55:
                    x0, y0 = board[0] + col * cell, board[1] + r * cell
                    md.rectangle(c.box((x0, y0, x0 + cell, y0 + cell)), fill=255)
        # Unpainted cells keep the night tiles' grey.
        c.rect(board, (70, 74, 92))
        c.image.paste(picture, (0, 0), mask)
    elif kind == "labyrinth":
        c.rect(board, (150, 190, 100))
        for r in range(7):
            for col in range(10):
                x0, y0 = board[0] + col * cell, board[1] + r * cell
                if (r % 2 == 1 and col % 3 != rng.randrange(3)) or (col % 4 == 3 and r % 2 == 0 and rng.random() < 0.6):
                    c.rect((x0 + 0.5, y0 + 0.5, x0 + cell - 0.5, y0 + cell - 0.5), (44, 96, 48))
        c.ellipse((board[0] + 0.8, board[1] + 0.8, board[0] + cell - 0.8, board[1] + cell - 0.8), (226, 226, 236))
        c.ellipse((board[2] - cell + 1, board[3] - cell + 1, board[2] - 1, board[3] - 1), (246, 196, 52))
    else:
        c.rect(board, (246, 240, 224))
        palette = [PALETTE["1"], PALETTE["2"], PALETTE["3"]]
        for r in range(7):
            for col in range(10):
                if rng.random() < 0.3:
                    x0, y0 = board[0] + col * cell, board[1] + r * cell
                    c.rect((x0 + 0.6, y0 + 0.6, x0 + cell - 0.6, y0 + cell - 0.6), palette[rng.randrange(3)])
    # The grid lines over the board.
    for k in range(11):
        x = board[0] + k * cell
        c.line([(x, board[1]), (x, board[3])], (170, 150, 120) if kind not in ("shema", "gorod") else (40, 40, 56), 0.4)
    for k in range(8):
        y = board[1] + k * cell
        c.line([(board[0], y), (board[2], y)], (170, 150, 120) if kind not in ("shema", "gorod") else (40, 40, 56), 0.4)
    # The clue bands: dashes for numbers, or Roman numerals.
    c.rect((3, board[1], board[0] - 1, board[3]), (246, 238, 216))
    c.rect((board[0], 3, board[2], board[1] - 1), (246, 238, 216))
    for r in range(7):
        y = board[1] + r * cell + cell / 2
        for k in range(1 + rng.randrange(3)):
            x = board[0] - 4 - k * 5
            if kind == "rome":
                for i in range(1 + rng.randrange(3)):
                    c.line([(x - i * 1.4, y - 2), (x - i * 1.4, y + 2)], ink, 0.7)
            else:
                c.ellipse((x - 1.3, y - 1.6, x + 1.3, y + 1.6), ink)
    for col in range(10):
        x = board[0] + col * cell + cell / 2
        for k in range(1 + rng.randrange(2)):
            y = board[1] - 4 - k * 5
            if kind == "rome":
                c.line([(x - 1.2, y - 2), (x, y + 2), (x + 1.2, y - 2)], ink, 0.7)
            else:
                c.ellipse((x - 1.3, y - 1.6, x + 1.3, y + 1.6), ink)
    c.rect((0, 0, w - 1, 0.8), (110, 90, 60))
    image = c.result()
    ImageDraw.Draw(image).rectangle((0, 0, w - 1, h - 1), outline=(110, 90, 60, 255))
    return image


def level_tilesets(assets):
    """The tileset each campaign level is painted with, by layout file stem."""
    text = (assets / "stages.xml").read_text(encoding="utf-8")
    tilesets = {}
    for match in re.finditer(r'<level filename="[^"]*?([^"/]+)\.xml"[^>]*?tileset="([^"]+)"', text):
        tilesets.setdefault(match.group(1), match.group(2))
    return tilesets


def tileset_palette(name):
    """The colours 1-6 of a tileset as the board paints them, keyed "1"-"6"."""
    source = importlib.util.spec_from_file_location("mosaic_gen", Path(__file__).resolve().parent / "40_mosaic.py")
    module = importlib.util.module_from_spec(source)
    source.loader.exec_module(module)
    colours = module.PALETTES.get(name)
    return {str(k + 1): colour for k, colour in enumerate(colours)} if colours else PALETTE


def solved_picture(layout_path, palette=PALETTE):
    """The solved picture of a layout file: one square per cell, in the
    colours of the tiles the level is painted with."""
    text = layout_path.read_text(encoding="utf-8")
    lines = re.findall(r'<line line="([0-9]+)"', text)
    if not lines:
        return None
    rows, cols = len(lines), max(len(line) for line in lines)
    cell = max(3, min(84 // cols, 62 // rows))
    image = Image.new("RGBA", (cols * cell + 2, rows * cell + 2), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, cols * cell + 1, rows * cell + 1), fill=(250, 246, 236, 255), outline=(90, 70, 50, 255))
    for r, line in enumerate(lines):
        for c, ch in enumerate(line):
            if ch in palette:
                draw.rectangle((1 + c * cell, 1 + r * cell, c * cell + cell, r * cell + cell), fill=palette[ch])
    return image


def saltmere(size, dusk):
    """The harbour under the cliffs: the striped lighthouse on the headland,
    the quay's houses and the boats, by day or at dusk with the lamp lit."""
    w, h = size
    rng = random.Random(f"saltmere{dusk}{w}")
    c = artkit.Canvas(w, h)
    if dusk:
        artkit.sky(c, [(0, (30, 36, 80)), (0.45, (116, 88, 138)), (0.62, (236, 156, 110)), (1, (236, 156, 110))])
        artkit.stars(c, rng, w // 5, h * 0.35)
        artkit.glow(c, w * 0.72, h * 0.58, h * 0.16, (255, 190, 120), 0.7)
    else:
        artkit.sky(c, [(0, (92, 146, 214)), (0.6, (190, 218, 240)), (1, (226, 236, 244))])
    for k in range(3):
        tint = (120, 108, 150) if dusk else (255, 255, 255)
        artkit.cloud(c, rng, w * (0.18 + 0.3 * k) + rng.uniform(-20, 20), h * (0.16 + 0.06 * (k % 2)),
                     w * 0.26, tint, 170 if dusk else 215)
    sea_top = h * 0.6
    artkit.water(c, rng, sea_top, (60, 70, 120) if dusk else (70, 130, 180),
                 (26, 32, 66) if dusk else (36, 82, 130), glints=w // 6,
                 glint_colour=(255, 200, 140) if dusk else (240, 248, 255))
    if dusk:
        artkit.reflection(c, rng, w * 0.72, sea_top, w * 0.1, (255, 190, 120))
    # The headland and its cliff on the left.
    rock = (58, 52, 74) if dusk else (132, 116, 96)
    grass = (44, 56, 62) if dusk else (92, 140, 78)
    cliff = [(0, h * 0.42), (w * 0.1, h * 0.4), (w * 0.22, h * 0.43), (w * 0.3, h * 0.5), (w * 0.33, h * 0.62),
             (w * 0.36, h * 0.72), (0, h * 0.72)]
    c.polygon(cliff, rock)
    c.polygon([(0, h * 0.42), (w * 0.1, h * 0.4), (w * 0.22, h * 0.43), (w * 0.29, h * 0.49), (w * 0.2, h * 0.47),
               (0, h * 0.47)], grass)
    for k in range(6):
        x = w * (0.05 + 0.05 * k)
        c.line([(x, h * (0.5 + 0.02 * k)), (x + w * 0.03, h * 0.7)], artkit.shade(rock, 0.8), 1)
    # The lighthouse: white tower, red bands, a lit lamp room.
    lx, lb, lw, lh = w * 0.14, h * 0.42, w * 0.07, h * 0.3
    tower = [(lx - lw * 0.5, lb), (lx - lw * 0.36, lb - lh), (lx + lw * 0.36, lb - lh), (lx + lw * 0.5, lb)]
    white = (196, 196, 210) if dusk else (244, 242, 236)
    red = (150, 52, 56) if dusk else (200, 62, 54)
    c.polygon(tower, white)
    for k in range(3):
        y0 = lb - lh * (0.18 + 0.3 * k)
        y1 = y0 - lh * 0.14
        f0, f1 = (lb - y0) / lh, (lb - y1) / lh
        c.polygon([(lx - lw * (0.5 - 0.14 * f0), y0), (lx - lw * (0.5 - 0.14 * f1), y1),
                   (lx + lw * (0.5 - 0.14 * f1), y1), (lx + lw * (0.5 - 0.14 * f0), y0)], red)
    c.rect((lx - lw * 0.45, lb - lh - lh * 0.03, lx + lw * 0.45, lb - lh), (60, 50, 50))
    lamp = (255, 226, 130) if dusk else (250, 236, 180)
    c.rect((lx - lw * 0.3, lb - lh - lh * 0.15, lx + lw * 0.3, lb - lh - lh * 0.03), lamp)
    c.polygon([(lx - lw * 0.4, lb - lh - lh * 0.15), (lx, lb - lh - lh * 0.27), (lx + lw * 0.4, lb - lh - lh * 0.15)], red)
    if dusk:
        beam = c.blank((255, 230, 160))
        d = ImageDraw.Draw(beam)
        ly = (lb - lh - lh * 0.09) * artkit.SCALE
        d.polygon([(lx * artkit.SCALE, ly), (w * artkit.SCALE, ly - h * 0.2 * artkit.SCALE),
                   (w * artkit.SCALE, ly + h * 0.08 * artkit.SCALE)], fill=(255, 230, 160, 44))
        c.layer(beam.filter(ImageFilter.GaussianBlur(3 * artkit.SCALE)))
        artkit.glow(c, lx, lb - lh - lh * 0.09, lw * 1.6, (255, 220, 140), 0.8)
    # The quay and its houses along the water.
    quay_top = h * 0.66
    c.rect((w * 0.34, quay_top, w, quay_top + h * 0.05), (70, 62, 78) if dusk else (150, 136, 116))
    c.rect((w * 0.34, quay_top + h * 0.05, w, quay_top + h * 0.06), (40, 36, 50) if dusk else (100, 90, 76))
    walls = [(236, 214, 168), (200, 120, 90), (170, 196, 210), (236, 232, 220), (214, 170, 96), (150, 170, 120)]
    roofs = [(150, 70, 52), (96, 70, 64), (120, 60, 50), (70, 86, 110)]
    x = w * 0.37
    while x < w - 6:
        hw = w * rng.uniform(0.07, 0.1)
        hh = h * rng.uniform(0.1, 0.17)
        wall = walls[rng.randrange(len(walls))]
        if dusk:
            wall = artkit.shade(artkit.lerp(wall, (90, 80, 120), 0.55), 0.75)
        roof = roofs[rng.randrange(len(roofs))]
        if dusk:
            roof = artkit.shade(roof, 0.55)
        artkit.house(c, x, quay_top, hw, hh, wall, roof, (60, 60, 80) if dusk else (70, 90, 110),
                     chimney=0.68 if rng.random() < 0.5 else None, lit=0.7 if dusk else None, rng=rng)
        x += hw + w * rng.uniform(0.01, 0.025)
    # Boats at their moorings: hulls, a mast, a furled sail.
    for k in range(3):
        bx = w * (0.42 + 0.2 * k) + rng.uniform(-10, 10)
        by = h * (0.8 + 0.05 * (k % 2))
        bw = w * rng.uniform(0.08, 0.11)
        hull = [(186, 70, 56), (60, 96, 150), (236, 210, 120)][k]
        if dusk:
            hull = artkit.shade(hull, 0.5)
        c.polygon([(bx - bw / 2, by - h * 0.03), (bx + bw / 2, by - h * 0.03), (bx + bw * 0.38, by),
                   (bx - bw * 0.4, by)], hull)
        c.rect((bx - bw / 2, by - h * 0.035, bx + bw / 2, by - h * 0.028), (240, 236, 226) if not dusk else (120, 110, 120))
        c.line([(bx, by - h * 0.03), (bx, by - h * 0.18)], (70, 54, 40), 1.2)
        c.polygon([(bx + 1, by - h * 0.17), (bx + bw * 0.4, by - h * 0.06), (bx + 1, by - h * 0.06)],
                  (236, 226, 200) if not dusk else (150, 136, 150))
        c.line([(bx - bw * 0.5, by + 2), (bx + bw * 0.5, by + 2)], (255, 255, 255, 70), 1)
    # Gulls.
    for _ in range(4):
        gx, gy, gs = rng.uniform(w * 0.3, w * 0.95), rng.uniform(h * 0.12, h * 0.4), rng.uniform(3, 5)
        colour = (40, 40, 60) if dusk else (70, 76, 90)
        c.line([(gx - gs, gy - gs * 0.4), (gx, gy), (gx + gs, gy - gs * 0.4)], colour, 1)
    return artkit.frame(c.result().convert("RGB"))


def amberfield(size):
    """Wheat to the horizon around the old mill, under a high summer sky."""
    w, h = size
    rng = random.Random(f"amberfield{w}")
    c = artkit.Canvas(w, h)
    artkit.sky(c, [(0, (86, 142, 212)), (0.55, (176, 210, 236)), (1, (236, 226, 190))])
    artkit.glow(c, w * 0.82, h * 0.18, h * 0.16, (255, 240, 190), 0.9)
    c.ellipse((w * 0.82 - h * 0.05, h * 0.13, w * 0.82 + h * 0.05, h * 0.23), (255, 246, 210))
    for k in range(3):
        artkit.cloud(c, rng, w * (0.15 + 0.28 * k), h * (0.14 + 0.07 * (k % 2)), w * 0.24, (255, 255, 255), 220)
    artkit.ridge(c, h * 0.52, h * 0.04, (120, 150, 110), 30, 60)
    for k in range(9):
        artkit.round_tree(c, rng, w * (0.02 + 0.11 * k) + rng.uniform(-6, 6), h * 0.55, h * rng.uniform(0.09, 0.13),
                          (86, 120, 74))
    artkit.ridge(c, h * 0.6, h * 0.03, (206, 170, 74), 110, 80)
    artkit.ridge(c, h * 0.72, h * 0.04, (226, 186, 80), 20, 70)
    # The mill on the rise: a tapered brick tower, its cap and four sails.
    mx, mb = w * 0.6, h * 0.6
    c.polygon([(mx - w * 0.05, mb), (mx - w * 0.035, mb - h * 0.26), (mx + w * 0.035, mb - h * 0.26),
               (mx + w * 0.05, mb)], (196, 92, 66))
    c.polygon([(mx + w * 0.01, mb), (mx + w * 0.015, mb - h * 0.26), (mx + w * 0.035, mb - h * 0.26),
               (mx + w * 0.05, mb)], (160, 70, 52))
    for k in range(6):
        y = mb - h * 0.04 * (k + 0.5)
        c.line([(mx - w * 0.048, y), (mx + w * 0.048, y)], (150, 64, 48, 160), 0.6)
    c.polygon([(mx - w * 0.045, mb - h * 0.26), (mx, mb - h * 0.33), (mx + w * 0.045, mb - h * 0.26)], (110, 70, 50))
    c.rect((mx - w * 0.012, mb - h * 0.07, mx + w * 0.012, mb), (90, 60, 44))
    c.rect((mx - w * 0.01, mb - h * 0.18, mx + w * 0.01, mb - h * 0.15), (250, 220, 150))
    hub = (mx, mb - h * 0.27)
    for k in range(4):
        a = math.radians(20 + 90 * k)
        length = h * 0.26
        tip = (hub[0] + math.cos(a) * length, hub[1] + math.sin(a) * length)
        nx, ny = -math.sin(a), math.cos(a)
        sail = [(hub[0] + math.cos(a) * length * 0.2, hub[1] + math.sin(a) * length * 0.2), tip,
                (tip[0] + nx * w * 0.03, tip[1] + ny * w * 0.03),
                (hub[0] + math.cos(a) * length * 0.2 + nx * w * 0.03, hub[1] + math.sin(a) * length * 0.2 + ny * w * 0.03)]
        c.polygon(sail, (246, 232, 196))
        for f in (0.45, 0.7):
            p0 = (hub[0] + math.cos(a) * length * f, hub[1] + math.sin(a) * length * f)
            c.line([p0, (p0[0] + nx * w * 0.03, p0[1] + ny * w * 0.03)], (140, 100, 70), 0.8)
        c.line([hub, tip], (110, 76, 52), 1.4)
    c.ellipse((hub[0] - 2.5, hub[1] - 2.5, hub[0] + 2.5, hub[1] + 2.5), (80, 56, 40))
    # A farmhouse and a haystack.
    artkit.house(c, w * 0.16, h * 0.66, w * 0.1, h * 0.09, (236, 222, 190), (170, 80, 56), (90, 100, 110),
                 chimney=0.7, rng=rng)
    c.ellipse((w * 0.3, h * 0.62, w * 0.38, h * 0.7), (232, 196, 96))
    c.rect((w * 0.3, h * 0.66, w * 0.38, h * 0.7), (232, 196, 96))
    # Near wheat: rows of ears catching the light.
    artkit.ridge(c, h * 0.8, h * 0.02, (236, 196, 86), 70, 50)
    for _ in range(w * 3):
        x = rng.uniform(0, w)
        y = rng.uniform(h * 0.79, h)
        length = 3 + (y - h * 0.79) * 0.12
        colour = [(250, 214, 110), (214, 160, 62), (242, 196, 90)][rng.randrange(3)]
        c.line([(x, y), (x + rng.uniform(-1, 1.5), y - length)], colour, 0.8)
    for _ in range(6):
        bx, by = rng.uniform(w * 0.1, w * 0.5), rng.uniform(h * 0.2, h * 0.4)
        c.line([(bx - 3, by - 1.2), (bx, by), (bx + 3, by - 1.2)], (60, 60, 70), 0.9)
    return artkit.frame(c.result().convert("RGB"))


def frostholm(size, night):
    """The village in the snow by the frozen lake: pines, smoking chimneys and
    lanterns; at night under the aurora."""
    w, h = size
    rng = random.Random(f"frostholm{night}{w}")
    c = artkit.Canvas(w, h)
    if night:
        artkit.sky(c, [(0, (14, 20, 52)), (0.55, (38, 50, 100)), (1, (70, 84, 130))])
        artkit.stars(c, rng, w // 3, h * 0.55)
        veil = c.blank((110, 230, 190))
        d = ImageDraw.Draw(veil)
        for band in range(3):
            pts = []
            for x in range(0, w + 8, 6):
                y = h * (0.16 + 0.07 * band) + h * 0.06 * math.sin(x / (w * 0.13) + band * 1.7)
                pts.append((x * artkit.SCALE, y * artkit.SCALE))
            colour = [(90, 240, 170), (120, 200, 240), (170, 140, 240)][band]
            for k, (x, y) in enumerate(pts):
                d.line((x, y, x, y + h * (0.07 + 0.03 * math.sin(k / 5.0)) * artkit.SCALE),
                       fill=colour + (110,), width=artkit.SCALE * 3)
        c.layer(veil.filter(ImageFilter.GaussianBlur(5 * artkit.SCALE)))
        c.ellipse((w * 0.84, h * 0.08, w * 0.84 + h * 0.08, h * 0.16), (236, 238, 226))
        artkit.glow(c, w * 0.84 + h * 0.04, h * 0.12, h * 0.1, (200, 210, 255), 0.4)
    else:
        artkit.sky(c, [(0, (150, 182, 226)), (0.6, (214, 226, 242)), (1, (236, 240, 248))])
        for k in range(3):
            artkit.cloud(c, rng, w * (0.2 + 0.3 * k), h * (0.15 + 0.06 * (k % 2)), w * 0.26, (250, 252, 255), 200)
    far = (110, 124, 170) if night else (196, 208, 230)
    artkit.ridge(c, h * 0.5, h * 0.07, far, 0, 55)
    snow_far = (150, 162, 206) if night else (236, 242, 250)
    artkit.ridge(c, h * 0.6, h * 0.04, snow_far, 140, 70)
    pine_colour = (30, 52, 66) if night else (52, 96, 84)
    snow = (170, 184, 220) if night else (248, 250, 255)
    for k in range(12):
        x = w * (0.02 + 0.085 * k) + rng.uniform(-5, 5)
        artkit.pine(c, x, h * 0.6 + rng.uniform(-2, 3), h * rng.uniform(0.09, 0.15), pine_colour, snow)
    # The frozen lake.
    lake = [(w * 0.45, h * 0.72)]
    for k in range(21):
        a = math.pi * k / 20
        lake.append((w * 0.72 + math.cos(a) * w * 0.3, h * 0.8 + math.sin(a) * h * 0.1))
    c.rect((0, h * 0.62, w, h), (112, 126, 178) if night else (232, 238, 248))
    c.polygon(lake[1:], (72, 96, 150) if night else (176, 204, 230))
    for _ in range(8):
        x, y = rng.uniform(w * 0.5, w * 0.95), rng.uniform(h * 0.75, h * 0.86)
        c.line([(x, y), (x + rng.uniform(6, 16), y + rng.uniform(-1, 1))], (255, 255, 255, 120), 0.7)
    # The houses, snow on their roofs, smoke from the chimneys.
    walls = [(150, 76, 62), (96, 70, 60), (176, 130, 70), (120, 90, 70)]
    x = w * 0.04
    base = h * 0.7
    for k in range(5):
        hw = w * rng.uniform(0.08, 0.1)
        hh = h * rng.uniform(0.09, 0.13)
        wall = walls[k % len(walls)]
        if night:
            wall = artkit.shade(wall, 0.55)
        artkit.house(c, x, base + (k % 2) * h * 0.03, hw, hh, wall, (70, 56, 52) if not night else (40, 36, 44),
                     (60, 60, 80) if night else (80, 90, 110), roof_h=hw * 0.55, chimney=0.7, snow=snow,
                     lit=0.9 if night else 0.35, rng=rng)
        sx = x + hw * 0.76
        sy = base + (k % 2) * h * 0.03 - hh - hw * 0.55
        smoke = c.blank((230, 232, 240))
        d = ImageDraw.Draw(smoke)
        for p in range(6):
            r = (2 + p * 1.3) * artkit.SCALE
            px = (sx + p * 2.2 + math.sin(p) * 2) * artkit.SCALE
            py = (sy - p * 5) * artkit.SCALE
            d.ellipse((px - r, py - r, px + r, py + r), fill=(230, 232, 240, max(20, 120 - p * 18)))
        c.layer(smoke.filter(ImageFilter.GaussianBlur(2 * artkit.SCALE)))
        x += hw + w * rng.uniform(0.02, 0.04)
    # A lantern post on the lake path, and the sled tracks.
    px, pb = w * 0.5, h * 0.86
    c.line([(px, pb), (px, pb - h * 0.14)], (50, 40, 36), 1.4)
    c.rect((px - 3, pb - h * 0.16, px + 3, pb - h * 0.12), (255, 210, 120))
    artkit.glow(c, px, pb - h * 0.14, h * 0.08, (255, 200, 110), 0.7 if night else 0.35)
    for off in (-3, 3):
        c.line([(w * 0.1, h + 2), (w * 0.38 + off, h * 0.8), (w * 0.62 + off, h * 0.75)],
               (150, 160, 200) if night else (204, 214, 232), 0.8)
    # Falling snow.
    for _ in range(w // 2):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.choice((0.5, 0.7, 1.0))
        c.ellipse((x - r, y - r, x + r, y + r), (255, 255, 255, 200))
    return artkit.frame(c.result().convert("RGB"))


CITY_PICTURES = {
    "saltmere": [lambda size: saltmere(size, False), lambda size: saltmere(size, True)],
    "amberfield": [amberfield],
    "frostholm": [lambda size: frostholm(size, False), lambda size: frostholm(size, True)],
}


def arrow_button(size, direction):
    """Four state frames of a round arrow button."""
    image = Image.new("RGBA", (size, size * 4), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for index, face in enumerate(FACES):
        top = index * size
        draw.ellipse((2, top + 2, size - 3, top + size - 3), fill=shade(face, 1.0), outline=INK, width=2)
        m = size // 2
        if direction > 0:
            tri = [(m - 7, top + m - 11), (m + 10, top + m), (m - 7, top + m + 11)]
        else:
            tri = [(m + 7, top + m - 11), (m - 10, top + m), (m + 7, top + m + 11)]
        draw.polygon(tri, fill=PAPER)
    return image


FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CLUE_INK = (60, 48, 36, 255)
BOARD_PAPER = (244, 236, 214, 255)
BAND = (240, 230, 204, 255)
BAND_LINE = (184, 160, 120, 255)


def font(size, bold=True):
    return ImageFont.truetype(FONT_BOLD if bold else FONT, size)


def texture(assets, name, size=None):
    """One of the game's own pictures (drawn by the earlier steps), so that the
    help shows the tiles, buttons and pointer the player meets."""
    image = Image.open(assets / "textures" / f"{name}.png").convert("RGBA")
    return image.resize(size, Image.LANCZOS) if size else image


def runs(cells):
    out = []
    for value in cells:
        if value and out and out[-1][0] == value and out[-1][2]:
            out[-1][1] += 1
        elif value:
            out.append([value, 1, True])
        if not value and out:
            out[-1][2] = False
    return [(value, count) for value, count, _ in out]


def help_board(assets):
    """The board as a player meets it, with the first picture half painted:
    clue numbers above the columns and beside the rows, crossed where a line
    is done, painted tiles, cells marked empty, and the pointer dragging along
    a row."""
    text = (assets / "layouts" / "saltmere" / "lighthouse.xml").read_text(encoding="utf-8")
    lines = [[int(ch) for ch in line] for line in re.findall(r'<line line="([0-9]+)"', text)]
    rows, cols = len(lines), len(lines[0])
    cell, band, top_band = 16, 62, 92
    width, height = band + cols * cell + 10, top_band + rows * cell + 10
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=8, fill=(150, 96, 52, 255),
                           outline=(96, 60, 32, 255), width=2)
    draw.rectangle((4, 4, width - 5, height - 5), fill=BOARD_PAPER)
    left, top = 4 + band, 4 + top_band
    draw.rectangle((4, top, left - 1, top + rows * cell - 1), fill=BAND)
    draw.rectangle((left, 4, left + cols * cell - 1, top - 1), fill=BAND)
    tiles = {digit: texture(assets, f"tilesets/meadow/sq{digit}", (cell, cell)) for digit in range(1, 5)}
    untouched = texture(assets, "tilesets/meadow/empty", (cell, cell))
    marked = texture(assets, "tilesets/meadow/none", (cell, cell))
    cross = texture(assets, "tilesets/numbercrosshorz", (11, 15))
    digits = font(10)
    small_digits = font(9)
    # Painted from the bottom up to row 5; rows 0-4 untouched but for one mark.
    done_rows = set(range(5, rows))
    for r in range(rows):
        for c in range(cols):
            x, y = left + c * cell, top + r * cell
            if r in done_rows:
                image.alpha_composite(tiles[lines[r][c]] if lines[r][c] else marked, (x, y))
            elif r == 4 and c > 3 and lines[r][c]:
                image.alpha_composite(tiles[lines[r][c]], (x, y))
            else:
                image.alpha_composite(untouched, (x, y))
    for k in range(cols + 1):
        shade_line = BAND_LINE if k % 5 else (150, 120, 84, 255)
        draw.line((left + k * cell, 4, left + k * cell, top + rows * cell), fill=shade_line, width=1)
    for k in range(rows + 1):
        shade_line = BAND_LINE if k % 5 else (150, 120, 84, 255)
        draw.line((4, top + k * cell, left + cols * cell, top + k * cell), fill=shade_line, width=1)
    for r in range(rows):
        clues = runs(lines[r])
        x = left - 4
        for _, count in reversed(clues):
            label = str(count)
            w = draw.textlength(label, font=digits)
            x -= w + 4
            y = top + r * cell + 2
            draw.text((x, y), label, font=digits, fill=CLUE_INK)
            if r in done_rows:
                image.alpha_composite(cross, (int(x + w / 2 - 5), y - 1))
    for c in range(cols):
        clues = runs([lines[r][c] for r in range(rows)])
        y = top - 4
        for _, count in reversed(clues):
            label = str(count)
            w = draw.textlength(label, font=small_digits)
            y -= 9
            x = left + c * cell + (cell - w) / 2
            draw.text((x, y - 1), label, font=small_digits, fill=CLUE_INK)
    # The pointer in mid-drag along row 4, the stroke's path lit.
    glow_row = top + 4 * cell
    draw.rectangle((left + 3 * cell, glow_row, left + 7 * cell - 1, glow_row + cell - 1),
                   outline=(246, 196, 52, 255), width=2)
    pointer = texture(assets, "cursors/arrow")
    image.alpha_composite(pointer, (left + 3 * cell + 8, glow_row + 6))
    return image


def help_colours(assets):
    """Choosing a colour and marking cells: the palette's balls with the chosen
    one framed, a row of cells painted and marked, its clue crossed, and the
    mouse with its right button pressed."""
    width, height = 240, 150
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # The palette panel beside the board.
    draw.rounded_rectangle((0, 0, 70, 149), radius=10, fill=(92, 78, 64, 255), outline=(236, 180, 60, 255),
                           width=2)
    for k, digit in enumerate((1, 2, 3)):
        ball = texture(assets, f"tilesets/meadow/btn{digit}", (38, 38))
        image.alpha_composite(ball, (16, 8 + k * 46))
    draw.rounded_rectangle((12, 4, 58, 50), radius=6, outline=(246, 176, 48, 255), width=3)
    # A row of the board: its clues and six cells.
    cell = 19
    left, top = 124, 20
    draw.rectangle((80, top, left - 1, top + cell - 1), fill=BAND)
    digits = font(12)
    draw.text((92, top + 2), "1", font=digits, fill=CLUE_INK)
    draw.text((106, top + 2), "2", font=digits, fill=CLUE_INK)
    row = ["none", "sq2", "none", "sq1", "sq1", "none"]
    for k, name in enumerate(row):
        image.alpha_composite(texture(assets, f"tilesets/meadow/{name}", (cell, cell)), (left + k * cell, top))
    draw.rectangle((80, top, left + 6 * cell - 1, top + cell - 1), outline=BAND_LINE, width=1)
    cross = texture(assets, "tilesets/numbercrosshorz", (12, 17))
    for x in (90, 104):
        image.alpha_composite(cross, (x, top + 1))
    # The arrow from the chosen ball to the painted cells.
    tip = (left + 4 * cell, top + cell + 3)
    draw.line((60, 34, 92, 60, tip[0] - 4, tip[1] + 10), fill=(200, 62, 54, 255), width=2)
    draw.polygon([tip, (tip[0] - 10, tip[1] + 6), (tip[0] - 2, tip[1] + 13)], fill=(200, 62, 54, 255))
    # The mouse: the right button pressed marks the empty cell.
    mx, my = 178, 72
    draw.rounded_rectangle((mx, my, mx + 40, my + 62), radius=18, fill=(236, 232, 222, 255),
                           outline=(80, 70, 60, 255), width=2)
    draw.line((mx + 20, my + 2, mx + 20, my + 24), fill=(80, 70, 60, 255), width=2)
    draw.line((mx + 2, my + 24, mx + 38, my + 24), fill=(80, 70, 60, 255), width=2)
    draw.pieslice((mx + 1, my + 1, mx + 39, my + 46), 270, 360, fill=(246, 176, 48, 255))
    draw.line((mx + 20, my + 2, mx + 20, my + 24), fill=(80, 70, 60, 255), width=2)
    draw.line((mx + 20, my + 24, mx + 38, my + 24), fill=(80, 70, 60, 255), width=2)
    draw.line((mx + 34, my + 6, left + 5 * cell + 9, top + cell + 2), fill=(120, 100, 80, 255), width=1)
    return image


def help_hint(assets, frames=8, size=(240, 190)):
    """The Hint button at work, frame by frame: the pointer comes and presses
    it, a cell of the picture shows itself with a sparkle, the button greys
    and fills up again from the left until the next hint; below, the three
    stars a picture can earn."""
    fw, fh = size
    strip = Image.new("RGBA", (fw * frames, fh), (0, 0, 0, 0))
    button = texture(assets, "gui/button")
    bw, bh = button.width, button.height // 4
    states = [button.crop((0, k * bh, bw, (k + 1) * bh)) for k in range(4)]
    label = font(16, bold=False)
    pointer = texture(assets, "cursors/hand")
    glint = texture(assets, "effect/single_particle", (40, 40))
    cell = 28
    star_picture = star(32, (250, 200, 40, 255), INK)
    blank = texture(assets, "tilesets/meadow/empty", (cell, cell))
    tile = texture(assets, "tilesets/meadow/sq2", (cell, cell))
    for f in range(frames):
        frame = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(frame)
        # Five cells of a row; the middle one is the hint's.
        cx0 = (fw - 5 * cell) // 2
        draw.rounded_rectangle((cx0 - 6, 4, cx0 + 5 * cell + 5, 14 + cell), radius=5, fill=(150, 96, 52, 255),
                               outline=(96, 60, 32, 255), width=2)
        for k in range(5):
            frame.alpha_composite(tile if (k == 2 and f >= 3) else blank, (cx0 + k * cell, 9))
        for k in range(1, 5):
            draw.line((cx0 + k * cell, 9, cx0 + k * cell, 8 + cell), fill=BAND_LINE, width=1)
        if f in (3, 4):
            frame.alpha_composite(glint, (cx0 + 2 * cell - 6, 3))
        bx, by = (fw - bw) // 2, 62
        charge = {4: 0.25, 5: 0.5, 6: 0.75}.get(f)
        if f == 3:
            frame.alpha_composite(states[3], (bx, by))
        elif charge is not None:
            frame.alpha_composite(states[3], (bx, by))
            frame.alpha_composite(states[0].crop((0, 0, int(bw * charge), bh)), (bx, by))
        else:
            frame.alpha_composite(states[{1: 1, 2: 2}.get(f, 0)], (bx, by))
        shift = 2 if f == 2 else 0
        tw = draw.textlength("Hint", font=label)
        draw.text((bx + (bw - tw) / 2 + shift, by + 13 + shift), "Hint", font=label,
                  fill=(250, 244, 230, 255) if f not in (3, 4, 5, 6) else (200, 196, 186, 255))
        if f <= 2:
            px = bx + bw - (8 if f == 0 else 40)
            py = by + (34 if f == 0 else 18)
            frame.alpha_composite(pointer, (px, py))
        for k in range(3):
            frame.alpha_composite(star_picture, (fw // 2 - 52 + k * 36, 136))
        strip.paste(frame, (f * fw, 0))
    return strip


def main():
    assets = Path(sys.argv[1])
    screens = assets / "textures" / "screens"
    mapdir = assets / "textures" / "map"
    layouts = assets / "textures" / "layouts"
    slides = assets / "textures" / "slideshow"
    history = assets / "textures" / "history"
    helpdir = assets / "textures" / "help"
    gui = assets / "textures" / "gui"
    for folder in (screens, mapdir, layouts, slides, history, helpdir, gui):
        folder.mkdir(parents=True, exist_ok=True)

    main_menu_back().save(screens / "mainmenu.jpg", quality=88)
    map_back().save(screens / "map.jpg", quality=88)
    pause_back().save(screens / "pause.png", optimize=True)
    panel(640, 520, 12).save(gui / "panelbig.png", optimize=True)
    panel(760, 560, 12).save(gui / "panelhelp.png", optimize=True)
    panel(600, 380, 12).save(gui / "panelmid.png", optimize=True)
    arrow_button(48, 1).save(gui / "arrownext.png", optimize=True)
    arrow_button(48, -1).save(gui / "arrowprev.png", optimize=True)

    level_plate(140, 150).save(mapdir / "level.png", optimize=True)
    star(26, (250, 200, 40, 255), INK).save(mapdir / "goldstar.png", optimize=True)
    star(26, (160, 156, 150, 255), (90, 86, 80, 255)).save(mapdir / "graystar.png", optimize=True)
    hover_plate(220, 30).save(mapdir / "plashka_mini.png", optimize=True)
    for kind in ("treecolor", "rome", "labyrinth", "shema", "gorod"):
        preview(kind).save(mapdir / f"prev{kind}.png", optimize=True)

    tilesets = level_tilesets(assets)
    for layout in sorted((assets / "layouts").glob("*/*.xml")):
        if layout.parent.name == "secrets":
            continue
        picture = solved_picture(layout, tileset_palette(tilesets.get(layout.stem, "")))
        if picture:
            picture.save(layouts / f"{layout.stem}.png", optimize=True)

    for city, pictures in CITY_PICTURES.items():
        for index, picture in enumerate(pictures, start=1):
            picture((400, 280)).save(slides / f"{city}{index}.jpg", quality=86, optimize=True)
        # The history page's small picture: the city's first view, drawn small.
        pictures[0]((180, 110)).save(history / f"{city}.png", optimize=True)

    helpdir.mkdir(parents=True, exist_ok=True)
    help_board(assets).save(helpdir / "board.png", optimize=True)
    help_colours(assets).save(helpdir / "colours.png", optimize=True)
    help_hint(assets).save(helpdir / "hint.png", optimize=True)


if __name__ == "__main__":
    main()

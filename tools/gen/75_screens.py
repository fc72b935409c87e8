#!/usr/bin/env python3
"""Writes the pictures of the game's screens: the main menu and map
backgrounds, the larger dialog panels, the map's level plate (three frames
stacked: normal, hovered, pressed), stars, hover plate and game-type
previews, the solved picture of every campaign level under
"textures/layouts/" (drawn from its layout file), the city slideshow and
history pictures, the help pictures and animation strip, and small arrow
buttons. All drawn here; deterministic."""
import importlib.util
import math
import random
import re
import sys
from pathlib import Path

from PIL import Image, ImageDraw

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
    sea = [(0, 0), (1366, 0), (1366, 90)]
    for x in range(1366, -1, -40):
        sea.append((x, 90 + 40 * math.sin(x / 70.0) + 20 * math.sin(x / 23.0)))
    draw.polygon(sea, fill=(146, 176, 186))
    draw.line([(x, 92 + 40 * math.sin(x / 70.0) + 20 * math.sin(x / 23.0)) for x in range(0, 1367, 8)],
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
    """A small picture per game type for levels not yet solved."""
    image = Image.new("RGBA", (88, 66), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 87, 65), fill=(232, 224, 204, 255), outline=(110, 90, 60, 255))
    rng = random.Random(kind)
    if kind == "treecolor":
        for r in range(5):
            for c in range(7):
                colour = [PALETTE["1"], PALETTE["2"], PALETTE["3"]][rng.randrange(3)]
                draw.rectangle((6 + c * 11, 6 + r * 11, 15 + c * 11, 15 + r * 11), fill=colour)
    elif kind == "rome":
        for i, x in enumerate(range(10, 80, 16)):
            draw.rectangle((x, 14, x + 5, 52), fill=(120, 90, 60))
            draw.rectangle((x - 3, 10, x + 8, 14), fill=(120, 90, 60))
            draw.rectangle((x - 3, 52, x + 8, 56), fill=(120, 90, 60))
    elif kind == "labyrinth":
        for i in range(5):
            draw.rectangle((8 + i * 7, 8 + i * 5, 79 - i * 7, 57 - i * 5), outline=(60, 90, 60), width=2)
    elif kind == "shema":
        draw.polygon([(10, 56), (30, 20), (48, 44), (62, 26), (80, 56)], fill=(90, 130, 90))
        draw.ellipse((58, 8, 74, 24), fill=(240, 190, 70))
    elif kind == "gorod":
        for i, h in enumerate((24, 40, 30, 46, 20)):
            draw.rectangle((8 + i * 15, 58 - h, 20 + i * 15, 58), fill=(90, 90, 130))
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
    spec = importlib.util.spec_from_file_location("mosaic_gen", Path(__file__).resolve().parent / "40_mosaic.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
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


def scene(seed, size, sky, ground, accent):
    """A slideshow or history picture: sky, land and a few shapes."""
    width, height = size
    image = vertical_gradient(size, sky, shade(sky, 0.7)[:3])
    draw = ImageDraw.Draw(image)
    rng = random.Random(seed)
    hills(draw, width, int(height * 0.7), height * 0.12, ground, rng.randrange(200), 40 + rng.randrange(40))
    for _ in range(5):
        x = rng.randrange(width - 40)
        h = 20 + rng.randrange(height // 3)
        draw.rectangle((x, int(height * 0.72) - h, x + 18 + rng.randrange(20), int(height * 0.8)), fill=accent)
    draw.rectangle((0, 0, width - 1, height - 1), outline=(70, 50, 30))
    return image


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


def help_strip(frames, size):
    """A lamp that glows and dims: frames side by side."""
    image = Image.new("RGBA", (size * frames, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for f in range(frames):
        glow = int(120 + 120 * math.sin(f / frames * math.pi))
        x = f * size
        draw.ellipse((x + 8, 8, x + size - 9, size - 9), fill=(255, glow, 60, 255), outline=INK, width=2)
    return image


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

    cities = {
        "saltmere": [((120, 170, 220), (70, 110, 90), (200, 200, 210)), ((250, 180, 120), (60, 80, 70), (230, 90, 60))],
        "amberfield": [((170, 200, 240), (200, 170, 70), (150, 100, 60))],
        "frostholm": [((200, 214, 236), (240, 244, 250), (110, 80, 70)), ((60, 70, 120), (220, 230, 244), (250, 210, 120))],
    }
    for city, looks in cities.items():
        for index, (sky, ground, accent) in enumerate(looks, start=1):
            scene(f"{city}{index}", (400, 280), sky, ground, accent).save(slides / f"{city}{index}.jpg", quality=88)
        scene(f"{city}-history", (180, 110), looks[0][0], looks[0][1], looks[0][2]).save(
            history / f"{city}.png", optimize=True)

    helpdir.mkdir(parents=True, exist_ok=True)
    board = solved_picture(assets / "layouts" / "saltmere" / "lighthouse.xml")
    if board:
        board.resize((board.width * 2, board.height * 2), Image.NEAREST).save(helpdir / "board.png", optimize=True)
    help_strip(8, 64).save(helpdir / "lamp.png", optimize=True)
    scene("help-colours", (200, 120), (240, 230, 200), (180, 150, 110), (214, 64, 52)).save(
        helpdir / "colours.png", optimize=True)


if __name__ == "__main__":
    main()

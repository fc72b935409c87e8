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

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter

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


S = 2  # the hidden pictures are drawn at twice their size, then shrunk


def _material_layer(size, base):
    img = Image.new("RGBA", size, base + (255,))
    return img, ImageDraw.Draw(img)


def plain(size, base, rng):
    img, draw = _material_layer(size, base)
    for _ in range(size[0] * size[1] // 900):
        x, y = rng.randrange(size[0]), rng.randrange(size[1])
        draw.point((x, y), fill=shade(base, rng.uniform(0.9, 1.1)) + (255,))
    return img


def courses(size, piece_w, piece_h, spare=1, lift=0):
    """The top-left corners of pieces laid in courses, every other course
    shifted by half a piece, covering the whole size."""
    for row in range(size[1] // piece_h + spare):
        off = (row % 2) * piece_w // 2
        for col in range(-1, size[0] // piece_w + spare):
            yield col * piece_w + off, row * piece_h - lift


def bricks(size, base, rng):
    """Courses of bricks in a darker mortar."""
    img, draw = _material_layer(size, shade(base, 0.7))
    bw, bh = 16 * S, 8 * S
    for x, y in courses(size, bw, bh):
        draw.rectangle((x + S, y + S, x + bw - S, y + bh - S), fill=shade(base, rng.uniform(0.88, 1.08)) + (255,))
    return img


def planks(size, base, rng, width=10):
    """Upright boards with their grain and dark seams."""
    img, draw = _material_layer(size, base)
    pw = width * S
    for col in range(size[0] // pw + 1):
        x = col * pw
        tone = shade(base, rng.uniform(0.9, 1.06))
        draw.rectangle((x, 0, x + pw - 1, size[1]), fill=tone + (255,))
        for _ in range(size[1] // (12 * S)):
            gx = x + rng.randrange(2 * S, pw - 2 * S)
            gy = rng.randrange(size[1])
            draw.line((gx, gy, gx, gy + rng.randrange(6, 20) * S), fill=shade(tone, 0.85) + (255,), width=S // 2 or 1)
        draw.line((x, 0, x, size[1]), fill=shade(base, 0.6) + (255,), width=S)
    return img


def shingles(size, base, rng):
    """Rows of rounded roof shingles, each row overlapping the one above."""
    img, draw = _material_layer(size, shade(base, 0.72))
    sw, sh = 12 * S, 8 * S
    for x, y in courses(size, sw, sh, spare=2, lift=sh):
        tone = shade(base, rng.uniform(0.9, 1.06))
        draw.rounded_rectangle((x + S // 2, y, x + sw - S // 2, y + sh * 2), radius=5 * S, fill=tone + (255,),
                               outline=shade(base, 0.7) + (255,), width=S // 2 or 1)
    return img


def stones(size, base, rng):
    """Rough-cut stones of uneven widths, rows of mortar between."""
    img, draw = _material_layer(size, shade(base, 0.62))
    sh = 10 * S
    for row in range(size[1] // sh + 1):
        x = -rng.randrange(12 * S)
        while x < size[0]:
            sw = rng.randrange(12, 24) * S
            tone = shade(base, rng.uniform(0.86, 1.1))
            draw.rounded_rectangle((x + S, row * sh + S, x + sw - S, row * sh + sh - S), radius=3 * S,
                                   fill=tone + (255,))
            draw.line((x + 3 * S, row * sh + 2 * S, x + sw - 4 * S, row * sh + 2 * S),
                      fill=shade(tone, 1.12) + (255,), width=S)
            x += sw
    return img


def leaves(size, base, rng):
    """Foliage: many small leaves in lighter and darker tones of the colour."""
    img, draw = _material_layer(size, shade(base, 0.8))
    for _ in range(size[0] * size[1] // (22 * S * S)):
        x, y = rng.randrange(size[0]), rng.randrange(size[1])
        rx, ry = rng.randrange(3, 7) * S, rng.randrange(2, 4) * S
        tone = shade(base, rng.uniform(0.82, 1.22))
        draw.ellipse((x - rx, y - ry, x + rx, y + ry), fill=tone + (255,))
    return img


def grass(size, base, rng):
    """Turf: a darker ground with blades rising in light and dark greens."""
    img, draw = _material_layer(size, shade(base, 0.85))
    for _ in range(size[0] * size[1] // (14 * S * S)):
        x, y = rng.randrange(size[0]), rng.randrange(size[1])
        height = rng.randrange(4, 10) * S
        lean = rng.randrange(-3, 4) * S
        draw.line((x, y, x + lean, y - height), fill=shade(base, rng.uniform(0.8, 1.28)) + (255,), width=S)
    return img


def sailcloth(size, base, rng):
    """Canvas over a wooden lattice: the sails of the mill."""
    img, draw = _material_layer(size, base)
    for y in range(0, size[1], 3 * S):
        draw.line((0, y, size[0], y), fill=shade(base, 0.95) + (255,), width=1)
    step = 13 * S
    spar = shade(base, 0.55) + (255,)
    for x in range(step // 2, size[0], step):
        draw.line((x, 0, x, size[1]), fill=spar, width=2 * S)
    for y in range(step // 2, size[1], step):
        draw.line((0, y, size[0], y), fill=spar, width=2 * S)
    return img


def bark(size, base, rng):
    """A trunk's bark: wavy upright furrows."""
    img, draw = _material_layer(size, base)
    for _ in range(size[0] // (4 * S)):
        x = rng.randrange(size[0])
        points = [(x + math.sin(y / (9.0 * S) + x) * 2 * S, y) for y in range(0, size[1] + 4 * S, 4 * S)]
        draw.line(points, fill=shade(base, rng.choice((0.7, 1.25))) + (255,), width=S)
    return img


def window(size, base, rng):
    """Dark glass with a pale pane cross and a streak of reflected light."""
    img, draw = _material_layer(size, base)
    for y in range(size[1]):
        draw.line((0, y, size[0], y), fill=shade(base, 1.2 - 0.4 * y / size[1]) + (255,))
    for k in range(0, size[0] + size[1], 60 * S):
        draw.line((k, 0, k - size[1], size[1]), fill=shade(base, 1.5) + (255,), width=3 * S)
    return img


MATERIALS = {"plain": plain, "bricks": bricks, "planks": planks, "shingles": shingles, "stones": stones,
             "leaves": leaves, "grass": grass, "sailcloth": sailcloth, "bark": bark, "window": window}


def hidden_picture(grid, palette, light, seed, materials, details=None,
                   see_through=lambda r, c, digit: False):
    """The picture the coloured cells reveal, painted in the colours of the
    solution so that a revealed cell matches the colour painted: each colour
    has its own material (bricks, boards, shingles, leaves, grass...), the
    details function adds what makes it the picture (sails' hub, a door's
    handle, an owl in the loft), a soft light falls from the top left and a
    dark rim follows the edge of every colour. Cells without colour stay
    transparent, and so do the see-through cells, whose scenery (water, sky)
    shows once painted."""
    rows, cols = len(grid), len(grid[0])
    size = (cols * CELL * S, rows * CELL * S)
    rng = random.Random(seed)

    def shown(r, c):
        return grid[r][c] > 0 and not see_through(r, c, grid[r][c])

    img = Image.new("RGBA", size, (0, 0, 0, 0))
    coloured = Image.new("L", size, 0)
    cover = ImageDraw.Draw(coloured)
    for digit in sorted({d for row in grid for d in row if d > 0}):
        mask = Image.new("L", size, 0)
        md = ImageDraw.Draw(mask)
        for r in range(rows):
            for c in range(cols):
                if grid[r][c] == digit and shown(r, c):
                    box = (c * CELL * S, r * CELL * S, (c + 1) * CELL * S - 1, (r + 1) * CELL * S - 1)
                    md.rectangle(box, fill=255)
                    cover.rectangle(box, fill=255)
        # A material is a name, or a name and the digit whose colour it uses
        # around a detail drawn in the cell's own colour (fruit in the leaves).
        material = materials.get(digit, "plain")
        name, source = (material, digit) if isinstance(material, str) else material
        texture = MATERIALS[name](size, palette[source - 1], rng)
        img.paste(texture, (0, 0), mask)
    if details is not None:
        layer = Image.new("RGBA", size, (0, 0, 0, 0))
        details(ImageDraw.Draw(layer), palette, rng)
        alpha = ImageChops.multiply(layer.getchannel("A"), coloured)
        layer.putalpha(alpha)
        img.alpha_composite(layer)
    # Light from the top left: brighter there, darker towards the bottom right.
    ramp = Image.linear_gradient("L").resize(size)
    diagonal = ImageChops.add(ramp, ramp.rotate(90), scale=2.0)
    low, high = light
    lit = img.convert("RGB")
    bright = ImageEnhance.Brightness(lit).enhance(low)
    dark = ImageEnhance.Brightness(lit).enhance(high)
    lit = Image.composite(dark, bright, diagonal)
    img = Image.merge("RGBA", (*lit.split(), img.getchannel("A")))
    # The rim where the picture meets the open scenery; a fainter one where
    # two of its colours meet, unless one is drawn on the other's material
    # (fruit in the leaves).
    def blends(a, b):
        return any(not isinstance(materials.get(d, "plain"), str) and materials[d][1] == other
                   for d, other in ((a, b), (b, a)))

    draw = ImageDraw.Draw(img, "RGBA")
    edge = CELL * S
    for r in range(rows):
        for c in range(cols):
            if not shown(r, c):
                continue
            digit = grid[r][c]
            x0, y0 = c * edge, r * edge
            x1, y1 = x0 + edge - 1, y0 + edge - 1
            sides = (((r - 1, c), (x0, y0 + S, x1, y0 + S)), ((r + 1, c), (x0, y1 - S, x1, y1 - S)),
                     ((r, c - 1), (x0 + S, y0, x0 + S, y1)), ((r, c + 1), (x1 - S, y0, x1 - S, y1)))
            for (nr, nc), line in sides:
                inside = 0 <= nr < rows and 0 <= nc < cols
                if inside and grid[nr][nc] == digit:
                    continue
                outer = not inside or not shown(nr, nc)
                if not outer and blends(digit, grid[nr][nc]):
                    continue
                rim = shade(palette[digit - 1], 0.5) + (255 if outer else 110,)
                draw.line(line, fill=rim, width=2 * S)
    img.putalpha(ImageChops.multiply(img.getchannel("A"), coloured))
    return img.resize((size[0] // S, size[1] // S), Image.LANCZOS)


def mill_details(draw, palette, rng):
    """The sails' spars meeting at the hub on the cap, a round window and
    the door's boards, hinges and handle."""
    wood = (96, 64, 40, 255)
    hub = (5 * CELL * S, int(3.5 * CELL * S))
    draw.line((0, 4 * CELL * S, 10 * CELL * S, 4 * CELL * S), fill=wood, width=5 * S)
    draw.line((hub[0], 0, hub[0], hub[1]), fill=wood, width=5 * S)
    r = 11 * S
    draw.ellipse((hub[0] - r, hub[1] - r, hub[0] + r, hub[1] + r), fill=(120, 82, 52, 255),
                 outline=(70, 46, 30, 255), width=2 * S)
    draw.ellipse((hub[0] - 4 * S, hub[1] - 4 * S, hub[0] + 4 * S, hub[1] + 4 * S), fill=(60, 40, 26, 255))
    # A small round window in the tower.
    wx, wy, wr = 5 * CELL * S, int(5.6 * CELL * S), 9 * S
    draw.ellipse((wx - wr, wy - wr, wx + wr, wy + wr), fill=(250, 226, 150, 255), outline=(110, 50, 40, 255),
                 width=3 * S)
    draw.line((wx - wr, wy, wx + wr, wy), fill=(110, 50, 40, 255), width=S)
    draw.line((wx, wy - wr, wx, wy + wr), fill=(110, 50, 40, 255), width=S)
    # The door: boards, two iron hinges, a ring handle.
    x0, y0, x1 = 4 * CELL * S, 7 * CELL * S, 6 * CELL * S
    for k in range(1, 4):
        x = x0 + k * (x1 - x0) // 4
        draw.line((x, y0, x, 9 * CELL * S), fill=shade(palette[1], 0.65) + (255,), width=S)
    for y in (y0 + 14 * S, y0 + 56 * S):
        draw.line((x0 + 4 * S, y, x0 + 30 * S, y), fill=(50, 50, 60, 255), width=3 * S)
    draw.ellipse((x1 - 16 * S, y0 + 38 * S, x1 - 8 * S, y0 + 46 * S), outline=(240, 210, 110, 255), width=2 * S)
    # Flowers in the grass.
    for _ in range(14):
        fx, fy = rng.randrange(10 * CELL * S), 9 * CELL * S + rng.randrange(8 * S, CELL * S - 8 * S)
        colour = [(250, 246, 236, 255), (246, 210, 70, 255), (220, 120, 160, 255)][rng.randrange(3)]
        draw.ellipse((fx - 3 * S, fy - 3 * S, fx + 3 * S, fy + 3 * S), fill=colour)


def orchard_details(draw, palette, rng):
    """Moon-pale fruit hanging in the leaves, each with a stalk and a shine,
    and the branches spreading from the trunk."""
    bough = shade(palette[1], 0.55) + (150,)
    top = (5 * CELL * S, 7 * CELL * S)
    for end in ((3 * CELL, 4 * CELL), (7 * CELL, 4 * CELL), (5 * CELL, 3 * CELL)):
        draw.line((top[0], top[1], end[0] * S, end[1] * S), fill=bough, width=3 * S)
    for r, c in ((2, 3), (3, 6), (4, 1), (5, 5)):
        cx, cy = (c * CELL + CELL // 2) * S, (r * CELL + CELL // 2 + 2) * S
        rad = 17 * S
        draw.ellipse((cx - rad, cy - rad, cx + rad, cy + rad), fill=palette[2] + (255,),
                     outline=shade(palette[2], 0.6) + (255,), width=2 * S)
        draw.ellipse((cx - rad + 5 * S, cy - rad + 5 * S, cx - rad + 12 * S, cy - rad + 12 * S),
                     fill=(255, 255, 255, 255))
        draw.line((cx, cy - rad, cx + 3 * S, cy - rad - 6 * S), fill=shade(palette[0], 0.8) + (255,), width=2 * S)
        draw.ellipse((cx + 2 * S, cy - rad - 10 * S, cx + 12 * S, cy - rad - 3 * S), fill=shade(palette[1], 1.2) + (255,))


def barn_details(draw, palette, rng):
    """The barn's beams and door brace, a lantern glow round the door, and
    the barn owl looking out of the hayloft."""
    beam = shade(palette[2], 0.55) + (255,)
    draw.line((1 * CELL * S, 5 * CELL * S, 9 * CELL * S, 5 * CELL * S), fill=beam, width=4 * S)
    # The owl in the loft window (cells of colour 1, rows 3-4, columns 4-5).
    ox, oy = 5 * CELL * S, int(4.3 * CELL * S)
    body = shade(palette[2], 0.75) + (255,)
    draw.ellipse((ox - 22 * S, oy - 20 * S, ox + 22 * S, oy + 30 * S), fill=body)
    draw.polygon([(ox - 20 * S, oy - 12 * S), (ox - 16 * S, oy - 28 * S), (ox - 8 * S, oy - 16 * S)], fill=body)
    draw.polygon([(ox + 20 * S, oy - 12 * S), (ox + 16 * S, oy - 28 * S), (ox + 8 * S, oy - 16 * S)], fill=body)
    draw.ellipse((ox - 18 * S, oy - 16 * S, ox + 18 * S, oy + 8 * S), fill=(240, 236, 226, 255))
    for dx in (-8, 8):
        ex = ox + dx * S
        draw.ellipse((ex - 7 * S, oy - 9 * S, ex + 7 * S, oy + 5 * S), fill=(250, 190, 60, 255))
        draw.ellipse((ex - 3 * S, oy - 5 * S, ex + 3 * S, oy + 1 * S), fill=(20, 20, 24, 255))
    draw.polygon([(ox - 3 * S, oy + 4 * S), (ox + 3 * S, oy + 4 * S), (ox, oy + 11 * S)], fill=(200, 140, 60, 255))
    for k in range(4):
        y = oy + 14 * S + k * 4 * S
        draw.arc((ox - 10 * S, y, ox + 10 * S, y + 6 * S), 20, 160, fill=shade(palette[2], 0.5) + (255,), width=S)
    # The door's cross brace, between the glowing frame.
    x0, y0, x1, y1 = 3 * CELL * S, 6 * CELL * S, 7 * CELL * S, 9 * CELL * S
    draw.line((x0 + 40 * S, y0, x1 - 40 * S, y1), fill=beam, width=4 * S)
    draw.line((x1 - 40 * S, y0, x0 + 40 * S, y1), fill=beam, width=4 * S)
    for _ in range(30):
        fx, fy = rng.randrange(10 * CELL * S), 9 * CELL * S + rng.randrange(4 * S, CELL * S - 4 * S)
        draw.line((fx, fy, fx + rng.randrange(-2, 3) * S, fy - 9 * S), fill=shade(palette[1], 1.3) + (255,), width=S)


def well_details(draw, palette, rng):
    """The ridge of the little roof, the crank on its post and the rim of
    the well's stones."""
    ridge = shade(palette[2], 0.5) + (255,)
    draw.line((4 * CELL * S, 0, 5 * CELL * S, 0), fill=ridge, width=4 * S)
    draw.line((1 * CELL * S, int(3.9 * CELL * S), 9 * CELL * S, int(3.9 * CELL * S)), fill=ridge, width=5 * S)
    # The posts: boards with a dark edge; a crank on the right one.
    for c in (2, 7):
        x0, y0 = c * CELL * S, 4 * CELL * S
        draw.rectangle((x0, y0, x0 + CELL * S, y0 + 2 * CELL * S), fill=shade(palette[2], 0.9) + (255,))
        for k in (12, 26):
            draw.line((x0 + k * S, y0, x0 + k * S, y0 + 2 * CELL * S), fill=shade(palette[2], 0.65) + (255,),
                      width=S)
    cx, cy = int(7.5 * CELL * S), int(4.5 * CELL * S)
    draw.ellipse((cx - 7 * S, cy - 7 * S, cx + 7 * S, cy + 7 * S), fill=(90, 80, 76, 255))
    draw.line((cx, cy, cx + 12 * S, cy + 10 * S), fill=(90, 80, 76, 255), width=3 * S)
    # The well's rim: a lighter course of stones along the top.
    draw.rectangle((1 * CELL * S, 6 * CELL * S, 9 * CELL * S, 6 * CELL * S + 9 * S),
                   fill=shade(palette[1], 1.25) + (255,))
    for x in range(1 * CELL * S, 9 * CELL * S, 20 * S):
        draw.line((x, 6 * CELL * S, x, 6 * CELL * S + 9 * S), fill=shade(palette[1], 0.6) + (255,), width=S)
    # Moss between the stones near the ground.
    for _ in range(40):
        mx, my = rng.randrange(1 * CELL * S, 9 * CELL * S), rng.randrange(8 * CELL * S, 10 * CELL * S)
        draw.ellipse((mx - 3 * S, my - 2 * S, mx + 3 * S, my + 2 * S), fill=(70, 130, 90, 200))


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
    picture = hidden_picture(grid, palettes["meadow"], (1.12, 0.82), "mill",
                             {1: "grass", 2: "planks", 3: "sailcloth", 4: "bricks"}, mill_details)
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
                             {1: "bark", 2: "leaves", 3: ("leaves", 2)}, orchard_details,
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
    picture = hidden_picture(grid, palettes["night"], (1.2, 0.85), "barn",
                             {1: "window", 2: "grass", 3: "planks", 4: "planks"}, barn_details)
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
                             {2: "stones", 3: "shingles"}, well_details,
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

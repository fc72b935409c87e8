#!/usr/bin/env python3
"""Writes the pictures of the board effects: the blank tile of the cell-move
effect, the cell glint strip, the spark strip of the trail, the soft coloured
rings of the map, the hint's rings with dark edges, the white ring, the bomb
and mistake marks, the end-of-level banners rendered from DejaVu Sans Bold,
and the combo pop-up's badge sequence that ui/combo.xml names.

Sizes: cells are 40 x 40, so the blank tile and the mistake mark are one cell
and the glint strip is nine 40 x 40 frames (360 x 40); the spark strip is
nineteen 20 x 20 frames (380 x 20); rings are 64 x 64 (drawn at up to twice
that); banners are 720 x 140, centred on the screen.
"""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

CELL = 40
BLINK_FRAMES = 9
SPARK = 20
SPARK_FRAMES = 19
RING = 64
BANNER = (720, 140)
COMBO = (120, 100)
COMBO_ITEMS = 5

BANNERS = {
    "levelcompletetext": ("Level complete!", (255, 214, 80), (150, 70, 10)),
    "timeisover": ("Time is over", (140, 200, 255), (20, 50, 120)),
    "loselevel": ("Level lost", (255, 120, 100), (110, 20, 20)),
}

# The soft rings, drawn additively: the map's ring on the next level to play.
RINGS = {
    "ringyellow": (255, 220, 70),
    "ringblue": (90, 160, 255),
    "ringgreen": (100, 235, 120),
}

# The hint's rings, drawn over the tiles with alpha (see hint_ring).
HINT_RINGS = {
    "hintyellow": (255, 220, 70),
    "hintblue": (110, 180, 255),
    "hintgreen": (100, 235, 120),
}


def save(image: Image.Image, assets: Path, name: str) -> None:
    path = assets / f"{name}.png"
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path, "PNG", optimize=True)


def blank_tile() -> Image.Image:
    """The grey tile that flies into every cell before play starts."""
    image = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((1, 1, CELL - 2, CELL - 2), radius=4, fill=(214, 210, 198, 255),
                           outline=(150, 144, 130, 255), width=2)
    draw.line((6, 6, CELL - 9, 6), fill=(240, 238, 230, 255), width=2)
    return image


def cell_blink() -> Image.Image:
    """A bright band sweeping across the cell from top-left to bottom-right."""
    strip = Image.new("RGBA", (CELL * BLINK_FRAMES, CELL), (0, 0, 0, 0))
    for frame in range(BLINK_FRAMES):
        t = frame / (BLINK_FRAMES - 1)
        centre = -CELL * 0.5 + t * CELL * 3.0  # position of the band along x + y
        strength = math.sin(math.pi * t)
        for y in range(CELL):
            for x in range(CELL):
                d = abs((x + y) - centre)
                level = max(0.0, 1.0 - d / 9.0) * strength
                if level <= 0.0:
                    continue
                v = int(255 * level)
                strip.putpixel((frame * CELL + x, y), (v, v, int(v * 0.85), v))
    return strip


def spark_strip() -> Image.Image:
    """Nineteen frames of a flickering spark: a core with turning rays."""
    strip = Image.new("RGBA", (SPARK * SPARK_FRAMES, SPARK), (0, 0, 0, 0))
    c = (SPARK - 1) / 2
    for frame in range(SPARK_FRAMES):
        image = Image.new("RGBA", (SPARK, SPARK), (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        angle = frame * 2 * math.pi / SPARK_FRAMES
        reach = 5 + 4 * abs(math.sin(frame * 1.7))
        for ray in range(4):
            a = angle + ray * math.pi / 2
            draw.line((c, c, c + reach * math.cos(a), c + reach * math.sin(a)),
                      fill=(255, 255, 255, 200), width=1)
        core = 2 + (frame % 3)
        draw.ellipse((c - core, c - core, c + core, c + core), fill=(255, 255, 255, 255))
        image = image.filter(ImageFilter.GaussianBlur(0.6))
        strip.paste(image, (frame * SPARK, 0))
    return strip


def ring(colour) -> Image.Image:
    """A soft ring, brightest on its middle radius (drawn additively)."""
    image = Image.new("RGBA", (RING, RING), (0, 0, 0, 0))
    c = (RING - 1) / 2
    for y in range(RING):
        for x in range(RING):
            r = math.hypot(x - c, y - c)
            level = max(0.0, 1.0 - abs(r - 25.0) / 6.0)
            if level <= 0.0:
                continue
            image.putpixel((x, y), tuple(int(ch * level) for ch in colour) + (int(255 * level),))
    return image


RING_RADIUS = 24.0
RING_CORE = 3.5      # half the width of the bright band
RING_EDGE = 2.5      # width of the dark edge on either side of it
RING_DARK = (34, 24, 14)


def hint_ring(colour) -> Image.Image:
    """The ring the hint bursts on a cell, drawn over the tiles with alpha:
    a bright band, whiter along its middle, between two dark edges, so that
    it stands out on the palest tile by its edges and on the darkest by its
    band."""
    image = Image.new("RGBA", (RING, RING), (0, 0, 0, 0))
    c = (RING - 1) / 2
    samples = [(i + 0.5) / 4 - 0.5 for i in range(4)]
    for y in range(RING):
        for x in range(RING):
            # 4 x 4 samples a pixel, for smooth edges.
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in samples:
                for sx in samples:
                    d = abs(math.hypot(x + sx - c, y + sy - c) - RING_RADIUS)
                    if d <= RING_CORE:
                        white = 0.55 * (1.0 - d / RING_CORE)
                        rgb = [ch + (255 - ch) * white for ch in colour]
                    elif d <= RING_CORE + RING_EDGE:
                        rgb = list(RING_DARK)
                    else:
                        continue
                    for k in range(3):
                        acc[k] += rgb[k]
                    acc[3] += 1.0
            if acc[3] == 0.0:
                continue
            n = acc[3]
            image.putpixel((x, y), tuple(int(round(acc[k] / n)) for k in range(3)) +
                           (int(round(255 * n / 16)),))
    return image


def bomb() -> Image.Image:
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((6, 12, 40, 46), fill=(34, 34, 40, 255), outline=(10, 10, 14, 255), width=2)
    draw.ellipse((13, 18, 21, 25), fill=(120, 120, 135, 255))
    draw.rectangle((20, 7, 27, 14), fill=(70, 70, 78, 255))
    draw.line((24, 7, 30, 2), fill=(160, 110, 60, 255), width=2)
    draw.ellipse((28, 0, 35, 6), fill=(255, 200, 40, 255))
    return image


def mistake() -> Image.Image:
    image = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for width, colour in ((9, (90, 0, 0, 255)), (5, (235, 40, 40, 255))):
        draw.line((7, 7, CELL - 8, CELL - 8), fill=colour, width=width)
        draw.line((7, CELL - 8, CELL - 8, 7), fill=colour, width=width)
    return image


def banner(text: str, fill, edge) -> Image.Image:
    image = Image.new("RGBA", BANNER, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    size = 84
    font = ImageFont.truetype(FONT_BOLD, size)
    while draw.textlength(text, font=font) > BANNER[0] - 40 and size > 20:
        size -= 4
        font = ImageFont.truetype(FONT_BOLD, size)
    box = draw.textbbox((0, 0), text, font=font, stroke_width=5)
    x = (BANNER[0] - (box[2] - box[0])) // 2 - box[0]
    y = (BANNER[1] - (box[3] - box[1])) // 2 - box[1]
    shadow = Image.new("RGBA", BANNER, (0, 0, 0, 0))
    ImageDraw.Draw(shadow).text((x + 4, y + 5), text, font=font, fill=(0, 0, 0, 150),
                                stroke_width=5, stroke_fill=(0, 0, 0, 150))
    image = Image.alpha_composite(image, shadow.filter(ImageFilter.GaussianBlur(3)))
    ImageDraw.Draw(image).text((x, y), text, font=font, fill=fill + (255,), stroke_width=5,
                               stroke_fill=edge + (255,))
    return image


def combo_item(index: int) -> Image.Image:
    """The badge behind the combo count; its timer arc empties item by item."""
    w, h = COMBO
    image = Image.new("RGBA", COMBO, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cx, cy = w // 2, 40
    for k in range(12):
        a = k * math.pi / 6
        draw.polygon([(cx + 44 * math.cos(a), cy + 38 * math.sin(a)),
                      (cx + 30 * math.cos(a + 0.2), cy + 26 * math.sin(a + 0.2)),
                      (cx + 30 * math.cos(a - 0.2), cy + 26 * math.sin(a - 0.2))],
                     fill=(255, 196, 60, 230))
    draw.ellipse((cx - 32, cy - 30, cx + 32, cy + 30), fill=(255, 244, 200, 255),
                 outline=(200, 120, 30, 255), width=3)
    left = 1.0 - index / COMBO_ITEMS
    if left > 0:
        draw.arc((cx - 27, cy - 25, cx + 27, cy + 25), -90, -90 + 360 * left,
                 fill=(70, 130, 230, 255), width=4)
    font = ImageFont.truetype(FONT_BOLD, 17)
    text = "COMBO"
    tw = draw.textlength(text, font=font)
    draw.text(((w - tw) / 2, 78), text, font=font, fill=(255, 240, 170, 255), stroke_width=2,
              stroke_fill=(150, 70, 10, 255))
    return image


def main(assets: Path) -> None:
    save(blank_tile(), assets, "textures/items/tilesets/empty")
    save(cell_blink(), assets, "textures/items/cellblink")
    save(spark_strip(), assets, "textures/effect/particle_lightning")
    for name, colour in RINGS.items():
        save(ring(colour), assets, f"textures/rings/{name}")
    for name, colour in HINT_RINGS.items():
        save(hint_ring(colour), assets, f"textures/rings/{name}")
    save(ring((255, 255, 255)), assets, "textures/effect/rings/ringwhite")
    save(bomb(), assets, "textures/bomb")
    save(mistake(), assets, "textures/items/mistake")
    for name, (text, fill, edge) in BANNERS.items():
        save(banner(text, fill, edge), assets, f"textures/loc/{name}")
    for i in range(COMBO_ITEMS):
        save(combo_item(i), assets, f"textures/ui/combo{i + 1}")


if __name__ == "__main__":
    main(Path(sys.argv[1]))

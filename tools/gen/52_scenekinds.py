#!/usr/bin/env python3
"""Draws the pictures of the scene-object kinds demo (assets/scene/demo_kinds.xml):
the glint and spark images of the hint effects, a sky with two cloud layers,
two morph images, three switcher frames, a rolling-ball strip, a maze floor and
its start/end marker."""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw

CELL = 32


def glint(path):
    """A four-pointed white glint with a bright core, 32 x 32."""
    img = Image.new("RGBA", (CELL, CELL), (255, 255, 255, 0))
    px = img.load()
    c = (CELL - 1) / 2.0
    for y in range(CELL):
        for x in range(CELL):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy) / c
            if r >= 1.0:
                continue
            ray = max(0.0, 1.0 - min(abs(dx), abs(dy)) / 1.6) * (1.0 - r)
            core = max(0.0, 1.0 - r * 4.0)
            a = min(1.0, ray + core)
            px[x, y] = (255, 250, 220, int(round(a * 255)))
    img.save(path)


def spark_sheet(path):
    """64 x 96 sheet; the spark the hint sparkle shows is the cell at (32, 64)."""
    img = Image.new("RGBA", (64, 96), (255, 255, 255, 0))
    px = img.load()
    c = (CELL - 1) / 2.0
    for cell, (ox, oy, tint) in enumerate(((0, 0, (255, 200, 120)), (32, 0, (160, 220, 255)),
                                           (0, 32, (255, 160, 220)), (32, 32, (200, 255, 160)),
                                           (0, 64, (255, 255, 255)), (32, 64, (255, 236, 150)))):
        sharp = 1.2 + cell * 0.3
        for y in range(CELL):
            for x in range(CELL):
                r = math.hypot(x - c, y - c) / c
                a = max(0.0, 1.0 - r) ** sharp
                px[ox + x, oy + y] = tint + (int(round(a * 255)),)
    img.save(path)


def sky(path):
    """A 320 x 180 vertical gradient, evening blue to pale orange."""
    img = Image.new("RGBA", (320, 180))
    px = img.load()
    for y in range(180):
        t = y / 179.0
        colour = (int(40 + 200 * t), int(70 + 120 * t), int(140 - 40 * t), 255)
        for x in range(320):
            px[x, y] = colour
    img.save(path)


def cloud_layer(path, width, height, puffs, shade):
    """Soft white blobs on a transparent strip that tiles horizontally; as wide as
    the demo rect, so the tiles cover it whole."""
    img = Image.new("RGBA", (width, height), (255, 255, 255, 0))
    px = img.load()
    for y in range(height):
        for x in range(width):
            a = 0.0
            for cx, cy, r in puffs:
                # Wrap around the strip's width so the tiles join.
                dx = min(abs(x - cx), width - abs(x - cx))
                d = math.hypot(dx, y - cy) / r
                a = max(a, max(0.0, 1.0 - d) ** 0.7)
            px[x, y] = (shade, shade, 255, int(round(a * 200)))
    img.save(path)


def morph(path, hue_shift):
    """A 64 x 64 round lantern; the two images differ in colour and glow."""
    img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    r = 200 if hue_shift == 0 else 90
    b = 80 if hue_shift == 0 else 230
    draw.ellipse((6, 6, 57, 57), fill=(r, 150, b, 255), outline=(255, 255, 255, 255), width=3)
    draw.ellipse((22, 22, 41, 41), fill=(255, 255, 200, 255))
    img.save(path)


def switch_frames(out):
    """Three 32 x 32 lever positions: left, middle, right."""
    for i, angle in enumerate((-40, 0, 40)):
        img = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
        draw = ImageDraw.Draw(img)
        draw.rectangle((4, 24, 27, 29), fill=(90, 90, 100, 255))
        a = math.radians(angle)
        tip = (16 + 14 * math.sin(a), 26 - 14 * math.cos(a))
        draw.line([(16, 26), tip], fill=(200, 200, 210, 255), width=4)
        draw.ellipse((tip[0] - 4, tip[1] - 4, tip[0] + 4, tip[1] + 4), fill=(220, 60, 60, 255))
        img.save(out / f"switch{i}.png")


def ball_strip(path):
    """Four 32 x 32 frames of a rolling ball: a stripe turning a quarter each frame."""
    img = Image.new("RGBA", (CELL * 4, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    for i in range(4):
        left = i * CELL
        draw.ellipse((left + 3, 3, left + 28, 28), fill=(70, 130, 220, 255), outline=(20, 40, 90, 255), width=2)
        a = math.radians(i * 45)
        dx, dy = 11 * math.cos(a), 11 * math.sin(a)
        draw.line([(left + 16 - dx, 16 - dy), (left + 16 + dx, 16 + dy)], fill=(240, 240, 255, 255), width=3)
    img.save(path)


def maze_floor(path):
    """The floor of the demo maze: 5 x 3 cells of 32 units, walls darker."""
    walls = ["0 0 1 0 0", "1 0 1 0 1", "0 0 0 0 0"]
    img = Image.new("RGBA", (5 * CELL, 3 * CELL), (0, 0, 0, 255))
    draw = ImageDraw.Draw(img)
    for i, row in enumerate(walls):
        for j, item in enumerate(row.split()):
            fill = (60, 50, 40, 255) if item == "1" else (200, 190, 160, 255)
            draw.rectangle((j * CELL, i * CELL, j * CELL + CELL - 1, i * CELL + CELL - 1), fill=fill,
                           outline=(120, 110, 90, 255))
    img.save(path)


def marker(path):
    """A 32 x 32 ring that marks the start and end cells."""
    img = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.ellipse((4, 4, 27, 27), outline=(250, 210, 60, 255), width=4)
    img.save(path)


def main():
    assets = Path(sys.argv[1])
    effect = assets / "textures" / "effect"
    effect.mkdir(parents=True, exist_ok=True)
    glint(effect / "single_particle.png")
    spark_sheet(effect / "particles.png")
    out = assets / "textures" / "scene" / "kinds"
    out.mkdir(parents=True, exist_ok=True)
    sky(out / "sky.png")
    cloud_layer(out / "clouds1.png", 320, 60, [(40, 30, 26), (140, 24, 20), (250, 34, 28)], 255)
    cloud_layer(out / "clouds2.png", 320, 40, [(30, 20, 16), (170, 22, 18), (260, 18, 14)], 225)
    morph(out / "lantern_a.png", 0)
    morph(out / "lantern_b.png", 1)
    switch_frames(out)
    ball_strip(out / "ball.png")
    maze_floor(out / "maze.png")
    marker(out / "marker.png")


if __name__ == "__main__":
    main()

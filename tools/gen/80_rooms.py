#!/usr/bin/env python3
"""Writes the pictures of the main menu's backdrop room "mainmenu.xml": a dusk
sky with hills ("textures/menu/sky"), a soft cloud with alpha
("textures/menu/cloud"), a four-frame lamp strip 256 x 128
("textures/menu/lamp_strip") and the rooms' back-hint arrow
("textures/gui/backarrow")."""
import math
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

WIDTH, HEIGHT = 1366, 768


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def sky():
    top = (28, 34, 74)
    middle = (120, 92, 140)
    low = (236, 160, 112)
    image = Image.new("RGB", (WIDTH, HEIGHT))
    draw = ImageDraw.Draw(image)
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        colour = lerp(top, middle, t / 0.6) if t < 0.6 else lerp(middle, low, (t - 0.6) / 0.4)
        draw.line((0, y, WIDTH, y), fill=colour)
    rng = random.Random(80)
    for _ in range(140):
        x = rng.randrange(WIDTH)
        y = rng.randrange(int(HEIGHT * 0.45))
        shade = rng.randrange(170, 256)
        draw.point((x, y), fill=(shade, shade, min(255, shade + 10)))
    # Two rows of hills, the nearer one darker.
    for base, amplitude, period, colour in ((560, 40, 420, (64, 58, 96)),
                                            (640, 30, 300, (36, 34, 58))):
        points = [(0, HEIGHT)]
        for x in range(0, WIDTH + 7, 6):
            phase = x / period * 2 * math.pi + base
            y = base - amplitude * (math.sin(phase) + 0.5 * math.sin(phase * 0.37 + 1.3))
            points.append((min(x, WIDTH), y))
        points.append((WIDTH, HEIGHT))
        draw.polygon(points, fill=colour)
    return image


def cloud():
    image = Image.new("RGBA", (220, 90), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for box in ((20, 35, 110, 80), (60, 15, 150, 75), (110, 30, 200, 82), (40, 45, 180, 85)):
        draw.ellipse(box, fill=(250, 238, 236, 210))
    return image.filter(ImageFilter.GaussianBlur(3))


def lamp_strip():
    image = Image.new("RGBA", (256, 128), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for frame in range(4):
        left = frame * 64
        glow = 90 + 50 * abs(math.sin(frame * math.pi / 4))
        for radius in range(28, 8, -4):
            alpha = int(glow * (1 - radius / 30))
            draw.ellipse((left + 32 - radius, 60 - radius, left + 32 + radius, 60 + radius),
                         fill=(255, 214, 120, alpha))
        draw.rectangle((left + 30, 0, left + 33, 40), fill=(40, 36, 44, 255))
        draw.polygon([(left + 20, 40), (left + 44, 40), (left + 38, 52), (left + 26, 52)],
                     fill=(70, 60, 66, 255))
        bulb = 200 + frame * 15
        draw.ellipse((left + 26, 50, left + 38, 64), fill=(255, bulb, 150, 255))
    return image


def back_arrow():
    image = Image.new("RGBA", (96, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shape = [(4, 32), (40, 4), (40, 20), (92, 20), (92, 44), (40, 44), (40, 60)]
    draw.polygon(shape, fill=(250, 226, 120, 255), outline=(60, 40, 20, 255))
    return image


def main():
    root = Path(sys.argv[1])
    menu = root / "textures" / "menu"
    menu.mkdir(parents=True, exist_ok=True)
    sky().save(menu / "sky.png", optimize=True)
    cloud().save(menu / "cloud.png", optimize=True)
    lamp_strip().save(menu / "lamp_strip.png", optimize=True)
    gui = root / "textures" / "gui"
    gui.mkdir(parents=True, exist_ok=True)
    back_arrow().save(gui / "backarrow.png", optimize=True)


if __name__ == "__main__":
    main()

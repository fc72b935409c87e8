#!/usr/bin/env python3
"""Writes the pictures of the main menu's backdrop room "mainmenu.xml": a dusk
sky with hills ("textures/menu/sky"), a soft cloud with alpha
("textures/menu/cloud"), a four-frame lamp strip 256 x 128
("textures/menu/lamp_strip"), the small decorations the room animates (a
cottage window's glow, a twinkling star, an aurora veil, a firefly, a shooting
star and a clock hand; the cottage and the clock tower themselves are drawn
into the sky) and the rooms' back-hint arrow ("textures/gui/backarrow")."""
import math
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

WIDTH, HEIGHT = 1366, 768

# Where mainmenu.xml places the animated pieces on the silhouettes drawn here:
# the clock hand turns about the tower's dial centre, the glow sits on the
# cottage window.
DIAL_CENTRE = (60, 404)
DIAL_RADIUS = 15
WINDOW_BOX = (1304, 484, 1316, 494)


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
    # The clock tower and the cottage stand on the far row's two crests: drawn
    # first, the hills hide their feet.
    clock_tower(draw)
    cottage(draw)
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


def clock_tower(draw):
    cx, cy = DIAL_CENTRE
    wall = (46, 42, 74)
    draw.rectangle((cx - 21, cy - 30, cx + 21, 530), fill=wall)
    draw.polygon([(cx - 26, cy - 30), (cx, cy - 62), (cx + 26, cy - 30)], fill=(40, 36, 64))
    draw.line((cx, cy - 62, cx, cy - 74), fill=(40, 36, 64), width=2)
    # A lit dial with twelve marks; the hand is a room object of its own.
    r = DIAL_RADIUS
    draw.ellipse((cx - r - 3, cy - r - 3, cx + r + 3, cy + r + 3), fill=(36, 32, 56))
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(244, 226, 178))
    for mark in range(12):
        angle = mark * math.pi / 6
        inner = r - (4 if mark % 3 == 0 else 2)
        draw.line((cx + math.sin(angle) * inner, cy - math.cos(angle) * inner,
                   cx + math.sin(angle) * (r - 1), cy - math.cos(angle) * (r - 1)),
                  fill=(96, 70, 52), width=1)
    # A short hour hand painted in: only the seconds move.
    draw.line((cx, cy, cx + 6, cy - 4), fill=(70, 52, 44), width=2)
    for y in range(cy + 34, 520, 26):
        draw.rectangle((cx - 4, y, cx + 4, y + 10), fill=(34, 30, 54))


def cottage(draw):
    left, top, right, bottom = WINDOW_BOX
    wall = (46, 42, 74)
    draw.rectangle((left - 16, top - 8, right + 26, 520), fill=wall)
    draw.polygon([(left - 22, top - 8), (left + 11, top - 30), (right + 32, top - 8)],
                 fill=(40, 36, 64))
    draw.rectangle((right + 12, top - 30, right + 19, top - 14), fill=(40, 36, 64))
    # The unlit window: the glow object lights it.
    draw.rectangle((left, top, right, bottom), fill=(70, 50, 48))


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


def soft_dot(size, colour, peak, falloff=2.0):
    """A round glow fading from the middle, alpha peak at its centre."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pixels = image.load()
    middle = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - middle, y - middle) / (size / 2)
            if d < 1:
                pixels[x, y] = colour + (int(peak * (1 - d) ** falloff),)
    return image


def window_glow():
    # 28 x 24: the lit pane at (8, 7) with a warm halo; mainmenu.xml puts the
    # pane on the cottage window.
    image = soft_dot(28, (255, 190, 100), 160, 1.4).resize((28, 24), Image.BILINEAR)
    draw = ImageDraw.Draw(image)
    left, top, right, bottom = WINDOW_BOX
    pane = (8, 7, 8 + right - left, 7 + bottom - top)
    draw.rectangle(pane, fill=(255, 206, 120, 255))
    # The window's cross.
    middle_x = (pane[0] + pane[2]) // 2
    middle_y = (pane[1] + pane[3]) // 2
    draw.line((middle_x, pane[1], middle_x, pane[3]), fill=(90, 60, 50, 255))
    draw.line((pane[0], middle_y, pane[2], middle_y), fill=(90, 60, 50, 255))
    return image


def twinkle_star():
    # Four long rays and four short ones about a bright core; turned slowly
    # it glints.
    size = 40
    image = soft_dot(size, (255, 250, 230), 90, 2.5)
    draw = ImageDraw.Draw(image)
    middle = size / 2
    for ray in range(8):
        angle = ray * math.pi / 4
        length = 19 if ray % 2 == 0 else 8
        tip = (middle + math.cos(angle) * length, middle + math.sin(angle) * length)
        side = angle + math.pi / 2
        width = 1.6 if ray % 2 == 0 else 1.0
        draw.polygon([tip, (middle + math.cos(side) * width, middle + math.sin(side) * width),
                      (middle - math.cos(side) * width, middle - math.sin(side) * width)],
                     fill=(255, 248, 226, 230))
    draw.ellipse((middle - 2.5, middle - 2.5, middle + 2.5, middle + 2.5),
                 fill=(255, 255, 255, 255))
    return image


def aurora():
    # A soft veil of green and violet waves, faint at its edges.
    w, h = 420, 120
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    pixels = image.load()
    for x in range(w):
        edge = min(1.0, x / 80, (w - 1 - x) / 80)
        centre = 60 + 18 * math.sin(x / 55.0) + 8 * math.sin(x / 17.0 + 1.0)
        thickness = 22 + 10 * math.sin(x / 40.0 + 2.0)
        for y in range(h):
            d = (y - centre) / thickness
            if abs(d) >= 1.6:
                continue
            strength = math.exp(-d * d * 1.6) * edge
            # Green below, violet at the top of the band.
            t = max(0.0, min(1.0, 0.5 - d * 0.5))
            colour = lerp((120, 236, 170), (176, 128, 236), t)
            alpha = int(120 * strength * (0.75 + 0.25 * math.sin(x / 9.0)))
            if alpha > 0:
                pixels[x, y] = colour + (alpha,)
    return image.filter(ImageFilter.GaussianBlur(2))


def firefly():
    image = soft_dot(22, (220, 255, 140), 200, 1.6)
    draw = ImageDraw.Draw(image)
    draw.ellipse((9, 9, 12, 12), fill=(250, 255, 210, 255))
    return image


def shooting_star():
    # 110 x 44: the head at the lower left, the tail thinning up to the right.
    w, h = 110, 44
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    head = (10, 36)
    tail = (104, 6)
    steps = 40
    for i in range(steps):
        t = i / steps
        x = head[0] + (tail[0] - head[0]) * t
        y = head[1] + (tail[1] - head[1]) * t
        radius = 2.2 * (1 - t) + 0.4
        alpha = int(235 * (1 - t) ** 1.5)
        draw.ellipse((x - radius, y - radius, x + radius, y + radius),
                     fill=(255, 244, 220, alpha))
    image = image.filter(ImageFilter.GaussianBlur(0.8))
    draw = ImageDraw.Draw(image)
    draw.ellipse((head[0] - 2, head[1] - 2, head[0] + 2, head[1] + 2), fill=(255, 255, 250, 255))
    return image


def clock_hand():
    # 4 x 18, pointing up; it turns about (2, 15), a little above its foot.
    image = Image.new("RGBA", (4, 18), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((1, 1, 2, 17), fill=(120, 36, 30, 255))
    draw.point((1, 0), fill=(120, 36, 30, 200))
    draw.point((2, 0), fill=(120, 36, 30, 200))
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
    window_glow().save(menu / "window_glow.png", optimize=True)
    twinkle_star().save(menu / "twinkle_star.png", optimize=True)
    aurora().save(menu / "aurora.png", optimize=True)
    firefly().save(menu / "firefly.png", optimize=True)
    shooting_star().save(menu / "shooting_star.png", optimize=True)
    clock_hand().save(menu / "clock_hand.png", optimize=True)
    gui = root / "textures" / "gui"
    gui.mkdir(parents=True, exist_ok=True)
    back_arrow().save(gui / "backarrow.png", optimize=True)


if __name__ == "__main__":
    main()

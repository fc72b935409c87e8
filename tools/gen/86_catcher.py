#!/usr/bin/env python3
"""Draws the ghost catcher's pictures.

textures/effect/sparklegreen.png  14 frames of 10x10 side by side, a green
                                  four-pointed glint that turns and pulses
                                  (drawn additively by the catch effect).
textures/tools/catcher/lens.png   the lens, 120x120: clear inside its ring, so
                                  ghosts show through it.
textures/tools/catcher/target.png the aim mark, finger.png the hand, glow.png
                                  the flash and eye.png one lit eye.
"""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw

FRAMES = 14
SIZE = 10


def frame_pixel(frame, x, y):
    cx = cy = (SIZE - 1) / 2.0
    dx, dy = x - cx, y - cy
    turn = math.pi / 2 * frame / FRAMES
    u = dx * math.cos(turn) + dy * math.sin(turn)
    v = -dx * math.sin(turn) + dy * math.cos(turn)
    pulse = 0.65 + 0.35 * math.cos(2 * math.pi * frame / FRAMES)
    core = max(0.0, 1.0 - math.hypot(u, v) / 2.5)
    rays = max(0.0, 1.0 - abs(u) * 1.6) * max(0.0, 1.0 - abs(v) / 4.6)
    rays = max(rays, max(0.0, 1.0 - abs(v) * 1.6) * max(0.0, 1.0 - abs(u) / 4.6))
    level = min(1.0, (core + rays) * pulse)
    alpha = int(round(255 * level))
    return (int(90 + 120 * level), 255, int(80 + 100 * level), alpha)


def disc_image(size, inner, outer, colour, fill=None):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.ellipse((outer, outer, size - 1 - outer, size - 1 - outer), fill=colour)
    if fill is not None:
        draw.ellipse((inner, inner, size - 1 - inner, size - 1 - inner), fill=fill)
    return img


def catcher(folder):
    folder.mkdir(parents=True, exist_ok=True)
    # Opaque rim, clear glass: the lens alpha is what hides a ghost.
    disc_image(120, 10, 0, (70, 80, 90, 255), (0, 0, 0, 0)).save(folder / "lens.png")
    target = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(target)
    draw.ellipse((2, 2, 21, 21), outline=(120, 255, 140, 255), width=2)
    draw.line((12, 0, 12, 23), fill=(120, 255, 140, 255))
    draw.line((0, 12, 23, 12), fill=(120, 255, 140, 255))
    target.save(folder / "target.png")
    finger = Image.new("RGBA", (16, 24), (0, 0, 0, 0))
    ImageDraw.Draw(finger).rounded_rectangle((4, 0, 11, 23), radius=3, fill=(230, 190, 160, 255))
    finger.save(folder / "finger.png")
    disc_image(48, 0, 0, (200, 255, 210, 160)).save(folder / "glow.png")
    disc_image(8, 0, 0, (255, 80, 60, 255)).save(folder / "eye.png")


def main(assets):
    catcher(assets / "textures" / "tools" / "catcher")
    img = Image.new("RGBA", (SIZE * FRAMES, SIZE), (0, 0, 0, 0))
    px = img.load()
    for frame in range(FRAMES):
        for y in range(SIZE):
            for x in range(SIZE):
                px[frame * SIZE + x, y] = frame_pixel(frame, x, y)
    out = assets / "textures" / "effect" / "sparklegreen.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    img.save(out)


if __name__ == "__main__":
    main(Path(sys.argv[1]))

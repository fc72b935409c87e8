#!/usr/bin/env python3
"""Draws the ghost catcher's sparkle sheet: textures/effect/sparklegreen.png,
14 frames of 10x10 side by side, a green four-pointed glint that turns and
pulses (drawn additively by the catch effect)."""
import math
import sys
from pathlib import Path

from PIL import Image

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


def main(assets):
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

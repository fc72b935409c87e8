#!/usr/bin/env python3
"""Writes the motion-path library trajectories.dat and the small images of the
sprite, frame-strip, image-sequence and preload demos (all drawn here)."""
import math
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw

NAME_BYTES = 20


def solve_natural_spline(values):
    """Natural cubic spline through the values, one (a, b, c, d) per segment."""
    n = len(values) - 1
    gamma = [0.0] * (n + 1)
    delta = [0.0] * (n + 1)
    d = [0.0] * (n + 1)
    gamma[0] = 0.5
    for i in range(1, n):
        gamma[i] = 1.0 / (4.0 - gamma[i - 1])
    gamma[n] = 1.0 / (2.0 - gamma[n - 1])
    delta[0] = 3 * (values[1] - values[0]) * gamma[0]
    for i in range(1, n):
        delta[i] = (3 * (values[i + 1] - values[i - 1]) - delta[i - 1]) * gamma[i]
    delta[n] = (3 * (values[n] - values[n - 1]) - delta[n - 1]) * gamma[n]
    d[n] = delta[n]
    for i in range(n - 1, -1, -1):
        d[i] = delta[i] - gamma[i] * d[i + 1]
    segments = []
    for i in range(n):
        a = values[i]
        c = 3 * (values[i + 1] - values[i]) - 2 * d[i] - d[i + 1]
        dd = 2 * (values[i] - values[i + 1]) + d[i] + d[i + 1]
        segments.append((a, d[i], c, dd))
    return segments


def cubic(seg, u):
    a, b, c, d = seg
    return ((d * u + c) * u + b) * u + a


def segment_lengths(points):
    """The spline length of every segment, measured in 500 straight steps."""
    if len(points) < 2:
        return [0.0] * len(points)
    sx = solve_natural_spline([p[0] for p in points])
    sy = solve_natural_spline([p[1] for p in points])
    lengths = []
    for i in range(len(points) - 1):
        total = 0.0
        u = 0.0
        for _ in range(500):
            nxt = u + 0.002
            dx = cubic(sx[i], nxt) - cubic(sx[i], u)
            dy = cubic(sy[i], nxt) - cubic(sy[i], u)
            total += math.hypot(dx, dy)
            u = nxt
        lengths.append(total)
    lengths.append(0.0)
    return lengths


def trajectory_bytes(name, points):
    """points: (x, y[, scale, angle, angle rate, scale multiplier])."""
    encoded = name.encode("ascii")
    assert len(encoded) <= NAME_BYTES
    lengths = segment_lengths(points)
    out = struct.pack("<i", len(points)) + encoded.ljust(NAME_BYTES, b"\0")
    for p, length in zip(points, lengths):
        x, y = p[0], p[1]
        scale, angle, rate, mul = (list(p[2:]) + [1.0, 0.0, 1.0, 1.0][len(p) - 2:])[:4]
        out += struct.pack("<iifffff", x, y, scale, angle, rate, mul, length)
    return out


def write_trajectories(assets):
    paths = [
        ("line", [(0, 0), (400, 0)]),
        ("arc", [(0, 0), (200, -120), (400, 0)]),
        ("wave", [(0, 0), (150, -80), (300, 0), (450, 80), (600, 0)]),
        # Grows while it rises and shrinks on the way down.
        ("rise", [(0, 300, 0.5), (80, 150, 1.0), (160, 0, 1.5), (240, 150, 1.0), (320, 300, 0.5)]),
        # A closed loop: it ends where it starts.
        ("loop", [(0, 0), (100, -100), (200, 0), (100, 100), (0, 0)]),
    ]
    data = struct.pack("<i", len(paths))
    for name, points in paths:
        data += trajectory_bytes(name, points)
    (assets / "trajectories.dat").write_bytes(data)


def spark(size):
    """A soft round glow, white with alpha falling off from the centre."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    centre = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - centre, y - centre) / (size / 2.0)
            alpha = max(0.0, 1.0 - r) ** 1.5
            image.putpixel((x, y), (255, 255, 255, int(round(alpha * 255))))
    return image


def strip():
    """Four 32 x 16 frames on a 64-wide sheet (two rows): a dot walking round."""
    image = Image.new("RGBA", (64, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    colours = [(230, 80, 60, 255), (240, 190, 50, 255), (80, 180, 90, 255), (70, 120, 220, 255)]
    for frame in range(4):
        fx, fy = (frame % 2) * 32, (frame // 2) * 16
        draw.rounded_rectangle((fx + 1, fy + 1, fx + 30, fy + 14), radius=4, outline=(255, 255, 255, 200))
        cx = fx + 6 + frame * 6
        draw.ellipse((cx - 4, fy + 4, cx + 4, fy + 12), fill=colours[frame])
    return image


def glow_pair():
    """A colour picture (JPEG) and its mask (PNG, alpha equal to red)."""
    colour = Image.new("RGB", (32, 32), (40, 90, 200))
    draw = ImageDraw.Draw(colour)
    for i in range(0, 32, 4):
        draw.line((i, 0, i, 31), fill=(90, 160, 240))
    mask = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    for y in range(32):
        for x in range(32):
            r = math.hypot(x - 15.5, y - 15.5)
            level = 255 if r < 10 else max(0, int(255 - (r - 10) * 50))
            mask.putpixel((x, y), (level, level, level, level))
    return colour, mask


def combo_item(index):
    """A badge with one to three bars, one image per step of the combo sequence."""
    image = Image.new("RGBA", (48, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 47, 23), radius=6, fill=(250, 200, 60, 230))
    for bar in range(index + 1):
        x = 8 + bar * 12
        draw.rectangle((x, 6, x + 7, 17), fill=(120, 50, 20, 255))
    return image


def main(assets: Path) -> None:
    write_trajectories(assets)
    fx = assets / "textures" / "fx"
    fx.mkdir(parents=True, exist_ok=True)
    spark(16).save(fx / "spark.png", optimize=False)
    strip().save(fx / "strip.png", optimize=False)
    colour, mask = glow_pair()
    colour.save(fx / "glow.jpg", quality=90)
    mask.save(fx / "glow.png", optimize=False)
    combo = assets / "textures" / "fx" / "combo"
    combo.mkdir(parents=True, exist_ok=True)
    for i in range(3):
        combo_item(i).save(combo / f"combo{i + 1}.png", optimize=False)


if __name__ == "__main__":
    main(Path(sys.argv[1]))

#!/usr/bin/env python3
"""Makes the demo movies: frames drawn with PIL, converted to studio-range
4:2:0 and encoded by the project's small Theora encoder (ogvenc.c, built here
against Debian's libtheora-dev).

movies/demo.ogv       64x48, 12 frames at 12 fps: a ring of colour that turns,
                      the background hue changing per frame.
movies/demo_alpha.ogv 128x48 in the alpha layout: colour in the left half, the
                      opacity as grey in the right half (a pulsing wisp).
textures/tools/catcher/catch.ogv
                      96x48 in the alpha layout: the ghost catcher's flash, a
                      green ring that widens and fades over 8 frames.
"""
import math
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageDraw

HERE = Path(__file__).resolve().parent


def build_encoder(folder):
    exe = Path(folder) / "ogvenc"
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "theoraenc", "ogg"],
                           check=True, capture_output=True, text=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", str(exe), str(HERE / "ogvenc.c")] + flags, check=True)
    return exe


def to_420(img):
    """Studio-range BT.601 planes of an RGB image (chroma from 2x2 averages)."""
    w, h = img.size
    px = img.load()
    ys = bytearray(w * h)
    cbs = [0.0] * ((w // 2) * (h // 2))
    crs = [0.0] * len(cbs)
    for y in range(h):
        for x in range(w):
            r, g, b = px[x, y][:3]
            ys[y * w + x] = max(16, min(235, round(16 + 0.257 * r + 0.504 * g + 0.098 * b)))
            i = (y // 2) * (w // 2) + x // 2
            cbs[i] += 128 - 0.148 * r - 0.291 * g + 0.439 * b
            crs[i] += 128 + 0.439 * r - 0.368 * g - 0.071 * b
    cb = bytes(max(16, min(240, round(v / 4))) for v in cbs)
    cr = bytes(max(16, min(240, round(v / 4))) for v in crs)
    return bytes(ys) + cb + cr


def encode(exe, frames, fps, path):
    w, h = frames[0].size
    data = f"{w} {h} {fps} 1 {len(frames)}\n".encode() + b"".join(to_420(f) for f in frames)
    out = subprocess.run([str(exe)], input=data, check=True, capture_output=True).stdout
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(out)


def demo_frames():
    frames = []
    for i in range(12):
        hue = i / 12.0
        back = tuple(int(110 + 80 * math.sin(2 * math.pi * (hue + k / 3.0))) for k in range(3))
        img = Image.new("RGB", (64, 48), back)
        draw = ImageDraw.Draw(img)
        angle = 2 * math.pi * i / 12.0
        cx, cy = 32 + 14 * math.cos(angle), 24 + 12 * math.sin(angle)
        draw.ellipse((cx - 7, cy - 7, cx + 7, cy + 7), fill=(250, 240, 210))
        frames.append(img)
    return frames


def alpha_frames():
    frames = []
    for i in range(12):
        img = Image.new("RGB", (128, 48), (0, 0, 0))
        colour = Image.new("RGB", (64, 48), (120, 200, 230))
        mask = Image.new("L", (64, 48), 0)
        radius = 12 + 6 * math.sin(2 * math.pi * i / 12.0)
        ImageDraw.Draw(mask).ellipse((32 - radius, 24 - radius, 32 + radius, 24 + radius),
                                     fill=255)
        ImageDraw.Draw(colour).ellipse((26, 18, 38, 30), fill=(235, 250, 255))
        img.paste(colour, (0, 0))
        img.paste(Image.merge("RGB", (mask, mask, mask)), (64, 0))
        frames.append(img)
    return frames


def catch_frames():
    frames = []
    for i in range(8):
        img = Image.new("RGB", (96, 48), (0, 0, 0))
        colour = Image.new("RGB", (48, 48), (150, 255, 170))
        mask = Image.new("L", (48, 48), 0)
        radius = 6 + 2.5 * i
        level = int(255 * (1.0 - i / 8.0))
        ImageDraw.Draw(mask).ellipse((24 - radius, 24 - radius, 24 + radius, 24 + radius),
                                     outline=level, width=4)
        img.paste(colour, (0, 0))
        img.paste(Image.merge("RGB", (mask, mask, mask)), (48, 0))
        frames.append(img)
    return frames


def main(assets):
    with tempfile.TemporaryDirectory() as folder:
        exe = build_encoder(folder)
        encode(exe, demo_frames(), 12, assets / "movies" / "demo.ogv")
        encode(exe, alpha_frames(), 12, assets / "movies" / "demo_alpha.ogv")
        encode(exe, catch_frames(), 16, assets / "textures" / "tools" / "catcher" / "catch.ogv")


if __name__ == "__main__":
    main(Path(sys.argv[1]))

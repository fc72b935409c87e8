#!/usr/bin/env python3
"""Writes the pictures of the toolkit's controls and dialogs under
"textures/gui/": button state strips (normal, over, pressed, disabled from top
to bottom), a check box strip, the slider's track and thumb, the message-box
and tutorial backgrounds and the tutorial's pointing arrow. All drawn here."""
import sys
from pathlib import Path

from PIL import Image, ImageDraw

INK = (40, 30, 22, 255)
PAPER = (246, 238, 220, 255)
EDGE = (120, 84, 44, 255)

# Face colours per state: normal, over, pressed, disabled.
FACES = [(196, 132, 52), (226, 162, 70), (150, 96, 36), (150, 146, 140)]


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour) + (255,)


def button_strip(width, height, radius):
    """Four equal frames stacked vertically; the pressed face sits lower."""
    image = Image.new("RGBA", (width, height * 4), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for index, face in enumerate(FACES):
        top = index * height
        sink = 2 if index == 2 else 0
        draw.rounded_rectangle((1, top + 1 + sink, width - 2, top + height - 2), radius=radius,
                               fill=shade(face, 0.7), outline=INK, width=2)
        draw.rounded_rectangle((4, top + 4 + sink, width - 5, top + height // 2 + sink), radius=radius - 2,
                               fill=shade(face, 1.0))
    return image


def checkbox_strip(size):
    """Three frames: empty, empty with a glow, ticked."""
    image = Image.new("RGBA", (size, size * 3), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for index in range(3):
        top = index * size
        glow = (255, 214, 120, 255) if index == 1 else PAPER
        draw.rounded_rectangle((2, top + 2, size - 3, top + size - 3), radius=5, fill=glow, outline=INK, width=2)
        if index == 2:
            draw.line((8, top + size // 2, size // 2 - 2, top + size - 9, size - 8, top + 8), fill=(40, 120, 40, 255),
                      width=4)
    return image


def slider_track(width, height):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=height // 2, fill=(90, 64, 40, 255), outline=INK,
                           width=2)
    draw.line((height // 2, height // 2, width - height // 2, height // 2), fill=(160, 120, 70, 255), width=2)
    return image


def slider_thumb(width, height):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((1, 1, width - 2, height - 2), radius=6, fill=shade(FACES[1], 1.0), outline=INK, width=2)
    for x in (width // 2 - 4, width // 2, width // 2 + 4):
        draw.line((x, 8, x, height - 9), fill=EDGE, width=1)
    return image


def panel(width, height, border):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=22, fill=(60, 42, 26, 236))
    draw.rounded_rectangle((border, border, width - 1 - border, height - 1 - border), radius=16, fill=PAPER,
                           outline=EDGE, width=3)
    return image


def arrow(width, height):
    """Points right; the tutorial turns it by the step's angle."""
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    mid = height // 2
    shaft = height // 5
    shape = [(2, mid - shaft), (width - height // 2 - 2, mid - shaft), (width - height // 2 - 2, 2),
             (width - 2, mid), (width - height // 2 - 2, height - 3), (width - height // 2 - 2, mid + shaft),
             (2, mid + shaft)]
    draw.polygon(shape, fill=(236, 70, 40, 255), outline=INK)
    return image


def main():
    out = Path(sys.argv[1]) / "textures" / "gui"
    out.mkdir(parents=True, exist_ok=True)
    pictures = {
        "button.png": button_strip(180, 48, 12),
        "buttonsmall.png": button_strip(120, 40, 10),
        "checkbox.png": checkbox_strip(32),
        "slidertrack.png": slider_track(240, 16),
        "sliderthumb.png": slider_thumb(24, 32),
        "dialog.png": panel(520, 300, 10),
        "tutorial.png": panel(460, 190, 8),
        "arrow.png": arrow(72, 40),
    }
    for name, image in pictures.items():
        image.save(out / name, optimize=True)


if __name__ == "__main__":
    main()

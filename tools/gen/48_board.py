#!/usr/bin/env python3
"""Writes the pictures of the board's HUD and of the windows around it: the
colour-selection ring and done mark, the shape pips, the mistake slots, the
tile-group arrow, panel and previews, the colour-change pictures, the level
title card, the level-complete dialog with its frames and stars, one finished
level picture drawn from its layout file, and the two splash screens. All
drawn here from scratch."""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

INK = (40, 30, 22, 255)
PAPER = (246, 238, 220, 255)
GOLD = (238, 186, 60, 255)
WOOD = (120, 84, 44, 255)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# Preview colours; the finished picture takes the meadow tileset's own.
MEADOW = [(214, 64, 52), (60, 120, 200), (246, 206, 72), (64, 160, 76), (240, 240, 232), (90, 62, 42)]


def tile_colours(root):
    """The centre colour of the meadow tileset's square tiles 1..6."""
    colours = []
    for n in range(1, 7):
        tile = Image.open(root / "textures/tilesets/meadow" / ("sq%d.png" % n)).convert("RGB")
        colours.append(tile.getpixel((tile.width // 2, tile.height // 2)))
    return colours


def save(image, root, name):
    path = root / name
    path.parent.mkdir(parents=True, exist_ok=True)
    if name.endswith(".jpg"):
        image.convert("RGB").save(path, quality=88, optimize=True)
    else:
        image.save(path, optimize=True)


def ring(size, colour, width):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((1, 1, size - 2, size - 2), radius=10, outline=colour, width=width)
    return image


def tick(size, colour):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, size - 1, size - 1), fill=(255, 255, 255, 230), outline=INK, width=2)
    s = size
    draw.line((s * 0.25, s * 0.52, s * 0.43, s * 0.72, s * 0.76, s * 0.3), fill=colour, width=max(3, s // 8))
    return image


def pip(size, fill, outline):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((3, 3, size - 4, size - 4), fill=fill, outline=outline, width=2)
    return image


def slot(size, used):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((1, 1, size - 2, size - 2), radius=5, fill=(250, 244, 230, 200), outline=INK, width=2)
    if used:
        draw.line((6, 6, size - 7, size - 7), fill=(200, 30, 30, 255), width=4)
        draw.line((6, size - 7, size - 7, 6), fill=(200, 30, 30, 255), width=4)
    return image


def panel(width, height, alpha=220):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=18, fill=(64, 44, 26, alpha), outline=GOLD, width=3)
    return image


def arrow_strip(width, height):
    """Four frames (normal, over, pressed, disabled) of a round button with a
    turn arrow. The disabled face is grey and faded with a dim arrow: on a
    board with no tile groups it must not pass for the live button."""
    grey = (150, 146, 140, 200)
    frames = [((196, 132, 52, 255), INK, PAPER), ((226, 162, 70, 255), INK, PAPER),
              ((150, 96, 36, 255), INK, PAPER), (grey, (96, 92, 88, 200), (112, 108, 104, 210))]
    image = Image.new("RGBA", (width, height * len(frames)), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for index, (face, outline, arrow) in enumerate(frames):
        top = index * height
        draw.ellipse((2, top + 2, width - 3, top + height - 3), fill=face, outline=outline, width=3)
        cx, cy, r = width // 2, top + height // 2, min(width, height) // 4
        draw.arc((cx - r, cy - r, cx + r, cy + r), 30, 300, fill=arrow, width=5)
        draw.polygon([(cx + r - 2, cy - r - 8), (cx + r + 10, cy - r + 4), (cx + r - 10, cy - r + 8)], fill=arrow)
    return image


def preview(kind, size):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cell = size // 3
    for row in range(3):
        for col in range(3):
            colour = MEADOW[(row * 3 + col) % 4] + (255,)
            box = (col * cell + 3, row * cell + 3, (col + 1) * cell - 3, (row + 1) * cell - 3)
            if kind == "square":
                draw.rectangle(box, fill=colour, outline=INK)
            elif kind == "circle":
                draw.ellipse(box, fill=colour, outline=INK)
            else:
                x0, y0, x1, y1 = box
                mx, my = (x0 + x1) / 2, (y0 + y1) / 2
                w, h = (x1 - x0) / 2, (y1 - y0) / 2
                draw.polygon([(mx - w / 2, y0), (mx + w / 2, y0), (x1, my), (mx + w / 2, y1), (mx - w / 2, y1),
                              (x0, my)], fill=colour, outline=INK)
    return image


def change_colour(colour, size):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 4, size - 5, size - 5), fill=colour + (255,), outline=INK, width=3)
    draw.ellipse((size * 0.3, size * 0.22, size * 0.5, size * 0.42), fill=(255, 255, 255, 120))
    return image


def star(size, filled):
    import math
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cx = cy = size / 2
    points = []
    for i in range(10):
        r = size * (0.46 if i % 2 == 0 else 0.2)
        a = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if filled:
        draw.polygon(points, fill=GOLD, outline=(150, 96, 20, 255))
        draw.line(points + [points[0]], fill=(150, 96, 20, 255), width=3)
    else:
        draw.polygon(points, fill=(60, 48, 36, 140))
        draw.line(points + [points[0]], fill=(200, 180, 150, 255), width=3)
    return image


def frame(width, height, border):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, width - 1, height - 1), outline=WOOD, width=border)
    draw.rectangle((border - 3, border - 3, width - border + 2, height - border + 2), outline=GOLD, width=3)
    return image


def frame_back(width, height):
    return Image.new("RGBA", (width, height), (252, 248, 238, 255))


def dialog(width, height, title):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=28, fill=(246, 236, 212, 250), outline=WOOD, width=6)
    draw.rounded_rectangle((12, 12, width - 13, height - 13), radius=20, outline=GOLD, width=2)
    if title:
        font = ImageFont.truetype(FONT, 30)
        w = draw.textlength(title, font=font)
        draw.text(((width - w) / 2, 20), title, font=font, fill=(92, 58, 26, 255))
    return image


def layout_picture(root, layout):
    tree = ET.parse(root / "layouts" / layout)
    lines = [line.get("line") for line in tree.getroot().iter("line")]
    rows, cols = len(lines), max(len(line) for line in lines)
    cell = 24
    image = Image.new("RGBA", (cols * cell, rows * cell), (250, 246, 236, 255))
    draw = ImageDraw.Draw(image)
    colours = tile_colours(root)
    for r, line in enumerate(lines):
        for c, ch in enumerate(line):
            if ch.isdigit() and ch != "0":
                colour = colours[(int(ch) - 1) % len(colours)] + (255,)
                draw.rectangle((c * cell, r * cell, (c + 1) * cell - 1, (r + 1) * cell - 1), fill=colour)
    return image


def splash(width, height, top, bottom, text, sub):
    image = Image.new("RGB", (width, height), top)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / (height - 1)
        colour = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        draw.line((0, y, width, y), fill=colour)
    big = ImageFont.truetype(FONT, 96)
    small = ImageFont.truetype(FONT, 32)
    w = draw.textlength(text, font=big)
    draw.text(((width - w) / 2 + 4, height / 2 - 76), text, font=big, fill=(0, 0, 0))
    draw.text(((width - w) / 2, height / 2 - 80), text, font=big, fill=(250, 240, 210))
    w = draw.textlength(sub, font=small)
    draw.text(((width - w) / 2, height / 2 + 40), sub, font=small, fill=(250, 240, 210))
    return image


def main():
    root = Path(sys.argv[1])
    gs = "textures/gui/gamescreen/"
    save(ring(56, GOLD, 5), root, gs + "colorselect.png")
    save(tick(26, (30, 130, 40, 255)), root, gs + "colordone.png")
    save(pip(28, (250, 244, 230, 255), INK), root, gs + "shape.png")
    save(pip(28, GOLD, INK), root, gs + "shapesel.png")
    save(tick(20, (30, 130, 40, 255)), root, gs + "shapedone.png")
    save(slot(26, False), root, gs + "error.png")
    save(slot(26, True), root, gs + "errorused.png")
    save(arrow_strip(64, 64), root, gs + "tilearrow.png")
    save(panel(300, 130), root, gs + "selecttileset.png")
    save(ring(92, GOLD, 5), root, gs + "tilegroupsel.png")
    save(panel(250, 500, 170), root, gs + "hudback.png")
    save(ring(72, (250, 244, 230, 255), 4), root, gs + "colorchangeback.png")
    hint = panel(220, 60)
    ImageDraw.Draw(hint).text((16, 16), "mix two colours", font=ImageFont.truetype(FONT, 20), fill=PAPER)
    save(hint, root, gs + "colormixhint.png")
    for name, kind in (("prevsquarebig", "square"), ("prevcirclebig", "circle"), ("prev6big", "hex")):
        save(preview(kind, 84), root, "textures/tilesets/" + name + ".png")
    for name, colour in (("changecolorred", (214, 64, 52)), ("changecolorblue", (60, 120, 200)),
                         ("changecolorgreen", (64, 160, 76))):
        save(change_colour(colour, 64), root, "textures/items/" + name + ".png")

    lc = "textures/gui/levelcomplete/"
    save(dialog(720, 560, ""), root, lc + "window.png")
    for suffix, (w, h) in (("", (240, 240)), ("big", (300, 300)), ("big15", (360, 240))):
        save(frame_back(w, h), root, lc + "frameback" + suffix + ".png")
        save(frame(w + 24, h + 24, 12), root, lc + "frame" + suffix + ".png")
    save(star(72, True), root, lc + "star.png")
    save(star(72, False), root, lc + "starshape.png")
    save(dialog(640, 300, ""), root, "textures/gui/levelname.png")
    save(layout_picture(root, "saltmere/lighthouse.xml"), root, "textures/biglayouts/lighthouse.png")

    save(splash(1366, 768, (32, 52, 96), (170, 110, 60), "Korvellin", "presents"), root, "branding/splash1.png")
    save(splash(1366, 768, (20, 70, 60), (220, 200, 140), "Tessavane 5", "a picture-logic journey"), root,
         "branding/splash2.jpg")


if __name__ == "__main__":
    main()

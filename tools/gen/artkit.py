"""Drawing helpers shared by the generator steps that paint scenes: a canvas
drawn at twice the size and shrunk for smooth edges, sky gradients, soft
glows and clouds, stars, hills, houses, trees and water. Not a step itself
(no number in its name); the steps import it. Deterministic: every random
choice comes from a seeded generator the caller passes."""
import math

from PIL import Image, ImageDraw, ImageFilter

SCALE = 2


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def shade(colour, factor):
    return tuple(max(0, min(255, int(round(c * factor)))) for c in colour[:3])


class Canvas:
    """An RGBA picture drawn at SCALE times its size; coordinates given to the
    helpers are in final pixels."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * SCALE, height * SCALE), fill)
        self.draw = ImageDraw.Draw(self.image)

    def s(self, value):
        return value * SCALE

    def pts(self, points):
        return [(x * SCALE, y * SCALE) for x, y in points]

    def box(self, box):
        return tuple(v * SCALE for v in box)

    def polygon(self, points, fill):
        self.draw.polygon(self.pts(points), fill=rgba(fill))

    def rect(self, box, fill):
        self.draw.rectangle(self.box(box), fill=rgba(fill))

    def ellipse(self, box, fill, outline=None, width=1):
        self.draw.ellipse(self.box(box), fill=rgba(fill) if fill else None,
                          outline=rgba(outline) if outline else None, width=width * SCALE)

    def line(self, points, fill, width=1):
        self.draw.line(self.pts(points), fill=rgba(fill), width=max(1, int(width * SCALE)))

    def layer(self, picture):
        """Lays a picture of the same doubled size over the canvas."""
        self.image.alpha_composite(picture)

    def blank(self, colour=(0, 0, 0)):
        """An empty layer; give the colour that will be blurred on it, so that
        soft edges fade to that colour and not to black."""
        return Image.new("RGBA", self.image.size, tuple(colour[:3]) + (0,))

    def result(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def rgba(colour):
    return tuple(colour) if len(colour) == 4 else tuple(colour) + (255,)


def sky(canvas, stops):
    """A vertical gradient through (position 0..1, colour) stops."""
    h = canvas.image.height
    for y in range(h):
        t = y / (h - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                colour = lerp(c0, c1, (t - t0) / max(1e-6, t1 - t0))
                break
        else:
            colour = stops[-1][1]
        canvas.draw.line((0, y, canvas.image.width, y), fill=rgba(colour))


def stars(canvas, rng, count, bottom, bright=255):
    for _ in range(count):
        x = rng.uniform(0, canvas.width)
        y = rng.uniform(0, bottom)
        v = rng.randrange(bright - 80, bright + 1)
        r = rng.choice((0.5, 0.5, 0.7, 1.0))
        canvas.ellipse((x - r, y - r, x + r, y + r), (v, v, min(255, v + 12), 255))


def glow(canvas, cx, cy, radius, colour, strength=0.6):
    """A soft round light: blurred on its own layer."""
    layer = canvas.blank(colour)
    d = ImageDraw.Draw(layer)
    r = radius * SCALE
    d.ellipse((cx * SCALE - r, cy * SCALE - r, cx * SCALE + r, cy * SCALE + r),
              fill=tuple(colour[:3]) + (int(255 * strength),))
    canvas.layer(layer.filter(ImageFilter.GaussianBlur(radius * SCALE * 0.45)))


def cloud(canvas, rng, cx, cy, width, colour, alpha=210, blur=2.0):
    """A soft cloud of overlapping puffs with a flat underside."""
    layer = canvas.blank(colour)
    d = ImageDraw.Draw(layer)
    puffs = 5 + rng.randrange(3)
    for k in range(puffs):
        t = k / (puffs - 1) - 0.5
        px = cx + t * width * 0.8
        ry = width * (0.16 + 0.12 * (1 - abs(t) * 2)) * rng.uniform(0.8, 1.15)
        rx = ry * rng.uniform(1.2, 1.6)
        d.ellipse(((px - rx) * SCALE, (cy - ry) * SCALE, (px + rx) * SCALE, (cy + ry * 0.5) * SCALE),
                  fill=tuple(colour[:3]) + (alpha,))
    d.rectangle(((cx - width * 0.5) * SCALE, cy * SCALE + 1, (cx + width * 0.5) * SCALE, (cy + width) * SCALE),
                fill=tuple(colour[:3]) + (0,))
    canvas.layer(layer.filter(ImageFilter.GaussianBlur(blur * SCALE)))


def ridge(canvas, base, amplitude, colour, phase, period, rough=0.0, rng=None, step=3):
    """A row of hills from edge to edge, filled down to the bottom."""
    points = []
    for x in range(0, canvas.width + step, step):
        y = base - amplitude * (0.6 * math.sin((x + phase) / period) + 0.4 * math.sin((x + phase) / (period * 0.43) + 1.1))
        if rough and rng is not None:
            y += rng.uniform(-rough, rough)
        points.append((x, y))
    points += [(canvas.width, canvas.height + 2), (0, canvas.height + 2)]
    canvas.polygon(points, colour)
    return points


def house(canvas, x, base, w, h, wall, roof, window, roof_h=None, chimney=None, lit=None, snow=None, rng=None):
    """A gabled house standing on base: wall, roof, windows (lit windows glow)."""
    roof_h = roof_h if roof_h is not None else w * 0.45
    canvas.rect((x, base - h, x + w, base), wall)
    # A darker side for depth.
    canvas.rect((x + w * 0.72, base - h, x + w, base), shade(wall, 0.82))
    if chimney:
        cx = x + w * chimney
        canvas.rect((cx, base - h - roof_h * 0.9, cx + w * 0.12, base - h - roof_h * 0.3), shade(roof, 0.8))
    canvas.polygon([(x - w * 0.08, base - h), (x + w * 0.5, base - h - roof_h), (x + w * 1.08, base - h)], roof)
    canvas.polygon([(x + w * 0.5, base - h - roof_h), (x + w * 1.08, base - h), (x + w * 0.78, base - h)],
                   shade(roof, 0.8))
    if snow:
        canvas.polygon([(x - w * 0.1, base - h + 1), (x + w * 0.5, base - h - roof_h - 1.5),
                        (x + w * 1.1, base - h + 1), (x + w * 0.9, base - h - roof_h * 0.25),
                        (x + w * 0.5, base - h - roof_h * 0.62), (x + w * 0.1, base - h - roof_h * 0.25)], snow)
    ww = max(2.0, w * 0.16)
    rows = max(1, int(h // (ww * 2.6)))
    for r in range(rows):
        wy = base - h + ww * 0.9 + r * ww * 2.4
        for cx in (x + w * 0.2, x + w * 0.56):
            on = lit is not None and rng is not None and rng.random() < lit
            colour = (255, 214, 120) if on else window
            canvas.rect((cx, wy, cx + ww, wy + ww * 1.3), colour)
            if on:
                glow(canvas, cx + ww / 2, wy + ww * 0.65, ww * 2.2, (255, 200, 110), 0.35)
    # The door.
    canvas.rect((x + w * 0.38, base - min(h * 0.45, ww * 2.2), x + w * 0.38 + ww * 1.1, base), shade(wall, 0.55))


def pine(canvas, x, base, h, colour, snow=None):
    w = h * 0.42
    canvas.rect((x - h * 0.04, base - h * 0.18, x + h * 0.04, base), (70, 52, 40))
    for k in range(3):
        top = base - h + k * h * 0.24
        bottom = top + h * 0.46
        half = w * (0.55 + 0.22 * k)
        canvas.polygon([(x, top), (x + half, bottom), (x - half, bottom)], colour)
        if snow:
            canvas.polygon([(x, top), (x + half * 0.5, top + h * 0.2), (x, top + h * 0.14),
                            (x - half * 0.5, top + h * 0.2)], snow)


def round_tree(canvas, rng, x, base, h, leaf, trunk=(86, 62, 44)):
    canvas.rect((x - h * 0.05, base - h * 0.45, x + h * 0.05, base), trunk)
    r = h * 0.3
    for _ in range(7):
        dx, dy = rng.uniform(-r * 0.7, r * 0.7), rng.uniform(-r * 0.5, r * 0.4)
        rr = r * rng.uniform(0.55, 0.8)
        cy = base - h * 0.62 + dy
        canvas.ellipse((x + dx - rr, cy - rr, x + dx + rr, cy + rr), shade(leaf, rng.uniform(0.85, 1.1)))


def water(canvas, rng, top, colour_top, colour_bottom, glints=60, glint_colour=(255, 255, 255), glint_alpha=140):
    """Water from top to the bottom edge with short light streaks."""
    h = canvas.image.height
    y0 = int(top * SCALE)
    for y in range(y0, h):
        t = (y - y0) / max(1, h - 1 - y0)
        canvas.draw.line((0, y, canvas.image.width, y), fill=rgba(lerp(colour_top, colour_bottom, t)))
    for _ in range(glints):
        x = rng.uniform(0, canvas.width)
        y = rng.uniform(top + 1, canvas.height)
        length = rng.uniform(3, 14) * (0.5 + (y - top) / max(1, canvas.height - top))
        canvas.line([(x, y), (x + length, y)], tuple(glint_colour) + (glint_alpha,), 0.8)


def reflection(canvas, rng, cx, top, width, colour, alpha=150):
    """A broken column of light on water below a light source."""
    y = top + 1
    while y < canvas.height:
        w = width * rng.uniform(0.4, 1.0) * (1 + (y - top) / canvas.height)
        canvas.line([(cx - w / 2, y), (cx + w / 2, y)], tuple(colour[:3]) + (alpha,), 1.2)
        y += rng.uniform(2.5, 5)


def frame(image, colour=(70, 50, 30, 255), width=1):
    d = ImageDraw.Draw(image)
    for k in range(width):
        d.rectangle((k, k, image.width - 1 - k, image.height - 1 - k), outline=colour)
    return image

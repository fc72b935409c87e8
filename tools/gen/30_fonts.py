#!/usr/bin/env python3
"""Bitmap fonts: glyph atlases rasterised from DejaVu Sans and their font
descriptors, written in the engine's descriptor language.

Writes assets/fonts/<id>.png (white glyphs, coverage in alpha), the descriptor
assets/fonts/<id>.txt (UTF-16 LE so that Cyrillic letters fit) and the font's
licence. "assets/fonts.xml", which lists the descriptors, is hand-written.

Every font covers ASCII, Latin-1 and Cyrillic (U+0400..U+045F).
"""
import os
import shutil
import sys

from PIL import Image, ImageDraw, ImageFont

DEJAVU = '/usr/share/fonts/truetype/dejavu/'
LICENCE = '/usr/share/doc/fonts-dejavu-core/copyright'

CHARS = ([chr(c) for c in range(0x20, 0x7F)] +
         [chr(c) for c in range(0xA0, 0x100)] +
         [chr(c) for c in range(0x400, 0x460)])

KERN_CANDIDATES = [
    'AV', 'AW', 'AY', 'AT', 'Av', 'Aw', 'Ay', 'FA', 'F,', 'F.', 'LT', 'LV', 'LW', 'LY', 'Ly',
    'PA', 'P,', 'P.', 'TA', 'Ta', 'Tc', 'Te', 'To', 'Tr', 'Tu', 'Tw', 'Ty', 'T,', 'T.',
    'VA', 'Va', 'Ve', 'Vo', 'V,', 'V.', 'WA', 'Wa', 'We', 'Wo', 'YA', 'Ya', 'Ye', 'Yo', 'Yu',
    'Y,', 'Y.', 'ry', 'r,', 'r.', 'v,', 'v.', 'y,', 'y.', 'ГА', 'Го', 'Га', 'Ге', 'ТА', 'То',
    'Та', 'Те', 'УА', 'Уо', 'Уа', 'Уе', 'ГЛ', 'ТЛ',
]

# The dark edge of an outlined font: the glyph's coverage spread to these
# offsets (a ring two pixels out), drawn into an edge picture of each glyph.
OUTLINE_OFFSETS = [(-2, 0), (2, 0), (0, -2), (0, 2), (-2, -1), (2, -1), (-2, 1), (2, 1),
                   (-1, -2), (1, -2), (-1, 2), (1, 2)]
OUTLINE_REACH = 2

# id, font file, pixel size, shadow offset (None: no shadow), spacing, atlas width,
# and optionally an edge colour multiplier (r, g, b) for a dark edge.
FONTS = [
    ('default', 'DejaVuSans.ttf', 18, 1, 0, 512),
    ('default1', 'DejaVuSans-Bold.ttf', 16, 1, 0, 512),
    # Clue numbers: one crisp layer, drawn at its own size.
    ('defaultnumbers', 'DejaVuSans-Bold.ttf', 16, None, 0, 512),
    ('big', 'DejaVuSans-Bold.ttf', 40, 2, 1, 1024),
    ('maproomname', 'DejaVuSansCondensed-Bold.ttf', 26, 2, 0, 1024),
    # The board's labels beside the frame (countdown, game type): a light face
    # with a dark edge reads on the pale sky and fields as on the night.
    ('hud', 'DejaVuSans-Bold.ttf', 22, None, 0, 512, (0.14, 0.10, 0.06)),
]

PAD = 1


def quote(ch):
    """A one-character parameter of the descriptor language."""
    if ch == '"':
        return "'\"'"
    if ch == '\\':
        return '"\\\\"'
    return '"' + ch + '"'


def ink_box(font, ch, ascent, descent):
    """The glyph's inked columns and rows relative to the pen and baseline."""
    margin = font.size
    w = int(font.getlength(ch)) + 2 * margin + 4
    h = ascent + descent + 2 * margin
    img = Image.new('L', (w, h), 0)
    ImageDraw.Draw(img).text((margin, margin + ascent), ch, font=font, fill=255, anchor='ls')
    box = img.getbbox()
    if box is None:
        return None
    return (box[0] - margin, box[1] - margin - ascent, box[2] - margin, box[3] - margin - ascent)


def pack(boxes, pad, atlas_width):
    """Cells: the inked columns plus padding, every cell the full row height,
    so the glyph offsets are horizontal only. Rows of (char, x, left, width)."""
    rows = []
    x = 0
    for ch in CHARS:
        box = boxes[ch]
        left, width = (box[0] - pad, box[2] - box[0] + 2 * pad) if box else (0, 0)
        if not rows or x + width > atlas_width:
            rows.append([])
            x = 0
        rows[-1].append((ch, x, left, width))
        x += width
    return rows


def coverage(font, rows, atlas_width, cell_height, cell_ascent):
    """The glyphs of the rows drawn in white: their coverage, one byte a pixel."""
    mask = Image.new('L', (atlas_width, len(rows) * cell_height), 0)
    draw = ImageDraw.Draw(mask)
    for r, row in enumerate(rows):
        baseline = r * cell_height + cell_ascent
        for ch, cx, left, width in row:
            if width:
                draw.text((cx - left, baseline), ch, font=font, fill=255, anchor='ls')
    return mask


def spread(mask):
    """The coverage of copies of the glyphs shifted to OUTLINE_OFFSETS and laid
    over one another (the glyphs themselves left out): the edge they make when
    the face is drawn over it. The cells' padding keeps each copy in its cell."""
    w, h = mask.size
    cover = [v / 255.0 for v in mask.getdata()]
    out = []
    for y in range(h):
        for x in range(w):
            clear = 1.0
            for dx, dy in OUTLINE_OFFSETS:
                sx, sy = x - dx, y - dy
                if 0 <= sx < w and 0 <= sy < h:
                    clear *= 1.0 - cover[sy * w + sx]
            out.append(int(round((1.0 - clear) * 255)))
    edge = Image.new('L', (w, h))
    edge.putdata(out)
    return edge


def build_font(out_dir, font_id, file_name, size, shadow, spacing, atlas_width, outline=None):
    font = ImageFont.truetype(DEJAVU + file_name, size)
    ascent, descent = font.getmetrics()
    boxes = {ch: ink_box(font, ch, ascent, descent) for ch in CHARS}
    top = min([-ascent] + [b[1] for b in boxes.values() if b])
    bottom = max([descent] + [b[3] for b in boxes.values() if b])
    cell_ascent = -top + PAD
    cell_height = cell_ascent + bottom + PAD

    rows = pack(boxes, PAD, atlas_width)
    mask = coverage(font, rows, atlas_width, cell_height, cell_ascent)
    # An outlined font: below the glyphs, their edge pictures, in cells that
    # reach that much further out on every side. They stay a layer of their
    # own, drawn under every glyph of a line: an edge baked into the glyph
    # pictures would cover the previous glyph's face where two glyphs stand
    # closer than twice the reach.
    reach = OUTLINE_REACH if outline else 0
    edge_rows = pack(boxes, PAD + reach, atlas_width) if outline else []
    edge_top = mask.size[1]
    edge_height = cell_height + 2 * reach
    if outline:
        edges = spread(coverage(font, edge_rows, atlas_width, edge_height, cell_ascent + reach))
        whole = Image.new('L', (atlas_width, edge_top + edges.size[1]), 0)
        whole.paste(mask, (0, 0))
        whole.paste(edges, (0, edge_top))
        mask = whole
    atlas = Image.merge('RGBA', (Image.new('L', mask.size, 255),) * 3 + (mask,))
    atlas.save(os.path.join(out_dir, font_id + '.png'), optimize=True)

    advances = {ch: int(round(font.getlength(ch))) for ch in CHARS}
    kerning = []
    for pair in KERN_CANDIDATES:
        k = int(round(font.getlength(pair) - font.getlength(pair[0]) - font.getlength(pair[1])))
        if k:
            kerning.append((pair, max(-128, min(127, k))))
    cap_top = -boxes['H'][1]
    padding = max(0, cell_ascent - cap_top)

    lines = ['# %s: DejaVu (%s) at %d pixels, made by tools/gen/30_fonts.py.' % (font_id, file_name, size),
             '# The font licence is in DejaVu-LICENSE.txt beside this file.',
             'SetDefaultPointSize %d;' % size]

    def define(prefix, rows, y, height, offset_y):
        out = []
        for r, row in enumerate(rows):
            out.append('Define %sChars%d (%s);' % (prefix, r, ' '.join(quote(ch) for ch, _, _, _ in row)))
            out.append('CreateHorzSpanRectList %sRects%d (0 %d 0 %d) (%s);' % (
                prefix, r, y + r * height, height, ' '.join(str(w) for _, _, _, w in row)))
            out.append('Define %sWidths%d (%s);' % (
                prefix, r, ' '.join(str(advances[ch]) for ch, _, _, _ in row)))
            out.append('Define %sOffsets%d (%s);' % (
                prefix, r, ' '.join('(%d %d)' % (left, offset_y) for _, _, left, _ in row)))
        return out

    lines += define('', rows, 0, cell_height, 0)
    # The engine takes a layer's glyph height as a picture's height plus its y
    # offset: edge pictures offset up by twice the reach keep the font's
    # height that of the glyphs; their layer brings them back down by one.
    lines += define('Edge', edge_rows, edge_top, edge_height, -2 * reach)
    if kerning:
        lines.append('Define KernPairs (%s);' % ' '.join('"%s"' % p for p, _ in kerning))
        lines.append('Define KernOffsets (%s);' % ' '.join(str(k) for _, k in kerning))

    def glyphs(layer, prefix='', count=len(rows)):
        out = []
        for r in range(count):
            out.append('LayerSetCharOffsets %s %sChars%d %sOffsets%d;' % (layer, prefix, r, prefix, r))
            out.append('LayerSetImageMap %s %sChars%d %sRects%d;' % (layer, prefix, r, prefix, r))
            out.append('LayerSetCharWidths %s %sChars%d %sWidths%d;' % (layer, prefix, r, prefix, r))
        if kerning:
            out.append('LayerSetKerningPairs %s KernPairs KernOffsets;' % layer)
        return out

    lines += ['', '# The glyphs.', 'CreateLayer Main;', 'LayerSetImage Main "%s.png";' % font_id]
    lines += glyphs('Main')
    lines += ['LayerSetAscent Main %d;' % cell_ascent,
              'LayerSetAscentPadding Main %d;' % padding,
              'LayerSetLineSpacingOffset Main %d;' % max(1, size // 10),
              'LayerSetSpacing Main %d;' % spacing]
    if shadow:
        lines += ['', '# A soft shadow under the glyphs, from the same image.',
                  'CreateLayerFrom Shadow Main;']
        lines += glyphs('Shadow')
        lines += ['LayerSetOffset Shadow (%d %d);' % (shadow, shadow),
                  'LayerSetColorMult Shadow (0 0 0 0.5);',
                  'LayerSetBaseOrder Shadow -1;']
    if outline:
        lines += ['', '# A dark edge round the glyphs, under them: the pictures below the glyphs.',
                  'CreateLayerFrom Edge Main;']
        lines += glyphs('Edge', 'Edge', len(edge_rows))
        lines += ['LayerSetOffset Edge (0 %d);' % reach,
                  'LayerSetColorMult Edge (%g %g %g 1);' % tuple(outline),
                  'LayerSetBaseOrder Edge -1;']
    text = '\n'.join(lines) + '\n'
    with open(os.path.join(out_dir, font_id + '.txt'), 'wb') as f:
        f.write(b'\xff\xfe' + text.encode('utf-16-le'))


def main():
    assets = sys.argv[1]
    out_dir = os.path.join(assets, 'fonts')
    os.makedirs(out_dir, exist_ok=True)
    for font in FONTS:
        build_font(out_dir, *font)
    shutil.copyfile(LICENCE, os.path.join(out_dir, 'DejaVu-LICENSE.txt'))


if __name__ == '__main__':
    main()

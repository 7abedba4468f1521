#!/usr/bin/python3
"""Draws the game's background pictures and its icon from scratch.

    tools/make_art.py    (Debian's /usr/bin/python3 with python3-pil, fonts-ipafont)

Writes res/top.bmp, res/game.bmp, res/hiscore.bmp (640x480, 24-bit, bottom-up),
the same pictures drawn at 1.5 and 2 times the size for high-density screens
(res/top@1.5x.png, res/top@2x.png, ...: 960x720 and 1280x960), res/icon.ico (32x32 16 colours, 32x32 256 colours, 16x16 16 colours) and
res/icons/kelmora-typing-<size>.png. Every random choice comes from a fixed seed,
so each run writes the same bytes, and the larger pictures draw the same shapes
(the random sequence does not depend on the size). The text rectangles are read from
src/layout/layout.cpp, so that the motifs keep out of the bands the game writes in.

The lettering is drawn with the IPA fonts (IPA Font License v1.0), the pictures
with Pillow (HPND licence); the licence covers the fonts, not what is drawn with them.

Sections: helpers (noise, washi, gradients), motifs (seigaiha, sakura, keycaps),
the three pictures, the icon, file writers, main.
"""
import io
import math
import os
import random
import re
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 640, 480  # picture size, in layout pixels: every coordinate below is in them
CW, CH = 634, 434  # the client area: all that is ever seen
SUPER = 3  # supersampling factor of the masks shapes are drawn on
S = 1  # output pixels per layout pixel; set by render() for each size
SS = SUPER * S  # mask pixels per layout pixel
FONTS = "/usr/share/fonts/opentype"
GOTHIC = FONTS + "/ipafont-gothic/ipagp.ttf"
MINCHO = FONTS + "/ipafont-mincho/ipamp.ttf"

INDIGO = (30, 42, 84)
SUMI = (38, 40, 52)
VERMILION = (206, 62, 44)
PAPER = (248, 244, 236)
PINK = (246, 196, 208)
PINK_DEEP = (226, 132, 160)
GOLD = (214, 176, 96)


def layout_rects():
    """The game's text rectangles, by name, from the layout source."""
    with open(os.path.join(ROOT, "src/layout/layout.cpp"), encoding="utf-8") as f:
        text = f.read()
    pat = r"Rect (rc\w+) = \{(-?\d+), (-?\d+), (-?\d+), (-?\d+)\};"
    return {m[0]: tuple(int(v) for v in m[1:]) for m in re.findall(pat, text)}


RC = layout_rects()

# ---- helpers --------------------------------------------------------------


def dev(v):
    """A length in layout pixels as output pixels."""
    return v * S


def odd(v):
    """A filter size of v layout pixels (v odd) in output pixels, kept odd."""
    return round((v - 1) * S) | 1


def noise(w, h, rnd, blur=0.0, raw=False):
    """White noise of w x h output pixels, optionally softened (blur in layout
    pixels). It takes as many bytes from rnd as the 1x picture does, so what is
    drawn after it is the same at every size; raw noise is exactly w x h bytes."""
    count = w * h if raw or S == 1 else round(w / S) * round(h / S)
    data = rnd.randbytes(count)
    if count != w * h:
        data = random.Random(data).randbytes(w * h)
    img = Image.frombytes("L", (w, h), data)
    return img.filter(ImageFilter.GaussianBlur(dev(blur))) if blur else img


def cloud(w, h, rnd, cell):
    """Soft low-frequency noise, stretched to full 0..255; cell in layout pixels."""
    cell = dev(cell)
    small = noise(max(2, round(w // cell)), max(2, round(h // cell)), rnd, raw=True)
    img = small.resize((w, h), Image.BICUBIC).filter(ImageFilter.GaussianBlur(cell / 3))
    lo, hi = img.getextrema()
    return img.point(lambda v: (v - lo) * 255 // max(1, hi - lo))


def full():
    """The output picture's size."""
    return (round(W * S), round(H * S))


def solid(colour, size=None):
    return Image.new("RGB", size or full(), colour)


def vgradient(stops, size=None, scale=None):
    """Vertical gradient through (y, colour) stops (y in layout pixels), eased
    between them, over size output pixels."""
    w, h = size or full()
    k = S if scale is None else scale
    col = Image.new("RGB", (1, h))
    for row in range(h):
        y = row / k if k != 1 else row
        c = stops[0][1] if y <= stops[0][0] else stops[-1][1]
        for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
            if y0 <= y <= y1:
                t = (y - y0) / (y1 - y0)
                t = t * t * (3 - 2 * t)
                c = tuple(round(a + (b - a) * t) for a, b in zip(c0, c1))
        col.putpixel((0, row), c)
    return col.resize((w, h), Image.NEAREST)


def paint(base, colour, mask, opacity=1.0):
    """Lays colour over base through an L mask at the given opacity."""
    if opacity < 1.0:
        mask = mask.point(lambda v: round(v * opacity))
    return Image.composite(solid(colour, base.size), base, mask)


def hline(img, x0, x1, y, colour):
    """A one-pixel horizontal rule from x0 to x1 on row y (layout pixels), drawn
    dev(1) thick."""
    ImageDraw.Draw(img).rectangle((dev(x0), dev(y), dev(x1), dev(y + 1) - 1), fill=colour)


def washi(base, rnd, mottle=8, fibres=700, fibre_colour=(255, 255, 255), strength=0.5):
    """Japanese paper: a soft mottle, fine grain and long pale fibres over base."""
    w, h = base.size
    darker = base.point(lambda v: max(0, v - mottle))
    out = Image.composite(darker, base, cloud(w, h, rnd, 40).point(lambda v: v // 2))
    grain = noise(w, h, rnd, 0.7).point(lambda v: max(0, v - 128) * 2)
    out = paint(out, fibre_colour, grain, 0.2 * strength)
    layer = Image.new("L", (w * 2, h * 2), 0)
    d = ImageDraw.Draw(layer)
    for _ in range(fibres):
        x, y = rnd.uniform(0, w * 2), rnd.uniform(0, h * 2)
        a = rnd.uniform(0, math.tau)
        pts = []
        for _ in range(rnd.randint(6, 18)):
            pts.append((x, y))
            a += rnd.uniform(-0.35, 0.35)
            x, y = x + dev(5) * math.cos(a), y + dev(5) * math.sin(a)
        d.line(pts, fill=rnd.randint(90, 255), width=round(dev(1)))
    layer = layer.resize((w, h), Image.BOX).filter(ImageFilter.GaussianBlur(dev(0.4)))
    return paint(out, fibre_colour, layer, strength)


def mask_layer(size=None):
    """An empty supersampled mask of a picture of size output pixels, and its
    drawing context (coordinates: layout pixels times SS)."""
    size = size or full()
    img = Image.new("L", (size[0] * SUPER, size[1] * SUPER), 0)
    return img, ImageDraw.Draw(img)


def shrink(mask, size=None):
    return mask.resize(size or full(), Image.BOX)


def keep_out(mask, rects, margin=4, fade=6):
    """Clears a mask inside the given text bands (with a soft edge)."""
    hole = Image.new("L", mask.size, 255)
    d = ImageDraw.Draw(hole)
    for r in rects:
        d.rectangle((dev(r[0] - margin), dev(r[1] - margin), dev(r[2] + margin),
                     dev(r[3] + margin)), fill=0)
    hole = hole.filter(ImageFilter.GaussianBlur(dev(fade)))
    return ImageChops.multiply(mask, hole)


# ---- motifs ---------------------------------------------------------------


def seigaiha(size, radius, line, y0=0):
    """Seigaiha mask: overlapping fans of concentric arcs, rows stacked downwards.
    Returns (rings, fans): rings are the arcs, fans the filled scales."""
    w, h = size
    rings, dr = mask_layer(size)
    fans, df = mask_layer(size)
    r = radius * SS
    row = 0
    y = y0 * SS
    while y - r < h * SUPER:
        off = r if row % 2 else 0
        x = -off
        while x - r < w * SUPER:
            box = (x - r, y - r, x + r, y + r)
            df.ellipse(box, fill=255)
            dr.ellipse(box, fill=0)
            for k in range(4, 0, -1):
                rk = r * k / 4
                dr.ellipse((x - rk, y - rk, x + rk, y + rk), outline=255, width=round(line * SS))
            x += 2 * r
        y += r / 2
        row += 1
    return shrink(rings, size), shrink(fans, size)


def petal_points(cx, cy, length, width, angle):
    """Outline of one sakura petal from its base at (cx, cy) along angle."""
    pts = []
    n = 14
    upper = []
    for i in range(n + 1):
        u = i / n
        y = width * math.sin(math.pi / 2 * u) ** 0.8 * (1 - 0.72 * u**4)
        upper.append((length * u, y))
    outline = upper + [(length * 0.84, 0.0)]  # the notch at the tip
    outline += [(x, -y) for x, y in reversed(upper)]
    ca, sa = math.cos(angle), math.sin(angle)
    for x, y in outline:
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def sakura(d, cx, cy, r, angle, fill, scale=None):
    """A five-petal blossom on a supersampled drawing context."""
    scale = scale or SS
    for k in range(5):
        a = angle + k * math.tau / 5
        d.polygon(petal_points(cx * scale, cy * scale, r * scale, r * 0.55 * scale, a), fill=fill)


def petal(d, cx, cy, r, angle, fill, scale=None):
    """A single loose petal, drifting."""
    scale = scale or SS
    d.polygon(petal_points(cx * scale, cy * scale, r * scale, r * 0.55 * scale, angle), fill=fill)


def blossoms(img, flowers, rnd, centre=PINK_DEEP, tone=PINK):
    """Draws blossoms (x, y, r) with shading, a deep centre and stamens."""
    body, d = mask_layer(img.size)
    core, dc = mask_layer(img.size)
    for x, y, r in flowers:
        a = rnd.uniform(0, math.tau)
        sakura(d, x, y, r, a, 255)
        dc.ellipse(((x - r * 0.28) * SS, (y - r * 0.28) * SS,
                    (x + r * 0.28) * SS, (y + r * 0.28) * SS), fill=255)
        for k in range(5):
            b = a + math.pi / 5 + k * math.tau / 5
            px, py = x + r * 0.42 * math.cos(b), y + r * 0.42 * math.sin(b)
            dc.ellipse(((px - r * 0.07) * SS, (py - r * 0.07) * SS,
                        (px + r * 0.07) * SS, (py + r * 0.07) * SS), fill=255)
    body, core = shrink(body, img.size), shrink(core, img.size)
    shadow = body.filter(ImageFilter.GaussianBlur(dev(2))).point(lambda v: v * 0.35)
    img = paint(img, (120, 60, 80), ImageChops.offset(shadow, round(dev(1)), round(dev(2))))
    img = paint(img, tone, body)
    edge = ImageChops.subtract(body, body.filter(ImageFilter.MinFilter(odd(3))))
    img = paint(img, (236, 168, 188), edge, 0.8)
    return paint(img, centre, core.filter(ImageFilter.GaussianBlur(dev(0.6))))


def drifting(img, rnd, count, area, keep, size=(6, 11), colour=PINK, opacity=0.85):
    """Loose petals scattered over area (x0, y0, x1, y1); a petal that would touch
    one of the bands in keep is left out whole, not faded."""
    m, d = mask_layer(img.size)
    for _ in range(count):
        x, y = rnd.uniform(area[0], area[2]), rnd.uniform(area[1], area[3])
        r, a = rnd.uniform(*size), rnd.uniform(0, math.tau)
        pad = r + 4
        if not any(k[0] - pad < x < k[2] + pad and k[1] - pad < y < k[3] + pad for k in keep):
            petal(d, x, y, r, a, 255)
    m = shrink(m, img.size)
    img = paint(img, colour, m, opacity)
    edge = ImageChops.subtract(m, m.filter(ImageFilter.MinFilter(odd(3))))
    return paint(img, PINK_DEEP, edge, 0.35 * opacity)


def branch(img, twigs, colour, flowers, rnd, buds=()):
    """Sakura twigs, each (points, width) tapering along its points, then buds
    (x, y, r) and blossoms."""
    m, d = mask_layer(img.size)
    for points, width in twigs:
        n = len(points)
        for i, (a, b) in enumerate(zip(points, points[1:])):
            wi = max(0.8, width * (1 - i / n))
            d.line([(a[0] * SS, a[1] * SS), (b[0] * SS, b[1] * SS)], fill=255,
                   width=round(wi * SS))
            d.ellipse(((b[0] - wi / 2) * SS, (b[1] - wi / 2) * SS,
                       (b[0] + wi / 2) * SS, (b[1] + wi / 2) * SS), fill=255)
    img = paint(img, colour, shrink(m, img.size))
    m, d = mask_layer(img.size)
    for x, y, r in buds:
        d.ellipse(((x - r) * SS, (y - r * 1.3) * SS, (x + r) * SS, (y + r * 0.9) * SS), fill=255)
    img = paint(img, PINK_DEEP, shrink(m, img.size))
    img = blossoms(img, flowers[1::2], rnd, tone=(250, 220, 228))
    return blossoms(img, flowers[0::2], rnd)


def keycap(img, box, face, side, shadow_op=0.3, radius=6):
    """A keyboard key: soft shadow, body, and a lighter top face set back from
    the front edge, lit from above."""
    x0, y0, x1, y1 = box
    m, d = mask_layer(img.size)
    d.rounded_rectangle((x0 * SS, (y0 + 2) * SS, x1 * SS, (y1 + 3) * SS), radius * SS, fill=255)
    img = paint(img, (40, 34, 40), shrink(m, img.size).filter(ImageFilter.GaussianBlur(dev(2.5))),
                shadow_op)
    m, d = mask_layer(img.size)
    d.rounded_rectangle((x0 * SS, y0 * SS, x1 * SS, y1 * SS), radius * SS, fill=255)
    body = vgradient([(y0, side), (y1, tuple(c - 22 for c in side))], img.size)
    img = Image.composite(body, img, shrink(m, img.size))
    m, d = mask_layer(img.size)
    fx0, fy0, fx1, fy1 = x0 + 4, y0 + 2, x1 - 4, y1 - 7
    d.rounded_rectangle((fx0 * SS, fy0 * SS, fx1 * SS, fy1 * SS), (radius - 2) * SS, fill=255)
    top = vgradient([(fy0, tuple(min(255, c + 8) for c in face)), (fy1, face)], img.size)
    img = Image.composite(top, img, shrink(m, img.size))
    hline(img, fx0 + 3, fx1 - 3, fy0, tuple(min(255, c + 14) for c in face))
    return img


def twig(rnd, p0, p1, p2, steps, jitter=1.5):
    """Points of a twig bowing from p0 through p1's pull to p2, slightly knotty."""
    pts = []
    for i in range(steps + 1):
        t = i / steps
        x = (1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * p1[0] + t * t * p2[0]
        y = (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * p1[1] + t * t * p2[1]
        j = jitter if 0 < i < steps else 0
        pts.append((x + rnd.uniform(-j, j), y + rnd.uniform(-j, j)))
    return pts


def waves(img, top, body=INDIGO, line=(78, 98, 152), radius=20, calm=None):
    """A seigaiha sea from y=top down; calm is a (y0, y1) band where the arcs
    all but vanish, for text laid over the water."""
    rings, fans = seigaiha(img.size, radius, 1, top + radius)
    sea = vgradient([(top, tuple(c + 14 for c in body)), (H, tuple(c - 10 for c in body))],
                    img.size)
    strength = Image.new("L", img.size, 150)
    if calm:
        ImageDraw.Draw(strength).rectangle((0, dev(calm[0]), dev(W), dev(calm[1] + 1) - 1),
                                           fill=14)
        strength = strength.filter(ImageFilter.GaussianBlur(dev(8)))
    sea = Image.composite(solid(line, img.size), sea, ImageChops.multiply(rings, strength))
    return Image.composite(sea, img, fans)


def text_mask(size, xy, text, font, anchor="mm", spacing=0, stroke=0):
    """Text as an L mask; spacing adds pixels between characters."""
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    if not spacing:
        d.text(xy, text, fill=255, font=font, anchor=anchor, stroke_width=stroke,
               stroke_fill=255)
        return m
    widths = [font.getlength(ch) for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = xy[0] - total / 2
    for ch, cw in zip(text, widths):
        d.text((x, xy[1]), ch, fill=255, font=font, anchor="lm", stroke_width=stroke,
               stroke_fill=255)
        x += cw + spacing
    return m


# ---- the pictures -----------------------------------------------------------


def bands(*names):
    return [RC[n] for n in names]


def game_picture():
    """Play, countdown and time over: light washi, an indigo band for the prompt
    (orange reads on dark only, the blue echo below it on light only), blossoming
    twigs in the top corners and a seigaiha sea at the foot."""
    rnd = random.Random(1041)
    img = vgradient([(0, (250, 238, 238)), (56, PAPER), (300, PAPER), (480, (243, 238, 228))])
    img = washi(img, rnd)
    text = bands("rcDisplay", "rcRomaji", "rcTyped", "rcScore", "rcCombo", "rcReaction",
                 "rcTimeLeft", "rcCountdown", "rcTimeOver")
    # The prompt band: indigo with faint seigaiha, ruled in gold; it ends between
    # the prompt's second line and the echo's first.
    top, bottom = RC["rcRomaji"][1] - 13, RC["rcTyped"][1] - 4
    band = vgradient([(top, (34, 48, 94)), (bottom, (24, 34, 70))])
    rings, _ = seigaiha(full(), 22, 1, top + 6)
    band = paint(band, (70, 88, 140), rings, 0.22)
    strip = Image.new("L", full(), 0)
    ImageDraw.Draw(strip).rectangle((0, dev(top), dev(W), dev(bottom) - 1), fill=255)
    img = paint(img, (60, 50, 60), strip.filter(ImageFilter.GaussianBlur(dev(3))), 0.25)
    img = Image.composite(band, img, strip)
    for y in (top + 3, bottom - 4):
        hline(img, 0, W, y, GOLD)
    # A thin vermilion rule over the score line, with a blossom in its middle.
    rule = RC["rcScore"][1] - 18
    m, dm = mask_layer()
    dm.line((46 * SS, rule * SS, 588 * SS, rule * SS), fill=255, width=round(SS))
    img = paint(img, VERMILION, shrink(m), 0.55)
    img = blossoms(img, [(CW / 2, rule, 8)], rnd)
    # Twig across the top left corner, petals in the margins.
    main = twig(rnd, (-8, 6), (90, 44), (236, 16), 18)
    side = twig(rnd, main[6], (118, 6), (138, 2), 6, 0.8)
    low = twig(rnd, main[11], (170, 40), (196, 44), 4, 0.6)
    flowers = [(*main[4], 12), (*main[9], 11), (*main[14], 10), (*side[-1], 9),
               (*low[-1], 8), (*main[-1], 7), (*side[3], 6), (*main[1], 8)]
    corner = twig(rnd, (646, 30), (600, 10), (548, 14), 7)
    flowers += [(*corner[2], 10), (*corner[5], 8)]
    buds = [(*corner[-1], 2.5), (*main[16], 2.5), (*side[4], 2.5)]
    img = branch(img, [(main, 5), (side, 2.5), (low, 2), (corner, 3.5)], (92, 64, 60), flowers,
                 rnd, buds)
    sea = RC["rcTimeLeft"][3] + 14
    keep = text + [(0, top, W, bottom)]
    img = drifting(img, rnd, 12, (0, 0, CW, RC["rcDisplay"][1]), keep)
    img = drifting(img, rnd, 26, (0, RC["rcDisplay"][3], CW, sea - 12), keep)
    # A seigaiha sea along the foot, below the time left.
    img = waves(img, sea)
    img = drifting(img, rnd, 7, (0, sea - 8, CW, CH), [], opacity=0.9)
    return img


def title_keys(img, word_gap=18, key=40, gap=5, y=116):
    """The title on keycaps: "Kelmora" on paper-white keys, "Typing" on indigo."""
    words = ("Kelmora", "Typing")
    total = key * 13 + gap * 11 + word_gap
    x = round((CW - total) / 2)
    font = ImageFont.truetype(GOTHIC, round(26 * SS))
    big = (img.size[0] * SUPER, img.size[1] * SUPER)
    for wi, word in enumerate(words):
        for ch in word:
            face, side, ink = ((250, 247, 240), (222, 216, 204), INDIGO) if wi == 0 else \
                ((44, 60, 112), (28, 38, 76), (250, 240, 214))
            img = keycap(img, (x, y, x + key, y + 46), face, side, 0.35)
            at = ((x + key / 2) * SS, (y + 28) * SS)
            legend = text_mask(big, at, ch, font, anchor="ms", stroke=round(dev(1)))
            img = paint(img, ink, shrink(legend, img.size))
            x += key + gap
        x += word_gap - gap
    return img


def sun(img, centre, r):
    """A soft morning sun with a faint halo, to rise behind the waves."""
    cx, cy = centre
    halo, d = mask_layer()
    d.ellipse(((cx - r * 1.6) * SS, (cy - r * 1.6) * SS, (cx + r * 1.6) * SS,
               (cy + r * 1.6) * SS), fill=255)
    img = paint(img, (252, 214, 190), shrink(halo).filter(ImageFilter.GaussianBlur(dev(r / 2))),
                0.5)
    disc, d = mask_layer()
    d.ellipse(((cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS), fill=255)
    tone = vgradient([(cy - r, (248, 184, 156)), (cy, (236, 126, 102))])
    return Image.composite(tone, img, shrink(disc))


def top_picture():
    """Title: dawn-lit washi with blossoming twigs, the title on keycaps, and a
    seigaiha sea whose calm strip carries the start prompt."""
    rnd = random.Random(4010)
    img = vgradient([(0, (230, 234, 247)), (150, (250, 244, 238)), (300, (251, 239, 228))])
    img = washi(img, rnd)
    prompt = RC["rcPressReturn"]
    title = (10, 96, CW - 10, 240)
    # Twigs from both upper corners.
    right = twig(rnd, (650, 6), (560, 58), (420, 42), 18)
    right_side = twig(rnd, right[5], (566, 92), (540, 90), 5, 0.8)
    right_up = twig(rnd, right[10], (500, 22), (486, 10), 4, 0.6)
    left = twig(rnd, (-8, 70), (40, 40), (118, 28), 9)
    flowers = [(*right[2], 14), (*right[6], 12), (*right[9], 10), (*right[13], 11),
               (*right[-1], 8), (*right_side[-1], 10), (*right_side[2], 7),
               (*right_up[-1], 9), (*left[3], 11), (*left[-1], 9), (*left[6], 7)]
    buds = [(*right[16], 3), (*right_up[2], 3), (*left[8], 2.5), (*right_side[4], 2.5)]
    img = branch(img, [(right, 6), (right_side, 2.5), (right_up, 2), (left, 4)], (92, 64, 60),
                 flowers, rnd, buds)
    img = title_keys(img)
    # Subtitle in mincho between vermilion rules.
    font = ImageFont.truetype(MINCHO, round(dev(28)))
    sub = text_mask(img.size, (dev(CW / 2), dev(214)), "ローマ字タイピング", font, spacing=dev(7))
    img = paint(img, SUMI, sub)
    box = [v / S for v in sub.getbbox()]
    for x0, x1 in ((box[0] - 96, box[0] - 18), (box[2] + 18, box[2] + 96)):
        hline(img, x0, x1, 214, VERMILION)
    # The sun rising from a seigaiha sea; the prompt lies on its calm strip.
    sea = prompt[1] - 34
    img = sun(img, (CW / 2, sea + 8), 62)
    img = waves(img, sea, calm=(prompt[1] - 6, prompt[3] + 6))
    m, d = mask_layer()  # the sun's glitter on the water, above the calm strip
    for y, half in ((sea + 10, 44), (sea + 16, 30), (sea + 22, 18)):
        for x0, x1 in ((CW / 2 - half, CW / 2 - half / 3), (CW / 2 - half / 5, CW / 2 + half)):
            d.line((x0 * SS, y * SS, x1 * SS, y * SS), fill=255, width=round(2 * SS))
    img = paint(img, (236, 140, 116), shrink(m).filter(ImageFilter.GaussianBlur(dev(1))), 0.45)
    img = drifting(img, rnd, 36, (0, 0, CW, sea - 6), [title])
    img = drifting(img, rnd, 14, (0, sea + 4, CW, CH), [prompt], opacity=0.95)
    return img


def hiscore_picture():
    """Records: an indigo night over washi, a moon, a blossoming twig, a gold
    rule between this game's lines and the records, and a calm sea at the foot."""
    rnd = random.Random(20030410)
    img = vgradient([(0, (12, 16, 40)), (220, (18, 24, 58)), (480, (24, 30, 70))])
    img = washi(img, rnd, mottle=4, fibres=320, fibre_colour=(56, 68, 116), strength=0.25)
    text = bands("rcGameScore", "rcGameMaxCombo", "rcCongrat", "rcHiScore", "rcBestCombo")
    # Stars and a moon above the first line.
    stars, d = mask_layer()
    for _ in range(70):
        x, y, r = rnd.uniform(0, CW), rnd.uniform(0, CH), rnd.choice((0.6, 0.8, 1.1))
        d.ellipse(((x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS), fill=255)
    img = paint(img, (226, 230, 250), keep_out(shrink(stars), text, 8), 0.7)
    img = moon(img, (566, 40), 22)
    # A dark twig from the top left with glowing blossoms.
    main = twig(rnd, (-10, 20), (70, 62), (190, 44), 16)
    side = twig(rnd, main[7], (110, 20), (132, 12), 5, 0.8)
    flowers = [(*main[3], 12), (*main[8], 11), (*main[12], 10), (*main[-1], 8),
               (*side[-1], 9), (*side[2], 6)]
    glow, d = mask_layer()
    for x, y, r in flowers:
        d.ellipse(((x - 2 * r) * SS, (y - 2 * r) * SS, (x + 2 * r) * SS, (y + 2 * r) * SS),
                  fill=255)
    img = paint(img, (200, 120, 160), shrink(glow).filter(ImageFilter.GaussianBlur(dev(10))), 0.25)
    img = branch(img, [(main, 5), (side, 2.5)], (96, 76, 104), flowers, rnd)
    # A gold rule with a blossom between this game's lines and the records.
    y = (RC["rcGameMaxCombo"][3] + RC["rcCongrat"][1]) // 2
    m, d = mask_layer()
    for x0, x1 in ((140, CW / 2 - 18), (CW / 2 + 18, CW - 140)):
        d.line((x0 * SS, y * SS, x1 * SS, y * SS), fill=255, width=round(SS))
    d.ellipse(((CW / 2 - 3) * SS, (y - 3) * SS, (CW / 2 + 3) * SS, (y + 3) * SS), fill=255)
    sakura(d, CW / 2, y, 11, -math.pi / 2, 0)
    img = paint(img, GOLD, shrink(m), 0.85)
    ring, d = mask_layer()
    sakura(d, CW / 2, y, 11, -math.pi / 2, 255)
    inner = shrink(ring).filter(ImageFilter.MinFilter(odd(3)))
    img = paint(img, GOLD, ImageChops.subtract(shrink(ring), inner), 0.9)
    img = waves(img, RC["rcBestCombo"][3] + 16, body=(22, 30, 66), line=(60, 76, 130))
    img = drifting(img, rnd, 48, (0, 0, CW, CH), text + [(534, 8, 598, 72)],
                   colour=(236, 170, 196), opacity=0.8)
    return img


def moon(img, centre, r):
    """A full moon with a faint halo and a mottled face."""
    cx, cy = centre
    m, d = mask_layer()
    d.ellipse(((cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS), fill=255)
    disc = shrink(m)
    img = paint(img, (160, 170, 210), disc.filter(ImageFilter.GaussianBlur(dev(r * 0.6))), 0.35)
    img = paint(img, (246, 238, 214), disc)
    shade = cloud(*full(), random.Random(7), 10)
    return paint(img, (222, 212, 186), ImageChops.multiply(disc, shade), 0.5)


# ---- the icon ---------------------------------------------------------------


def icon_picture(size):
    """The icon at size x size, RGBA: an indigo keycap with a kana on it and, from
    32 pixels up, a sakura blossom at its corner."""
    k = 8 if size < 64 else 4
    n = size * k
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pad, r = n * 0.06, n * 0.18
    d.rounded_rectangle((pad, pad + n * 0.02, n - pad, n - pad), r, fill=(22, 30, 66, 255))
    d.rounded_rectangle((pad, pad, n - pad, n - pad - n * 0.07), r, fill=(40, 56, 108, 255))
    f0, f1 = pad + n * 0.07, n - pad - n * 0.07
    face = vgradient([(round(f0), (66, 86, 150)), (round(f1 - n * 0.08), (46, 62, 118))],
                     (n, n), 1).convert("RGBA")
    fm = Image.new("L", (n, n), 0)
    ImageDraw.Draw(fm).rounded_rectangle((f0, f0 - n * 0.02, f1, f1 - n * 0.1), r * 0.7,
                                         fill=255)
    img = Image.composite(face, img, fm)
    glyph = ImageFont.truetype(GOTHIC, round(n * (0.62 if size > 16 else 0.7)))
    d = ImageDraw.Draw(img)
    d.text((n / 2, n * 0.44), "あ", font=glyph, fill=(252, 246, 232, 255), anchor="mm",
           stroke_width=round(n * (0.012 if size > 16 else 0.03)),
           stroke_fill=(252, 246, 232, 255))
    if size >= 32:
        cx, cy, rr = n * 0.80, n * 0.20, n * 0.19
        ring = Image.new("L", (n, n), 0)
        dr = ImageDraw.Draw(ring)
        sakura(dr, cx, cy, rr * 1.18, -math.pi / 2, 255, 1)
        img.paste((250, 244, 236, 255), (0, 0), ring)
        body = Image.new("L", (n, n), 0)
        sakura(ImageDraw.Draw(body), cx, cy, rr, -math.pi / 2, 255, 1)
        img.paste(PINK + (255,), (0, 0), body)
        d = ImageDraw.Draw(img)
        d.ellipse((cx - rr * 0.3, cy - rr * 0.3, cx + rr * 0.3, cy + rr * 0.3),
                  fill=PINK_DEEP + (255,))
    return img.resize((size, size), Image.BOX)


def indexed(rgba, bpp):
    """Palette and pixel indices of an icon image. Index 0 is black and marks the
    transparent pixels, as the AND mask expects; the icon's own colours (indigo,
    cream, the blossom's pinks) are always in, a median cut fills up the rest."""
    opaque = rgba.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    rgb = Image.new("RGB", rgba.size, (40, 56, 108))
    rgb.paste(rgba.convert("RGB"), (0, 0), opaque)
    fixed = [(22, 30, 66), (40, 56, 108), (252, 246, 232), PINK, PINK_DEEP]
    spare = (1 << bpp) - 1 - len(fixed)
    cut = rgb.quantize(colors=spare, method=Image.Quantize.MEDIANCUT).getpalette()
    colours = fixed + [tuple(cut[i: i + 3]) for i in range(0, spare * 3, 3)]
    colours += [colours[0]] * ((1 << bpp) - 1 - len(colours))
    # Entry 0 repeats entry 1 while mapping, so no opaque pixel lands on it.
    lookup = Image.new("P", (1, 1))
    lookup.putpalette([c for col in [colours[0]] + colours for c in col] * (256 >> bpp))
    q = rgb.quantize(palette=lookup, dither=Image.Dither.NONE)
    idx = [i % (1 << bpp) if a else 0 for i, a in zip(q.getdata(), opaque.getdata())]
    idx = [max(1, i) if a else 0 for i, a in zip(idx, opaque.getdata())]
    return [(0, 0, 0)] + colours, idx, [a == 0 for a in opaque.getdata()]


# ---- file writers -----------------------------------------------------------


def bmp_bytes(img):
    """A 24-bit, uncompressed, bottom-up BMP with a BITMAPINFOHEADER."""
    w, h = img.size
    stride = (w * 3 + 3) & ~3
    rows = []
    raw = img.convert("RGB").tobytes("raw", "BGR")
    for y in range(h - 1, -1, -1):
        row = raw[y * w * 3: (y + 1) * w * 3]
        rows.append(row + b"\0" * (stride - w * 3))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54)
    return head + info + pixels


def packed_rows(values, w, h, bits):
    """Rows bottom-up, bits per value, most significant first, each padded to 4 bytes."""
    stride = ((w * bits + 31) // 32) * 4
    out = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            v, bit = values[y * w + x], x * bits
            row[bit // 8] |= v << (8 - bits - bit % 8)
        out += row
    return bytes(out)


def ico_bytes(images):
    """A classic ICO: per image a BITMAPINFOHEADER (height doubled), the palette,
    the colour (XOR) bits and the transparency (AND) mask."""
    blobs = []
    for rgba, bpp in images:
        w, h = rgba.size
        palette, idx, clear = indexed(rgba, bpp)
        xor = packed_rows(idx, w, h, bpp)
        mask = packed_rows([int(c) for c in clear], w, h, 1)
        info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, bpp, 0, len(xor) + len(mask),
                           0, 0, 0, 0)
        pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
        blobs.append((w, h, bpp, info + pal + xor + mask))
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for w, h, bpp, blob in blobs:
        count = 1 << bpp if bpp < 8 else 0
        out += struct.pack("<BBBBHHII", w, h, count, 0, 1, bpp, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blob for *_, blob in blobs)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)
    print(path, len(data), "bytes")


def render(scale, draw):
    """One picture drawn at scale output pixels per layout pixel."""
    global S, SS
    S, SS = scale, SUPER * scale
    try:
        return draw()
    finally:
        S, SS = 1, SUPER


def png_bytes(img):
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


# The larger sizes, for screens of 1.5 and 2 device pixels per layout pixel.
HIDPI_SCALES = (1.5, 2)


def main():
    pictures = (("top", top_picture), ("game", game_picture), ("hiscore", hiscore_picture))
    for name, draw in pictures:
        write("res/%s.bmp" % name, bmp_bytes(render(1, draw)))
        for scale in HIDPI_SCALES:
            write("res/%s@%gx.png" % (name, scale), png_bytes(render(scale, draw)))
    write("res/icon.ico", ico_bytes([(icon_picture(32), 4), (icon_picture(32), 8),
                                     (icon_picture(16), 4)]))
    for size in (16, 32, 48, 64, 128, 256):
        buf = io.BytesIO()
        icon_picture(size).save(buf, "PNG")
        write("res/icons/kelmora-typing-%d.png" % size, buf.getvalue())


if __name__ == "__main__":
    main()

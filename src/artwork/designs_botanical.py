"""Scene-break designs of the group "botanical": leaves, stems and flowers."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


def leaves_along(points, count, length, width, side_angle=40, both=True, shrink=0.5, start=0.1):
    """Leaves set along the curve through `points`, at `side_angle` to it."""
    path = points
    out = []
    total = len(path) - 1
    for k in range(count):
        t = start + (1 - start) * k / max(1, count - 1) * 0.92
        i = min(int(t * total), total - 1)
        f = t * total - i
        x = path[i][0] + (path[i + 1][0] - path[i][0]) * f
        y = path[i][1] + (path[i + 1][1] - path[i][1]) * f
        a = math.atan2(path[i + 1][1] - path[i][1], path[i + 1][0] - path[i][0])
        ln = length * (1 - shrink * t)
        sides = (1, -1) if both else ((1,) if k % 2 == 0 else (-1,))
        for side in sides:
            b = a + side * math.radians(side_angle)
            out += lens(x, y, x + ln * math.cos(b), y + ln * math.sin(b), width * (1 - shrink * t), bias=0.45)
    return out


def branch(x0, y0, x1, y1, bend, count, length, width):
    mid = ((x0 + x1) / 2, (y0 + y1) / 2 + bend)
    pts = [(x0, y0), mid, (x1, y1)]
    fine = []
    for i in range(21):
        t = i / 20
        fine.append(((1 - t) ** 2 * x0 + 2 * (1 - t) * t * mid[0] + t * t * x1,
                     (1 - t) ** 2 * y0 + 2 * (1 - t) * t * mid[1] + t * t * y1))
    stem = [[("M", x0, y0), ("C", x0 + (mid[0] - x0) * 0.66, y0 + (mid[1] - y0) * 0.66,
              x1 + (mid[0] - x1) * 0.66, y1 + (mid[1] - y1) * 0.66, x1, y1)]]
    return stem, leaves_along(fine, count, length, width)


@design("laurel")
def laurel():
    stem, leaves = branch(900, 290, 140, 100, 110, 7, 150, 56)
    leaves += lens(140, 110, 60, 60, 50)
    return 1800, 400, [stroke(stem + mirror_x(stem, 900), 14), fill(clockwise(leaves + mirror_x(leaves, 900)))]


@design("olive")
def olive():
    stem, leaves = branch(80, 220, 1720, 160, -40, 8, 190, 50)
    olives = ellipse(620, 260, 44, 30, 20) + ellipse(1200, 240, 44, 30, -10) + ellipse(1540, 90, 40, 28, 30)
    return 1800, 340, [stroke(stem, 14), fill(clockwise(leaves + olives))]


@design("sprig")
def sprig():
    stem = [[("M", 300, 380), ("C", 300, 280, 290, 180, 310, 40)]]
    leaves = lens(300, 300, 140, 190, 60) + lens(300, 300, 460, 200, 60) + lens(300, 190, 170, 80, 50)
    leaves += lens(302, 180, 440, 90, 50) + lens(310, 50, 310, -10 + 20, 40)
    return 600, 400, [stroke(stem, 16), fill(clockwise(leaves + lens(310, 60, 300, 10, 50)))]


@design("fern")
def fern():
    pts = [(60, 200), (600, 170), (1200, 150), (1700, 130), (1940, 150)]
    fine = _fine(pts)
    leaflets = leaves_along(fine, 18, 120, 36, side_angle=60, shrink=0.75, start=0.05)
    return 2000, 300, [stroke(smooth(pts), 12), fill(clockwise(leaflets))]


def _fine(pts, n=40):
    from shapes import _spline_points
    return _spline_points(pts, n // (len(pts) - 1))


def ear(x0, y0, x1, y1, grains=6):
    shape = []
    for k in range(grains):
        t = 0.35 + 0.6 * k / (grains - 1)
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        a = math.atan2(y1 - y0, x1 - x0)
        for side in (1, -1):
            b = a + side * math.radians(28)
            shape += lens(x, y, x + 80 * math.cos(b), y + 80 * math.sin(b), 36)
    shape += lens(x1 - (x1 - x0) * 0.05, y1 - (y1 - y0) * 0.05, x1 + (x1 - x0) * 0.06, y1 + (y1 - y0) * 0.06, 30)
    return shape


@design("wheat")
def wheat():
    stems = [[("M", 700, 400), ("C", 660, 300, 520, 160, 300, 90)]]
    stems += mirror_x(stems, 700)
    grain = ear(700, 400, 260, 70) + ear(700, 400, 1140, 70)
    return 1400, 420, [stroke(stems, 14), fill(clockwise(grain))]


@design("rose")
def rose():
    c = (350, 190)
    swirl = spiral(c[0] + 6, c[1] - 4, 14, 130, 2.4, start=0)
    cup = arc(c[0], c[1] + 20, 150, 10, 170)
    leaves = lens(260, 330, 60, 420, 86) + lens(440, 330, 640, 420, 86)
    return 700, 460, [fill(clockwise(leaves)), stroke(swirl + cup, 22)]


@design("tulip")
def tulip():
    cup = [[("M", 150, 60), ("L", 200, 150), ("L", 250, 40), ("L", 300, 150), ("L", 350, 60),
            ("C", 380, 180, 340, 280, 250, 290), ("C", 160, 280, 120, 180, 150, 60), ("Z",)]]
    stem = [[("M", 250, 290), ("C", 250, 380, 245, 460, 250, 560)]]
    leaves = lens(250, 540, 120, 360, 70) + lens(250, 520, 390, 380, 60)
    return 500, 580, [fill(clockwise(cup + leaves)), stroke(stem, 16)]


@design("lotus")
def lotus():
    c, base = 450, 380
    shape = lens(c, base, c, 40, 150)
    for side in (1, -1):
        shape += lens(c, base, c + side * 190, 90, 130)
        shape += lens(c, base, c + side * 360, 220, 100)
    shape = clockwise(shape)
    water = [[("M", 100, 400), ("C", 300, 380, 600, 380, 800, 400)]]
    return 900, 420, [fill(shape), stroke(water, 14)]


def daisy(cx, cy, r, n=12):
    petals = []
    for k in range(n):
        a = 360 * k / n
        petals += ellipse(cx + r * 0.66 * math.cos(math.radians(a)), cy + r * 0.66 * math.sin(math.radians(a)),
                          r * 0.34, r * 0.12, a)
    return petals


@design("daisies")
def daisies():
    flowers = daisy(300, 180, 150) + daisy(700, 160, 130) + daisy(1100, 180, 150)
    centres = circle(300, 180, 36) + circle(700, 160, 31) + circle(1100, 180, 36)
    return 1400, 360, [fill(clockwise(flowers)), fill(centres)]


def mushroom(cx, base, w, h):
    cap = [[("M", cx - w / 2, base - h * 0.55), ("C", cx - w / 2, base - h * 1.15, cx + w / 2, base - h * 1.15,
                                                  cx + w / 2, base - h * 0.55), ("Z",)]]
    stem = [[("M", cx - w * 0.12, base - h * 0.55), ("L", cx + w * 0.12, base - h * 0.55),
             ("C", cx + w * 0.14, base - h * 0.25, cx + w * 0.18, base, cx + w * 0.2, base),
             ("L", cx - w * 0.2, base), ("C", cx - w * 0.18, base, cx - w * 0.14, base - h * 0.25,
                                         cx - w * 0.12, base - h * 0.55), ("Z",)]]
    return cap, stem


@design("mushrooms")
def mushrooms():
    shapes, stems = [], []
    for cx, w, h in ((300, 300, 300), (620, 220, 220), (840, 160, 170)):
        cap, stem = mushroom(cx, 340, w, h)
        shapes += cap
        stems += stem
    spots = circle(250, 150, 22) + circle(340, 120, 18) + circle(600, 200, 16)
    return 1000, 360, [fill(clockwise(shapes) + reverse(clockwise(spots)), even_odd=True),
                       fill(clockwise(stems))]


def oak_leaf(x0, y0, x1, y1, width):
    """A lobed oak leaf from its stalk at (x0, y0) to its tip at (x1, y1):
    a narrow blade with round lobes along both sides."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    shape = lens(x0, y0, x1, y1, width * 0.55, bias=0.55)
    for t, r in ((0.3, 0.2), (0.5, 0.24), (0.7, 0.2), (0.86, 0.14)):
        for side in (1, -1):
            off = width * (0.32 if t < 0.8 else 0.2)
            shape += circle(x0 + ux * length * t + nx * off * side, y0 + uy * length * t + ny * off * side, width * r)
    return clockwise(shape)


@design("acorn")
def acorn():
    nut = ellipse(900, 250, 70, 95)
    cup = [[("M", 815, 200), ("C", 815, 110, 985, 110, 985, 200), ("Z",)]]
    stalk = [[("M", 900, 130), ("L", 910, 70)]]
    leaves = oak_leaf(800, 220, 380, 160, 170) + oak_leaf(1000, 220, 1420, 160, 170)
    return 1800, 400, [fill(clockwise(nut + cup)), fill(leaves), stroke(stalk, 18)]


@design("lavender")
def lavender():
    stems, buds = [], []
    for angle in (-20, 0, 20):
        a = math.radians(angle)
        base = (350, 580)
        top = (350 + 480 * math.sin(a), 580 - 480 * math.cos(a))
        stems += [[("M",) + base, ("L",) + top]]
        for k in range(7):
            t = 0.45 + 0.55 * k / 6
            x, y = base[0] + (top[0] - base[0]) * t, base[1] + (top[1] - base[1]) * t
            for side in (1, -1):
                buds += ellipse(x + side * 22 * math.cos(a), y + side * 22 * math.sin(a), 24, 15,
                                angle + side * 50)
    return 700, 600, [stroke(stems, 12), fill(clockwise(buds))]


def ivy(cx, cy, size, degrees):
    leaf = [[("M", 0, -0.55), ("C", 0.3, -0.9, 0.8, -0.6, 0.55, -0.15), ("L", 0.9, 0.1), ("C", 0.6, 0.35, 0.3, 0.4, 0, 0.95),
             ("C", -0.3, 0.4, -0.6, 0.35, -0.9, 0.1), ("L", -0.55, -0.15), ("C", -0.8, -0.6, -0.3, -0.9, 0, -0.55),
             ("Z",)]]
    return move(rotate(scale(leaf, size / 2), degrees), cx, cy)


@design("ivy-vine")
def ivy_vine():
    vine = sine(60, 2340, 150, 60, 4)
    leaves = []
    for k in range(8):
        x = 60 + (k + 0.5) * 2280 / 8
        up = k % 2 == 0
        leaves += ivy(x, 150 + (-1 if up else 1) * 72, 140, 180 if up else 0)
    return 2400, 300, [stroke(vine, 14), fill(clockwise(leaves))]


def blossom_flower(cx, cy, r):
    petals = []
    for k in range(5):
        a = -90 + 72 * k
        p = move(heart(0, 0, r * 0.72), 0, -r * 0.46)
        petals += move(rotate(p, a + 90), cx, cy)
    return petals


@design("blossom")
def blossom():
    twig = [[("M", 60, 300), ("C", 400, 260, 800, 120, 1340, 140)]]
    flowers = blossom_flower(520, 200, 170) + blossom_flower(1020, 130, 130)
    buds = circle(1300, 140, 30) + lens(300, 270, 240, 180, 50)
    return 1400, 340, [stroke(twig, 18), fill(clockwise(flowers + buds))]


@design("clover")
def clover():
    c = (230, 220)
    leaves = []
    for k in range(4):
        h = move(rotate(heart(0, 0, 150), 0), 0, -88)
        leaves += move(rotate(h, 45 + 90 * k), c[0], c[1])
    stem = [[("M", 230, 240), ("C", 250, 360, 300, 440, 360, 500)]]
    return 460, 520, [fill(clockwise(leaves)), stroke(stem, 18)]


@design("berries")
def berries():
    stem = [[("M", 60, 110), ("C", 400, 140, 900, 140, 1340, 100)]]
    leaves = lens(300, 128, 200, 30, 60) + lens(700, 135, 820, 30, 60) + lens(1100, 125, 1000, 30, 56)
    fruit = []
    for cx in (480, 900, 1220):
        for dx, dy in ((0, 70), (-45, 130), (45, 130), (0, 190)):
            fruit += circle(cx + dx, 110 + dy - 10, 38)
    return 1400, 340, [stroke(stem, 14), fill(clockwise(leaves + fruit))]

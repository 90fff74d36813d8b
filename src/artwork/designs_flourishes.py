"""Scene-break designs of the group "flourishes": the pen's curls."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


@design("swash")
def swash():
    pts = [(40, 150), (300, 60), (700, 40), (1100, 130), (1500, 200), (1900, 160), (2260, 70), (2360, 110)]
    return 2400, 240, [fill(brush(pts, [2, 22, 46, 30, 46, 30, 12, 2]))]


def scroll_arm(cx, cy, length, r, flip=1):
    """A line ending in a spiral that curls up, towards +x."""
    sp = spiral(cx + length, cy - r * flip, r, 6, 1.3, start=90 * flip, clockwise_turn=flip < 0)
    return [[("M", cx, cy)] + [("C", cx + length * 0.4, cy, cx + length * 0.8, cy, cx + length, cy)] + sp[0][1:]]


@design("scrolls")
def scrolls():
    s = smooth([(1200, 120), (1000, 60), (760, 60), (560, 160), (330, 190), (220, 130), (260, 70), (330, 90)])
    shape = s + mirror_x(s, 1200)
    return 2400, 240, [stroke(shape, 18), fill(diamond(1200, 120, 60, 80))]


@design("volutes")
def volutes():
    left = spiral(560, 150, 10, 110, 2.2, start=200, clockwise_turn=False)
    left = [left[0] + [("C", 720, 260, 980, 200, 1180, 150)]]
    return 2400, 300, [stroke(left + mirror_x(left, 1200), 20), fill(circle(1200, 150, 30))]


@design("infinity")
def infinity():
    pts = []
    for i in range(33):
        t = 2 * math.pi * i / 32
        d = 1 + math.sin(t) ** 2
        pts.append((400 + 350 * math.cos(t) / d, 150 + 350 * math.sin(t) * math.cos(t) / d))
    return 800, 300, [stroke(smooth(pts[:-1], closed=True), 30)]


@design("garland")
def garland():
    shape = []
    for x0, x1 in ((120, 820), (820, 1580), (1580, 2280)):
        shape += [[("M", x0, 50), ("C", x0 + 150, 240, x1 - 150, 240, x1, 50)]]
    drops = []
    for x in (120, 820, 1580, 2280):
        drops += circle(x, 50, 30)
    for x0, x1 in ((120, 820), (820, 1580), (1580, 2280)):
        m = (x0 + x1) / 2
        drops += teardrop(m, 230, 26, 60, 0)
    return 2400, 280, [stroke(shape, 16), fill(clockwise(drops))]


@design("crest")
def crest():
    c = 600
    flame = teardrop(c, 250, 60, 200, 0)
    arm = smooth([(c - 40, 300), (c - 160, 320), (c - 300, 250), (c - 330, 150), (c - 260, 100), (c - 200, 150),
                  (c - 240, 200)])
    low = smooth([(c - 50, 330), (c - 200, 370), (c - 420, 330), (c - 520, 260)])
    return 1200, 400, [fill(flame), stroke(arm + mirror_x(arm, c) + low + mirror_x(low, c), 18)]


def wing(cx, cy, span, height):
    """A spread wing to the right of (cx, cy): layered feather tips."""
    shape = []
    for k in range(5):
        t = k / 4
        tip = (cx + span * (0.45 + 0.55 * (1 - t * 0.5)), cy - height * (0.9 - t * 0.95))
        shape += lens(cx + 20, cy - 10 + t * 30, tip[0], tip[1], height * (0.2 - t * 0.02), bias=0.3)
    return shape


@design("wings")
def wings():
    w = wing(640, 250, 560, 220)
    return 1300, 320, [fill(clockwise(w + mirror_x(w, 650))), fill(circle(650, 250, 40))]


@design("curls")
def curls():
    pts = []
    for i in range(6 * 12 + 1):
        t = i / 12 * 2 * math.pi
        pts.append((120 + 300 * t / (2 * math.pi) - 110 * math.sin(t), 130 - 90 * math.cos(t)))
    return 2200, 260, [stroke(smooth(pts), 16)]


@design("ribbon")
def ribbon():
    band = [[("M", 400, 70), ("C", 800, 20, 1400, 20, 1800, 70), ("L", 1800, 190), ("C", 1400, 140, 800, 140, 400, 190),
             ("Z",)]]
    tail = polygon([(420, 110), (120, 110), (220, 170), (120, 230), (480, 230), (480, 180)])
    folds = tail + mirror_x(tail, 1100)
    return 2200, 260, [fill(clockwise(band)), fill(clockwise(folds))]


@design("pendant")
def pendant():
    rules = [[("M", 60, 60), ("C", 500, 60, 800, 90, 1000, 160)]]
    rules += mirror_x(rules, 1200)
    drop = teardrop(1200, 290, 70, 130, 0)
    hook = circle(1200, 160, 34) + circle(1200, 160, 18)
    return 2400, 380, [stroke(rules, 16), fill(drop), fill(hook, even_odd=True)]


@design("paisley")
def paisley():
    outer = [[("M", 330, 60), ("C", 450, 70, 480, 230, 380, 320), ("C", 300, 390, 140, 380, 90, 290),
              ("C", 40, 200, 110, 110, 200, 130), ("C", 270, 145, 290, 200, 250, 230), ("C", 310, 200, 310, 120, 250, 90),
              ("C", 280, 60, 310, 58, 330, 60), ("Z",)]]
    inner = [[("M", 320, 150), ("C", 380, 200, 370, 290, 300, 320), ("C", 230, 345, 160, 320, 150, 270),
              ("C", 230, 290, 300, 240, 320, 150), ("Z",)]]
    return 500, 420, [fill(clockwise(outer) + reverse(clockwise(inner)), even_odd=True), fill(circle(250, 280, 20))]


@design("fan")
def fan():
    c = (450, 400)
    shape = []
    for k in range(9):
        a0 = 200 + k * 140 / 9
        shape += sector(c[0], c[1], 360, a0 + 1.5, a0 + 140 / 9 - 1.5)
    shape = clockwise(shape)
    hub = circle(c[0], c[1] - 10, 40)
    return 900, 440, [fill(shape + hub)]

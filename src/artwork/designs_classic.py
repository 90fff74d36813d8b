"""Scene-break designs of the group "classic": the book designer's own."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


@design("line")
def line():
    return 2810, 33, [fill("M5 5L2805 5L2805 28L5 28Z")]


@design("dinkus")
def dinkus():
    shape = []
    for cx in (220, 620, 1020):
        shape += asterisk(cx, 132, 105, n=6, width=0.2)
    return 1240, 264, [fill(clockwise(shape))]


@design("asterism")
def asterism():
    shape = asterisk(300, 130, 110, width=0.2) + asterisk(165, 370, 110, width=0.2) + asterisk(435, 370, 110, width=0.2)
    return 600, 500, [fill(clockwise(shape))]


@design("three-dots")
def three_dots():
    return 900, 120, [fill(circle(210, 60, 44) + circle(450, 60, 44) + circle(690, 60, 44))]


def ivy_leaf():
    """A heart-shaped ivy leaf hanging from a curled stem (460 x 476)."""
    leaf = [[("M", 232, 168),
             ("C", 262, 112, 330, 96, 372, 132),
             ("C", 424, 176, 414, 262, 372, 322),
             ("C", 334, 376, 282, 418, 236, 466),
             ("C", 190, 418, 132, 378, 96, 322),
             ("C", 56, 262, 46, 178, 98, 134),
             ("C", 142, 98, 204, 112, 232, 168), ("Z",)]]
    stem = [[("M", 234, 176), ("C", 228, 110, 196, 54, 136, 34), ("C", 92, 20, 50, 40, 52, 78),
             ("C", 54, 108, 90, 116, 108, 94)]]
    return leaf, stem


@design("hedera")
def hedera():
    leaf, stem = ivy_leaf()
    return 460, 476, [fill(leaf), stroke(stem, 28)]


@design("swelled-rule")
def swelled_rule():
    return 2400, 110, [fill(swell(30, 2370, 55, 64))]


@design("rule-diamond")
def rule_diamond():
    shape = bar(40, 1060, 100, 16) + bar(1340, 2360, 100, 16) + diamond(1200, 100, 190, 190)
    return 2400, 200, [fill(shape)]


@design("double-rule")
def double_rule():
    return 2600, 90, [fill(bar(20, 2580, 24, 18) + bar(20, 2580, 66, 18))]


@design("rule-dots")
def rule_dots():
    shape = bar(40, 1000, 60, 14) + bar(1400, 2360, 60, 14)
    for cx in (1100, 1200, 1300):
        shape += circle(cx, 60, 26)
    return 2400, 120, [fill(shape)]


@design("three-diamonds")
def three_diamonds():
    shape = diamond(230, 110, 130, 150) + diamond(500, 110, 180, 210) + diamond(770, 110, 130, 150)
    return 1000, 220, [fill(shape)]


@design("printers-flower")
def printers_flower():
    """A fleuron: four heart-shaped petals round a centre, leaves between."""
    c = 270
    shape = []
    for k in range(4):
        petal = move(heart(0, 0, 190), 0, -98)  # point towards the centre
        shape += move(rotate(petal, 90 * k), c, c)
        shape += lens(c, c, c + 230 * math.cos(math.radians(45 + 90 * k)), c + 230 * math.sin(math.radians(45 + 90 * k)),
                      62)
    ring = circle(c, c, 46) + circle(c, c, 24)
    return 540, 540, [fill(clockwise(shape)), fill(ring, even_odd=True)]


def little_flower(cx, cy, r, petals=6):
    shape = []
    for k in range(petals):
        a = math.radians(-90 + 360 * k / petals)
        shape += ellipse(cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.45, r * 0.27,
                         math.degrees(a))
    return shape


@design("flower-rule")
def flower_rule():
    shape = taper(1040, 60, 130, 16) + taper(1360, 2340, 130, 16)
    shape += little_flower(1200, 130, 120)
    return 2400, 260, [fill(clockwise(shape)), fill(circle(1200, 130, 34) + circle(1200, 130, 18), even_odd=True)]


@design("scrolled-rule")
def scrolled_rule():
    # a rule that rolls up into a scroll at each end, and a bud at the middle
    left = spiral(260, 110, 70, 8, 1.4, start=90, clockwise_turn=True)
    left = [[("M", 1120, 180), ("L", 260, 180)] + left[0][1:]]
    right = mirror_x(left, 1200)
    bud = diamond(1200, 180, 70, 90)
    return 2400, 240, [stroke(left + right, 18), fill(bud)]


@design("inscription")
def inscription():
    shape = lens(40, 60, 1130, 60, 26, bias=0.8) + lens(2360, 60, 1270, 60, 26, bias=0.8)
    shape += diamond(1200, 60, 60, 70)
    return 2400, 120, [fill(clockwise(shape))]


@design("greek-key")
def greek_key():
    # square hooks joined along the bottom: a running meander
    top, bottom, unit = 30, 210, 216
    path = [("M", 30, bottom)]
    x = 30
    for _ in range(11):
        path += [("L", x + 180, bottom), ("L", x + 180, top), ("L", x + 36, top), ("L", x + 36, bottom - 72),
                 ("L", x + 112, bottom - 72), ("L", x + 112, top + 72), ("M", x + 180, bottom)]
        x += unit
    path[-1] = ("L", x - unit + 180, bottom)
    path = path[:-1]
    return 2420, 240, [stroke([path], 20)]


@design("bracket-rule")
def bracket_rule():
    # a horizontal brace, its point upwards in the middle
    y0, y1 = 150, 40
    half = [[("M", 40, y0 + 10), ("C", 40, 95, 90, 95, 200, 95), ("L", 1000, 95),
             ("C", 1120, 95, 1180, 80, 1200, y1)]]
    return 2400, 180, [stroke(half + mirror_x(half, 1200), 22)]

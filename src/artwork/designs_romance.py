"""Scene-break designs of the group "romance": hearts, roses and rings."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


@design("heart")
def heart_design():
    return 420, 380, [fill(heart(210, 190, 400))]


@design("three-hearts")
def three_hearts():
    shape = heart(220, 170, 220) + heart(600, 160, 300) + heart(980, 170, 220)
    return 1200, 320, [fill(shape)]


@design("heart-rule")
def heart_rule():
    rules = taper(1040, 60, 150, 18) + taper(1360, 2340, 150, 18)
    return 2400, 300, [fill(clockwise(rules)), fill(heart(1200, 150, 300))]


@design("heart-swash")
def heart_swash():
    curl = smooth([(760, 170), (560, 200), (380, 150), (300, 90), (350, 40), (420, 70), (400, 120)])
    tail = smooth([(380, 150), (220, 200), (60, 170)])
    return 1800, 320, [fill(heart(900, 165, 280)), stroke(curl + tail + mirror_x(curl + tail, 900), 16)]


@design("twin-hearts")
def twin_hearts():
    return 760, 420, [stroke(heart(290, 210, 400) + heart(470, 210, 400), 26)]


@design("arrow-heart")
def arrow_heart():
    shaft = [[("M", 120, 300), ("L", 1260, 80)]]
    head = polygon([(1320, 68), (1206, 56), (1244, 86), (1226, 130)])
    fletch = []
    for k in range(3):
        x, y = 120 + k * 50, 300 - k * 50 * 220 / 1140
        fletch += [[("M", x, y), ("L", x - 50, y - 70)], [("M", x, y), ("L", x - 14, y + 78)]]
    return 1400, 400, [fill(heart(700, 200, 340)), stroke(shaft + fletch, 16), fill(head)]


@design("winged-heart")
def winged_heart():
    feathers = []
    for k in range(4):
        t = k / 3
        feathers += lens(520, 200 + t * 30, 120 + t * 120, 80 + t * 150, 70 - t * 14, bias=0.35)
    return 1400, 400, [fill(heart(700, 210, 300)), fill(clockwise(feathers + mirror_x(feathers, 700)))]


@design("rose-stem")
def rose_stem():
    stem = [[("M", 60, 220), ("C", 700, 250, 1400, 160, 2000, 190)]]
    thorns = []
    for x in (400, 900, 1500):
        thorns += polygon([(x - 22, 220 - (x - 60) * 0.02), (x + 22, 218 - (x - 60) * 0.02), (x + 30, 180 - (x - 60) * 0.02)])
    leaves = lens(700, 215, 880, 110, 70) + lens(1200, 200, 1380, 300, 70)
    bud = [[("M", 2000, 190), ("C", 2000, 90, 2150, 50, 2260, 70), ("C", 2340, 120, 2340, 260, 2240, 300),
            ("C", 2140, 320, 2000, 290, 2000, 190), ("Z",)]]
    sepals = lens(2020, 190, 1920, 120, 50) + lens(2020, 190, 1920, 270, 50)
    return 2400, 360, [stroke(stem, 16), fill(clockwise(thorns + leaves + sepals)),
                       fill(clockwise(bud) + reverse(clockwise(_rose_cut())), even_odd=True)]


def _rose_cut():
    return [[("M", 2100, 110), ("C", 2200, 90, 2280, 150, 2250, 220), ("C", 2220, 190, 2160, 150, 2100, 150), ("Z",)],
            [("M", 2060, 220), ("C", 2120, 260, 2200, 270, 2260, 240), ("C", 2220, 290, 2120, 290, 2060, 250), ("Z",)]]


@design("letter")
def letter():
    envelope = rect(40, 40, 520, 340) + rect(68, 68, 464, 284)
    flap = polyline([(68, 72), (300, 240), (532, 72)])
    return 600, 420, [fill(envelope, even_odd=True), stroke(flap, 22), fill(heart(300, 250, 130))]


@design("rings")
def rings():
    gem = diamond(260, 70, 90, 90)
    return 760, 460, [stroke(circle(260, 280, 150) + circle(500, 280, 150), 30), fill(gem)]


@design("heart-key")
def heart_key():
    bow = heart(230, 170, 300)
    hole = heart(230, 160, 140)
    shaft = rect(370, 150, 960, 40)
    bits = rect(1160, 190, 40, 90) + rect(1250, 190, 40, 60)
    return 1400, 340, [fill(bow + hole, even_odd=True), fill(shaft + bits)]


@design("lace")
def lace():
    edge = [("M", 40, 60)]
    holes = []
    for i in range(12):
        x = 40 + i * 193
        edge.append(("C", x + 10, 220, x + 183, 220, x + 193, 60))
        holes += circle(x + 96, 110, 30)
    edge += [("L", 2356, 30), ("L", 40, 30), ("Z",)]
    lace_shape = clockwise([edge]) + reverse(clockwise(holes))
    return 2400, 200, [fill(lace_shape, even_odd=True)]


@design("bow")
def bow():
    loop = [[("M", 400, 180), ("C", 300, 40, 80, 20, 70, 130), ("C", 60, 240, 300, 240, 400, 180), ("Z",)]]
    hole = [[("M", 330, 175), ("C", 270, 110, 140, 90, 135, 140), ("C", 130, 190, 260, 200, 330, 175), ("Z",)]]
    tail = polygon([(390, 190), (250, 400), (310, 390), (340, 440), (420, 200)])
    half = clockwise(loop) + reverse(clockwise(hole))
    knot = ellipse(400, 185, 50, 60)
    return 800, 460, [fill(half + mirror_x(half, 400), even_odd=True),
                      fill(clockwise(tail + mirror_x(tail, 400) + knot))]

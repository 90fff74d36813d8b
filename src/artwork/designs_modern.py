"""Scene-break designs of the group "modern": plain geometry."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


@design("short-rule")
def short_rule():
    return 900, 40, [fill(bar(0, 900, 20, 22))]


@design("thick-rule")
def thick_rule():
    return 2400, 80, [fill(bar(20, 2380, 40, 56))]


@design("bold-dots")
def bold_dots():
    return 1400, 200, [fill(row(circle(100, 100, 70), 5, 300))]


@design("fading-dots")
def fading_dots():
    shape = []
    sizes = [20, 32, 46, 62, 46, 32, 20]
    x = 160
    for i, r in enumerate(sizes):
        shape += circle(x, 80, r)
        x += 230
    return 1700, 160, [fill(shape)]


@design("dash-dot")
def dash_dot():
    shape = capsule(40, 620, 40, 36) + circle(800, 40, 30) + capsule(980, 1420, 40, 36) + circle(1600, 40, 30)
    shape += capsule(1780, 2360, 40, 36)
    return 2400, 80, [fill(shape)]


@design("wave")
def wave():
    return 795, 270, [stroke("M22 135C122 -15 272 -15 397 135C523 285 673 285 773 135", 35)]


@design("ripples")
def ripples():
    shape = []
    for r in (110, 220, 330):
        shape += arc(900, 40, r * 2.4, 20, 160, ry=r * 0.65)
    return 1800, 300, [stroke(shape, 18)]


@design("zigzag")
def zigzag():
    pts = [(30 + i * 120, 40 if i % 2 else 160) for i in range(17)]
    return 2000, 200, [stroke(polyline(pts), 26)]


@design("chevrons")
def chevrons():
    shape = []
    for i in range(5):
        x = 180 + i * 260
        shape += polygon([(x - 70, 20), (x + 30, 20), (x + 130, 110), (x + 30, 200), (x - 70, 200), (x + 30, 110)])
    return 1500, 220, [fill(shape)]


@design("pause")
def pause():
    return 300, 340, [fill(rounded_rect(40, 20, 80, 300, 22) + rounded_rect(180, 20, 80, 300, 22))]


@design("ring-dot")
def ring_dot():
    ring = circle(165, 165, 150) + circle(165, 165, 112)
    return 330, 330, [fill(ring, even_odd=True), fill(circle(165, 165, 52))]


@design("rings-row")
def rings_row():
    shape = []
    for i in range(5):
        shape += circle(230 + i * 235, 140, 120)
    return 1400, 280, [stroke(shape, 20)]


@design("open-circle")
def open_circle():
    return 320, 320, [stroke(circle(160, 160, 136), 26)]


@design("offset-rules")
def offset_rules():
    return 2400, 110, [fill(bar(20, 1500, 28, 22) + bar(900, 2380, 82, 22))]


@design("steps")
def steps():
    return 2240, 190, [stroke("M20 170L970 170L970 20L2220 20", 30)]


@design("square-trio")
def square_trio():
    shape = rect(120, 60, 100, 100) + rect(430, 40, 140, 140) + rect(780, 60, 100, 100)
    return 1000, 220, [fill(shape)]


@design("triangles")
def triangles():
    shape = []
    for i, x in enumerate((200, 500, 800)):
        shape += polygon([(x, 30), (x + 110, 200), (x - 110, 200)]) if i != 1 else \
            polygon([(x - 120, 20), (x + 120, 20), (x, 210)])
    return 1000, 230, [fill(shape)]


@design("slashes")
def slashes():
    shape = []
    for x in (200, 350, 500):
        shape += [[("M", x - 50, 230), ("L", x + 50, 30)]]
    return 700, 260, [stroke(shape, 34)]


@design("plus-trio")
def plus_trio():
    shape = []
    for x in (200, 500, 800):
        shape += polygon([(x - 22, 30), (x + 22, 30), (x + 22, 88), (x + 80, 88), (x + 80, 132), (x + 22, 132),
                          (x + 22, 190), (x - 22, 190), (x - 22, 132), (x - 80, 132), (x - 80, 88), (x - 22, 88)])
    return 1000, 220, [fill(shape)]


@design("brackets")
def brackets():
    left = polyline([(380, 30), (300, 30), (300, 230), (380, 230)])
    right = polyline([(820, 30), (900, 30), (900, 230), (820, 230)])
    return 1200, 260, [stroke(left + right, 30), fill(circle(600, 130, 34))]


@design("deco-fan")
def deco_fan():
    c, base = 1200, 300
    shape = []
    for k in range(7):
        a0 = 180 + k * 180 / 7 + 2
        a1 = 180 + (k + 1) * 180 / 7 - 2
        shape += sector(c, base, 250, a0, a1)
    shape = clockwise(shape)
    rules = bar(60, 900, 285, 14) + bar(1500, 2340, 285, 14) + bar(300, 900, 240, 10) + bar(1500, 2100, 240, 10)
    return 2400, 320, [fill(shape), fill(rules)]


@design("scales")
def scales():
    shape = []
    for r in range(2):
        for i in range(8 - r):
            cx = 150 + i * 180 + r * 90
            shape += arc(cx, 60 + r * 80, 90, 0, 180)
    return 1600, 240, [stroke(shape, 16)]


@design("beads")
def beads():
    shape = bar(40, 2360, 60, 8)
    for i in range(7):
        cx = 300 + i * 300
        shape += ellipse(cx, 60, 70, 44) if i % 2 == 0 else circle(cx, 60, 26)
    return 2400, 120, [fill(shape)]


@design("pilcrow")
def pilcrow():
    bowl = [[("M", 160, 20), ("L", 160, 270), ("C", 70, 270, 20, 210, 20, 145), ("C", 20, 70, 80, 20, 160, 20),
             ("Z",)]]
    stems = rect(150, 20, 140, 36) + rect(160, 20, 36, 440) + rect(254, 20, 36, 440)
    return 320, 480, [fill(clockwise(bowl + stems))]


@design("section")
def section():
    upper = smooth([(205, 70), (150, 32), (90, 55), (98, 120), (200, 185), (228, 250), (180, 300)])
    lower = smooth([(95, 410), (150, 448), (210, 425), (202, 360), (100, 295), (72, 230), (120, 180)])
    return 300, 480, [stroke(upper + lower, 32)]


@design("comma-dots")
def comma_dots():
    comma = [[("M", 450, 190), ("C", 450, 140, 520, 140, 520, 190), ("C", 520, 250, 480, 290, 430, 310),
              ("L", 422, 296), ("C", 456, 276, 470, 250, 466, 226), ("C", 458, 226, 450, 214, 450, 190), ("Z",)]]
    comma = fit(comma, 440, 70, 560, 300)
    return 1000, 340, [fill(circle(190, 170, 38) + circle(810, 170, 38)), fill(clockwise(comma))]


@design("brush-stroke")
def brush_stroke():
    pts = [(40, 90), (400, 70), (900, 80), (1400, 62), (1900, 78), (2360, 60)]
    return 2400, 150, [fill(brush(pts, [4, 62, 74, 66, 50, 6]))]


@design("half-circles")
def half_circles():
    shape = []
    for i in range(5):
        cx = 160 + i * 270
        shape += sector(cx, 140, 110, 180, 360) if i % 2 == 0 else sector(cx, 60, 110, 0, 180)
    return 1400, 200, [fill(clockwise(shape))]


@design("arrowheads")
def arrowheads():
    left = bar(40, 960, 80, 14) + polygon([(920, 20), (1120, 80), (920, 140), (970, 80)])
    right = mirror_x(left, 1200)
    return 2400, 160, [fill(clockwise(left + right))]

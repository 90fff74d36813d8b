"""Scene-break designs of the group "scifi": machines, signals and space."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


@design("atom")
def atom():
    c = (350, 280)
    orbits = []
    for d in (0, 60, 120):
        orbits += rotate(ellipse(0, 0, 300, 100), d)
    orbits = move(orbits, c[0], c[1])
    return 700, 560, [stroke(orbits, 18), fill(circle(c[0], c[1], 48))]


@design("rocket")
def rocket():
    body = [[("M", 1300, 180), ("C", 1220, 90, 1060, 90, 900, 100), ("L", 500, 100), ("L", 500, 260), ("L", 900, 260),
             ("C", 1060, 270, 1220, 270, 1300, 180), ("Z",)]]
    fins = polygon([(560, 100), (420, 30), (480, 100)]) + polygon([(560, 260), (420, 330), (480, 260)])
    window = circle(980, 180, 40)
    flame = teardrop(450, 180, 48, 250, -90)
    return 1400, 360, [fill(clockwise(body + fins) + reverse(window), even_odd=True),
                       fill(flame), stroke(polyline([(60, 130), (240, 130)]) + polyline([(40, 230), (200, 230)]), 14)]


@design("circuit")
def circuit():
    lines = polyline([(80, 130), (500, 130), (580, 50), (1000, 50)]) + polyline([(500, 130), (900, 130), (980, 210),
                                                                                 (1400, 210)])
    lines += polyline([(1400, 210), (1500, 130), (1900, 130), (1980, 50), (2320, 50)]) + \
        polyline([(1900, 130), (2320, 130)]) + polyline([(1500, 130), (1400, 50), (1140, 50)])
    pads = []
    for x, y in ((80, 130), (1000, 50), (1140, 50), (2320, 50), (2320, 130)):
        pads += circle(x, y, 34) + circle(x, y, 16)
    chip = rect(1120, 170, 160, 80)
    return 2400, 260, [stroke(lines, 16), fill(pads, even_odd=True), fill(chip)]


@design("pulse")
def pulse():
    pts = [(40, 160), (800, 160), (880, 120), (940, 160), (1020, 160), (1080, 260), (1160, 30), (1240, 280),
           (1300, 160), (1380, 160), (1460, 110), (1540, 160), (2360, 160)]
    return 2400, 300, [stroke(polyline(pts), 22)]


@design("sound-wave")
def sound_wave():
    shape = []
    heights = [20, 50, 90, 60, 130, 200, 150, 240, 180, 110, 170, 80, 50, 90, 30]
    for k, h in enumerate(heights):
        x = 200 + k * 114
        shape += rounded_rect(x - 22, 150 - h / 2 - 10, 44, h + 20, 22)
    return 2000, 300, [fill(shape)]


@design("hexagons")
def hexagons():
    shape = []
    r = 110
    for k in range(7):
        cx = 150 + k * r * 1.75
        cy = 120 if k % 2 == 0 else 220
        shape += regular(cx, cy, r, 6, start=0)
    return 1600, 340, [stroke(shape, 16)]


@design("crosshair")
def crosshair():
    c = 250
    lines = polyline([(c, 20), (c, 160)]) + polyline([(c, 340), (c, 480)]) + polyline([(20, c), (160, c)]) + \
        polyline([(340, c), (480, c)])
    return 500, 500, [stroke(circle(c, c, 180), 22), stroke(lines, 20), fill(circle(c, c, 24))]


@design("scanner")
def scanner():
    shape = capsule(1000, 1400, 60, 50)
    x0, x1 = 1000, 1400
    for k, (w, t) in enumerate(((160, 40), (110, 30), (70, 22), (40, 16))):
        gap = 50
        x1 += gap
        x0 -= gap
        shape += capsule(x1, x1 + w, 60, t) + capsule(x0 - w, x0, 60, t)
        x1 += w
        x0 -= w
    brackets = polyline([(120, 20), (60, 20), (60, 100), (120, 100)]) + polyline([(2280, 20), (2340, 20), (2340, 100),
                                                                                  (2280, 100)])
    return 2400, 120, [fill(shape), stroke(brackets, 14)]


@design("binary")
def binary():
    bits = "1011001110100110"
    ones, zeros = [], []
    for k, b in enumerate(bits):
        x = 120 + k * 120
        if b == "1":
            ones += rounded_rect(x - 15, 40, 30, 120, 10)
        else:
            zeros += ellipse(x, 100, 40, 60) + ellipse(x, 100, 16, 36)
    return 2040, 200, [fill(ones), fill(zeros, even_odd=True)]


@design("prompt")
def prompt():
    chevron = polyline([(80, 60), (220, 150), (80, 240)])
    cursor = rect(290, 210, 180, 40)
    return 560, 300, [stroke(chevron, 40), fill(cursor)]


@design("code")
def code():
    left = polyline([(260, 60), (90, 180), (260, 300)])
    right = polyline([(640, 60), (810, 180), (640, 300)])
    slash = polyline([(510, 40), (390, 320)])
    return 900, 360, [stroke(left + right + slash, 40)]


@design("braces")
def braces():
    left = [[("M", 300, 40), ("C", 200, 40, 220, 100, 220, 160), ("C", 220, 200, 200, 210, 150, 210),
             ("C", 200, 210, 220, 220, 220, 260), ("C", 220, 320, 200, 380, 300, 380)]]
    return 900, 420, [stroke(left + mirror_x(left, 450), 36), fill(circle(450, 210, 30))]


@design("redacted")
def redacted():
    shape = rect(40, 30, 420, 60) + rect(520, 30, 760, 60) + rect(1340, 30, 300, 60) + rect(1700, 30, 660, 60)
    return 2400, 120, [fill(shape)]


@design("glitch")
def glitch():
    shape = rect(40, 80, 700, 40) + rect(760, 60, 260, 40) + rect(1040, 100, 400, 40) + rect(1460, 70, 240, 40)
    shape += rect(1720, 80, 640, 40) + rect(900, 140, 120, 16) + rect(1500, 40, 160, 14) + rect(300, 130, 90, 12)
    return 2400, 200, [fill(shape)]


def gear(cx, cy, r, teeth):
    pts = []
    for k in range(teeth * 4):
        a = math.radians(360 * k / (teeth * 4))
        rr = r if k % 4 in (1, 2) else r * 0.8
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts) + circle(cx, cy, r * 0.32)


@design("gears")
def gears():
    return 900, 500, [fill(gear(320, 280, 200, 12) + gear(660, 170, 140, 9), even_odd=True)]


@design("flying-saucer")
def flying_saucer():
    dome = [[("M", 300, 200), ("C", 300, 80, 600, 80, 600, 200), ("Z",)]]
    disc = ellipse(450, 230, 400, 70)
    lights = circle(250, 240, 18) + circle(450, 260, 18) + circle(650, 240, 18)
    beam = polygon([(380, 300), (520, 300), (640, 490), (260, 490)])
    return 900, 500, [fill(clockwise(disc) + reverse(lights), even_odd=True), fill(dome),
                      stroke(polyline([(360, 340), (300, 480)]) + polyline([(540, 340), (600, 480)]), 12)]


@design("dna")
def dna():
    a = sine(60, 2340, 150, 110, 4)
    b = sine(60, 2340, 150, 110, 4, phase=math.pi)
    rungs = []
    for k in range(1, 32):
        x = 60 + k * 2280 / 32
        y = 110 * math.sin(2 * math.pi * 4 * (x - 60) / 2280)
        if abs(y) > 30:
            rungs += polyline([(x, 150 - y * 0.8), (x, 150 + y * 0.8)])
    return 2400, 300, [stroke(a + b, 22), stroke(rungs, 12)]


@design("satellite")
def satellite():
    body = rotate(rect(520, 140, 160, 140), 0)
    panels = rect(100, 150, 360, 120) + rect(740, 150, 360, 120)
    for x in (100, 740):
        for k in range(4):
            panels += rect(x + 14 + k * 87, 164, 72, 40) + rect(x + 14 + k * 87, 216, 72, 40)
    arms = polyline([(460, 210), (520, 210)]) + polyline([(680, 210), (740, 210)])
    dish = [[("M", 540, 140), ("C", 560, 60, 640, 60, 660, 140), ("Z",)]]
    return 1200, 320, [fill(body + dish), fill(panels, even_odd=True), stroke(arms, 16)]

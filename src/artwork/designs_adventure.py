"""Scene-break designs of the group "adventure": sea, trail and camp."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


def compass_star(c, long, short, points=4, waist=0.16, start=-90):
    shape = []
    for k in range(points):
        a = math.radians(start + 360 * k / points)
        w = math.radians(360 / points / 2)
        tip = (c + long * math.cos(a), c + long * math.sin(a))
        l = (c + short * waist * 2.2 * math.cos(a - w), c + short * waist * 2.2 * math.sin(a - w))
        r = (c + short * waist * 2.2 * math.cos(a + w), c + short * waist * 2.2 * math.sin(a + w))
        shape += polygon([(c, c), l, tip, r])
    return clockwise(shape)


@design("compass")
def compass():
    c = 300
    main = compass_star(c, 280, 280, 4, 0.2)
    minor = compass_star(c, 170, 170, 4, 0.2, start=-45)
    return 600, 600, [fill(main + minor), stroke(circle(c, c, 200), 16)]


@design("anchor")
def anchor():
    ring = circle(240, 60, 40) + circle(240, 60, 20)
    shank = rect(224, 100, 32, 400)
    stock = rounded_rect(130, 140, 220, 30, 15)
    arms = [[("M", 60, 330), ("C", 70, 450, 160, 510, 240, 510), ("C", 320, 510, 410, 450, 420, 330)]]
    flukes = polygon([(40, 360), (60, 300), (110, 360)]) + polygon([(440, 360), (420, 300), (370, 360)])
    return 480, 560, [fill(ring, even_odd=True), fill(clockwise(shank + stock + flukes)), stroke(arms, 30)]


@design("waves")
def waves():
    shape = []
    for k in range(5):
        x = 60 + k * 440
        shape += [[("M", x, 250), ("C", x + 100, 250, x + 170, 160, x + 230, 100),
                   ("C", x + 280, 60, x + 360, 70, x + 380, 120), ("C", x + 340, 100, x + 300, 130, x + 320, 170),
                   ("C", x + 350, 220, x + 420, 250, x + 440, 250)]]
    return 2300, 300, [stroke(shape, 22)]


@design("sea")
def sea():
    shape = sine(80, 2320, 60, 14, 6) + sine(300, 2100, 110, 12, 5, phase=1.0) + sine(600, 1800, 160, 10, 3, phase=2.0)
    return 2400, 200, [stroke(shape, 16)]


@design("ship")
def ship():
    hull = [[("M", 60, 520), ("L", 840, 520), ("C", 800, 600, 740, 640, 660, 640), ("L", 220, 640),
             ("C", 150, 640, 100, 600, 60, 520), ("Z",)]]
    mast = rect(436, 60, 28, 460)
    sails = [[("M", 420, 90), ("C", 330, 200, 300, 320, 310, 460), ("L", 420, 460), ("Z",)],
             [("M", 480, 140), ("C", 600, 230, 640, 340, 650, 460), ("L", 480, 460), ("Z",)],
             [("M", 420, 480), ("L", 160, 480), ("C", 230, 380, 320, 320, 420, 300), ("Z",)]]
    flag = polygon([(464, 60), (560, 80), (464, 100)])
    water = sine(40, 860, 680, 14, 3)
    return 900, 720, [fill(clockwise(hull + mast + sails + flag)), stroke(water, 16)]


@design("helm")
def helm():
    c = 310
    spokes, handles = [], []
    for k in range(8):
        a = math.radians(360 * k / 8)
        spokes += polyline([(c + 40 * math.cos(a), c + 40 * math.sin(a)), (c + 250 * math.cos(a), c + 250 * math.sin(a))])
        handles += ellipse(c + 270 * math.cos(a), c + 270 * math.sin(a), 34, 20, math.degrees(a))
    return 620, 620, [stroke(circle(c, c, 190), 34), stroke(spokes, 22), fill(clockwise(handles + circle(c, c, 56)))]


@design("lighthouse")
def lighthouse():
    tower = polygon([(300, 220), (400, 220), (440, 640), (260, 640)])
    bands = polygon([(288, 340), (412, 340), (418, 400), (282, 400)]) + \
        polygon([(276, 480), (424, 480), (430, 540), (270, 540)])
    lamp = rect(300, 130, 100, 80) + polygon([(280, 130), (350, 70), (420, 130)]) + rect(270, 210, 160, 20)
    beams = polygon([(300, 150), (40, 90), (40, 210)]) + polygon([(400, 150), (660, 90), (660, 210)])
    rock = [[("M", 180, 640), ("L", 520, 640), ("C", 500, 670, 200, 670, 180, 640), ("Z",)]]
    return 700, 680, [fill(clockwise(tower) + reverse(clockwise(bands)), even_odd=True),
                      fill(clockwise(lamp + rock)), fill(clockwise(beams))]


@design("mountains")
def mountains():
    ridge = polygon([(40, 400), (420, 120), (600, 260), (900, 40), (1180, 300), (1380, 170), (1700, 400)])
    # snow lines below the two high peaks
    snow = polyline([(830, 92), (870, 120), (900, 100), (930, 124), (968, 92)]) + \
        polyline([(372, 156), (400, 172), (425, 158), (452, 176), (470, 158)])
    return 1740, 420, [fill(clockwise(ridge)), stroke(snow, 11)]


def pine(cx, base, h):
    w = h * 0.45
    pts = [(cx, base - h)]
    tiers = 4
    for i in range(1, tiers + 1):
        y = base - h + h * 0.85 * i / tiers
        pts.append((cx + w * i / tiers, y))
        if i < tiers:
            pts.append((cx + w * i / tiers * 0.45, y))
    right = pts[1:]
    left = [(2 * cx - x, y) for x, y in right[::-1]]
    trunk_top = base - h * 0.15
    return polygon(pts[:1] + right + [(cx + h * 0.06, trunk_top), (cx + h * 0.06, base), (cx - h * 0.06, base),
                                      (cx - h * 0.06, trunk_top)] + left)


@design("pines")
def pines():
    shape = []
    for cx, h in ((200, 300), (420, 420), (640, 340), (860, 440), (1080, 320), (1300, 400), (1520, 300)):
        shape += pine(cx, 450, h)
    return 1720, 460, [fill(clockwise(shape))]


@design("treasure-map")
def treasure_map():
    trail = dashes([(60, 220), (400, 100), (800, 240), (1200, 110), (1600, 230), (1900, 150)], 50, 40, 20)
    x = polyline([(1960, 80), (2120, 240)]) + polyline([(2120, 80), (1960, 240)])
    return 2200, 300, [fill(clockwise(trail)), stroke(x, 36)]


@design("rope")
def rope():
    shape = []
    for k in range(22):
        x = 60 + k * 104
        shape += lens(x, 110, x + 130, 30, 50)
    return 2400, 140, [fill(clockwise(shape))]


@design("arrow")
def arrow():
    shaft = rect(240, 92, 1960, 16)
    head = polygon([(2360, 100), (2160, 30), (2200, 100), (2160, 170)])
    feathers = []
    for k in range(3):
        x = 80 + k * 80
        feathers += polygon([(x, 30), (x + 60, 30), (x + 160, 94), (x + 100, 94)])
        feathers += polygon([(x, 170), (x + 60, 170), (x + 160, 106), (x + 100, 106)])
    return 2400, 200, [fill(clockwise(shaft + head + feathers))]


@design("feather")
def feather():
    # barbs swept back along a curved shaft, longest in the middle
    shaft = [(60, 250), (600, 200), (1200, 150), (1740, 120)]
    barbs = []
    n = 26
    for k in range(n):
        t = 0.25 + 0.75 * k / (n - 1)
        x = 60 + 1680 * t
        y = 250 - 130 * t
        size = math.sin(math.pi * min(1.0, (t - 0.2) / 0.82)) * 110 + 30
        for side in (1, -1):
            a = math.radians(180 + 35) if side > 0 else math.radians(180 - 35)
            ex = x + size * 1.2 * math.cos(a) * -1
            ey = y - side * size
            barbs += lens(x, y, x - size * 0.55, y - side * size, 34)
    return 1800, 320, [fill(clockwise(barbs)), stroke(smooth(shaft), 14)]


@design("horseshoe")
def horseshoe():
    outer = [[("M", 80, 480), ("L", 40, 240), ("C", 20, 110, 120, 30, 250, 30), ("C", 380, 30, 480, 110, 460, 240),
              ("L", 420, 480), ("L", 330, 480), ("L", 360, 250), ("C", 370, 170, 320, 120, 250, 120),
              ("C", 180, 120, 130, 170, 140, 250), ("L", 170, 480), ("Z",)]]
    holes = []
    for x, y in ((90, 300), (80, 200), (130, 100), (410, 300), (420, 200), (370, 100)):
        holes += circle(x, y, 14)
    return 500, 500, [fill(clockwise(outer) + reverse(holes), even_odd=True)]


@design("cactus")
def cactus():
    trunk = rounded_rect(640, 80, 110, 400, 55)
    left = [[("M", 650, 330), ("L", 560, 330), ("C", 520, 330, 500, 300, 500, 260), ("L", 500, 180)]]
    right = [[("M", 740, 280), ("L", 830, 280), ("C", 870, 280, 890, 250, 890, 210), ("L", 890, 140)]]
    ground = [[("M", 60, 480), ("C", 500, 470, 1000, 490, 1340, 475)]]
    sun = circle(1150, 140, 70)
    small = rounded_rect(250, 320, 60, 160, 30)
    return 1400, 500, [fill(trunk + sun + small), stroke(left + right, 50), stroke(ground, 16)]


def paw(cx, cy, size, degrees):
    s = size / 100
    shape = ellipse(0, 20 * s, 34 * s, 28 * s)
    for dx, dy in ((-38, -22), (-14, -44), (14, -44), (38, -22)):
        shape += ellipse(dx * s, dy * s, 12 * s, 15 * s)
    return move(rotate(clockwise(shape), degrees), cx, cy)


@design("paw-prints")
def paw_prints():
    shape = []
    for k in range(6):
        shape += paw(160 + k * 330, 110 if k % 2 == 0 else 200, 120, 90)
    return 1960, 300, [fill(shape)]


@design("campfire")
def campfire():
    fire = fit(flame(), 170, 40, 430, 450)
    logs = polyline([(100, 520), (500, 440)]) + polyline([(100, 440), (500, 520)])
    return 600, 560, [fill(fire, even_odd=True), stroke(logs, 44)]


@design("wind-star")
def wind_star():
    c = 300
    main = compass_star(c, 285, 285, 8, 0.1)
    minor = compass_star(c, 180, 180, 8, 0.09, start=-90 + 22.5)
    return 600, 600, [fill(clockwise(main + minor)), stroke(circle(c, c, 120), 12)]

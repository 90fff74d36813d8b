"""Scene-break designs of the group "mystery": the dark and the uncanny."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


@design("skull")
def skull():
    head = [[("M", 220, 30), ("C", 340, 30, 410, 110, 410, 220), ("C", 410, 290, 370, 320, 340, 340),
             ("L", 340, 420), ("L", 100, 420), ("L", 100, 340), ("C", 70, 320, 30, 290, 30, 220),
             ("C", 30, 110, 100, 30, 220, 30), ("Z",)]]
    eyes = ellipse(150, 220, 55, 60) + ellipse(290, 220, 55, 60)
    nose = polygon([(220, 280), (245, 330), (195, 330)])
    teeth = rect(150, 380, 22, 40) + rect(209, 380, 22, 40) + rect(268, 380, 22, 40)
    return 440, 460, [fill(clockwise(head) + reverse(clockwise(eyes + nose + teeth)), even_odd=True)]


def bat(cx, cy, size):
    s = size / 400
    wing = [[("M", 0, -20), ("C", 60, -70, 140, -90, 200, -60), ("C", 180, -30, 185, 0, 200, 20),
             ("C", 160, 0, 130, 10, 120, 40), ("C", 90, 10, 60, 20, 50, 50), ("C", 40, 20, 20, 20, 0, 40), ("Z",)]]
    body = ellipse(0, 10, 26, 44) + polygon([(-22, -20), (-16, -62), (0, -34), (16, -62), (22, -20)])
    shape = clockwise(wing + mirror_x(wing, 0) + body)
    return move(scale(shape, s), cx, cy)


@design("bats")
def bats():
    shape = bat(300, 200, 480) + bat(800, 130, 360) + bat(1260, 210, 420)
    return 1600, 340, [fill(shape)]


@design("raven")
def raven():
    body = [[("M", 180, 170), ("C", 220, 110, 300, 100, 340, 130), ("L", 420, 140), ("L", 350, 165),
             ("C", 380, 220, 360, 300, 300, 350), ("L", 620, 420), ("L", 560, 440), ("L", 260, 380),
             ("C", 170, 360, 130, 270, 180, 170), ("Z",)]]
    legs = [[("M", 250, 380), ("L", 240, 470)], [("M", 300, 385), ("L", 300, 470)]]
    perch = polyline([(80, 470), (640, 470)])
    eye = circle(290, 150, 12)
    return 700, 500, [fill(clockwise(body) + reverse(eye), even_odd=True), stroke(legs + perch, 14)]


@design("spider")
def spider():
    thread = polyline([(250, 0), (250, 380)])
    body = ellipse(250, 520, 70, 85) + circle(250, 420, 45)
    legs = []
    for side in (1, -1):
        for k, (dx, dy, ex, ey) in enumerate(((110, -60, 190, -10), (130, -10, 220, 60), (130, 40, 210, 130),
                                              (100, 80, 160, 190))):
            legs += [[("M", 250, 470 + k * 15), ("L", 250 + side * dx, 470 + dy), ("L", 250 + side * ex, 470 + ey)]]
    return 500, 680, [stroke(thread, 11), fill(body), stroke(legs, 16)]


@design("cobweb")
def cobweb():
    c = (450, 0)
    spokes = []
    for k in range(7):
        a = math.radians(10 + 160 * k / 6)
        spokes += polyline([c, (c[0] + 440 * math.cos(a), c[1] + 440 * math.sin(a))])
    rings = []
    for r in (120, 230, 340, 430):
        pts = []
        for k in range(7):
            a = math.radians(10 + 160 * k / 6)
            pts.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
        sub = [("M",) + pts[0]]
        for p, q in zip(pts, pts[1:]):
            mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
            sub.append(("C", mx - (mx - c[0]) * 0.08, my - (my - c[1]) * 0.08,
                        mx - (mx - c[0]) * 0.08, my - (my - c[1]) * 0.08, q[0], q[1]))
        rings.append(sub)
    return 900, 460, [stroke(spokes, 11), stroke(rings, 11)]


@design("candle")
def candle():
    body = [[("M", 90, 250), ("L", 210, 250), ("L", 210, 560), ("L", 90, 560), ("Z",)]]
    drip = [[("M", 150, 250), ("C", 150, 300, 170, 330, 170, 310), ("C", 170, 290, 180, 270, 200, 250), ("Z",)]]
    flame = teardrop(150, 170, 36, 120, 0)
    holder = [[("M", 40, 560), ("L", 260, 560), ("L", 240, 600), ("L", 60, 600), ("Z",)]]
    wick = polyline([(150, 250), (150, 205)])
    return 300, 620, [fill(clockwise(body + holder + drip)), fill(flame), stroke(wick, 11)]


@design("keyhole")
def keyhole():
    plate = rounded_rect(30, 30, 300, 460, 150)
    hole = circle(180, 200, 60) + polygon([(160, 240), (200, 240), (230, 380), (130, 380)])
    return 360, 520, [fill(clockwise(plate) + reverse(clockwise(hole)), even_odd=True)]


@design("old-key")
def old_key():
    bow = circle(180, 150, 120) + circle(180, 150, 70)
    deco = circle(180, 150, 26)
    shaft = rect(300, 132, 960, 36)
    bit = polygon([(1140, 168), (1140, 260), (1180, 260), (1180, 220), (1220, 220), (1220, 260), (1260, 260), (1260, 168)])
    collar = rect(330, 112, 30, 76) + rect(390, 112, 30, 76)
    return 1400, 300, [fill(bow, even_odd=True), fill(clockwise(shaft + bit + collar + deco))]


@design("magnifier")
def magnifier():
    handle = [[("M", 400, 300), ("L", 620, 460)]]
    return 700, 500, [stroke(circle(270, 200, 160), 40), stroke(handle, 50)]


def foot(cx, cy, degrees, left):
    """A bare footprint, toes up before turning: sole, heel and five toes."""
    sole = [[("M", 0, -50), ("C", 40, -50, 46, -10, 36, 30), ("C", 30, 60, 34, 90, 0, 96),
             ("C", -30, 96, -32, 60, -26, 30), ("C", -20, 0, -40, -50, 0, -50), ("Z",)]]
    toes = circle(-22, -78, 15) + circle(4, -86, 13) + circle(26, -80, 11) + circle(40, -66, 9) + circle(48, -48, 8)
    shape = clockwise(sole + toes)
    if left:
        shape = mirror_x(shape, 0)
    return move(rotate(shape, degrees), cx, cy)


@design("footprints")
def footprints():
    shape = []
    for k in range(7):
        left = k % 2 == 0
        shape += foot(180 + k * 290, 110 if left else 190, 90, not left)
    return 2100, 300, [fill(clockwise(shape))]


@design("drip")
def drip():
    top = [("M", 60, 20), ("L", 2340, 20), ("L", 2340, 70)]
    x = 2340
    for cx, length in ((2100, 120), (1750, 220), (1300, 160), (900, 260), (500, 140), (240, 90)):
        top += [("L", cx + 40, 70), ("C", cx + 40, 90, cx + 30, length, cx + 30, length + 40),
                ("C", cx + 30, length + 80, cx - 30, length + 80, cx - 30, length + 40),
                ("C", cx - 30, length, cx - 40, 90, cx - 40, 70)]
    top += [("L", 60, 70), ("Z",)]
    drops = circle(900, 330, 22) + circle(1750, 310, 18)
    return 2400, 360, [fill(clockwise([top] + drops))]


@design("barbed-wire")
def barbed_wire():
    a = sine(40, 2360, 100, 22, 10)
    b = sine(40, 2360, 100, 22, 10, phase=math.pi)
    barbs = []
    for k in range(5):
        x = 240 + k * 480
        barbs += polyline([(x - 50, 40), (x + 50, 160)]) + polyline([(x + 50, 40), (x - 50, 160)])
    return 2400, 200, [stroke(a + b, 14), stroke(barbs, 14)]


@design("coffin")
def coffin():
    outer = polygon([(120, 20), (240, 20), (330, 170), (270, 600), (90, 600), (30, 170)])
    inner = polygon([(130, 50), (230, 50), (300, 172), (248, 572), (112, 572), (60, 172)])
    cross = rect(162, 150, 36, 260) + rect(112, 220, 136, 36)
    return 360, 620, [fill(outer + inner, even_odd=True), fill(cross)]


@design("graveyard")
def graveyard():
    def stone(cx, w, h):
        base = 380
        return [[("M", cx - w / 2, base), ("L", cx - w / 2, base - h + w / 2),
                 ("C", cx - w / 2, base - h - w * 0.1, cx + w / 2, base - h - w * 0.1, cx + w / 2, base - h + w / 2),
                 ("L", cx + w / 2, base), ("Z",)]]
    stones = stone(400, 180, 240) + stone(1400, 200, 280) + stone(1900, 150, 190)
    cross = rect(880, 100, 40, 280) + rect(810, 160, 180, 40)
    ground = [[("M", 60, 385), ("C", 600, 360, 1600, 400, 2340, 380)]]
    rip = rect(1370, 220, 60, 14) + rect(1393, 200, 14, 120)
    return 2400, 420, [fill(clockwise(stones) + reverse(clockwise(rip)), even_odd=True), fill(cross),
                       stroke(ground, 18)]


@design("crack")
def crack():
    main = polyline([(40, 130), (320, 110), (420, 160), (700, 100), (820, 170), (1100, 120), (1200, 60), (1400, 150),
                     (1650, 110), (1800, 170), (2060, 120), (2360, 140)])
    branches = polyline([(700, 100), (760, 30)]) + polyline([(1400, 150), (1470, 230)]) + \
        polyline([(1100, 120), (1040, 200)]) + polyline([(1800, 170), (1880, 240)])
    return 2400, 260, [stroke(main, 18), stroke(branches, 12)]


@design("eye")
def eye():
    lid = [[("M", 60, 220), ("C", 260, 30, 640, 30, 840, 220), ("C", 640, 410, 260, 410, 60, 220), ("Z",)]]
    inner = [[("M", 110, 220), ("C", 290, 70, 610, 70, 790, 220), ("C", 610, 370, 290, 370, 110, 220), ("Z",)]]
    iris = circle(450, 220, 120) + circle(450, 220, 50)
    lashes = []
    for k in range(5):
        t = 0.2 + 0.6 * k / 4
        x = 60 + 780 * t
        lashes += polyline([(x, 80 + abs(t - 0.5) * 150), (x + (t - 0.5) * 80, 20 + abs(t - 0.5) * 150)])
    return 900, 420, [fill(lid + inner, even_odd=True), fill(iris, even_odd=True), stroke(lashes, 14)]


@design("snake")
def snake():
    pts = [(80, 200), (400, 80), (800, 220), (1200, 80), (1600, 220), (1900, 130)]
    body = brush(pts, [6, 40, 54, 60, 60, 56])
    head = ellipse(1940, 120, 70, 46, -20)
    tongue = polyline([(2000, 100), (2080, 80), (2110, 50)]) + polyline([(2080, 80), (2120, 95)])
    return 2200, 300, [fill(clockwise(body + head)), stroke(tongue, 11)]


@design("hourglass")
def hourglass():
    frame = rect(40, 20, 300, 36) + rect(40, 544, 300, 36)
    glass = [[("M", 80, 56), ("L", 300, 56), ("C", 300, 180, 220, 260, 200, 300), ("C", 220, 340, 300, 420, 300, 544),
              ("L", 80, 544), ("C", 80, 420, 160, 340, 180, 300), ("C", 160, 260, 80, 180, 80, 56), ("Z",)]]
    sand = polygon([(110, 544), (270, 544), (190, 450)]) + polygon([(140, 180), (240, 180), (190, 250)])
    return 380, 600, [fill(frame), stroke(glass, 18), fill(sand)]


@design("black-cat")
def black_cat():
    cat = [[("M", 180, 140), ("L", 150, 40), ("L", 220, 100), ("C", 250, 90, 280, 90, 310, 100), ("L", 380, 40),
            ("L", 350, 140), ("C", 380, 190, 370, 240, 330, 270), ("C", 420, 330, 440, 450, 400, 560),
            ("L", 140, 560), ("C", 100, 450, 120, 330, 200, 270), ("C", 160, 240, 150, 190, 180, 140), ("Z",)]]
    tail = [[("M", 380, 540), ("C", 480, 540, 500, 440, 450, 400)]]
    eyes = ellipse(230, 190, 16, 22) + ellipse(300, 190, 16, 22)
    return 520, 600, [fill(clockwise(cat) + reverse(clockwise(eyes)), even_odd=True), stroke(tail, 30)]

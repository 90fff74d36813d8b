"""Scene-break designs of the group "everyday": the desk, the window, the day."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


@design("open-book")
def open_book():
    page = [[("M", 400, 110), ("C", 320, 60, 180, 50, 40, 80), ("L", 40, 380), ("C", 180, 350, 320, 360, 400, 410),
             ("Z",)]]
    inner = [[("M", 380, 140), ("C", 310, 100, 190, 90, 70, 110), ("L", 70, 350), ("C", 190, 330, 310, 340, 380, 380),
              ("Z",)]]
    left = clockwise(page) + reverse(clockwise(inner))
    lines = []
    for k in range(4):
        y = 160 + k * 50
        lines += [[("M", 110, y), ("C", 200, y - 10, 280, y, 340, y + 20)]]
    return 800, 440, [fill(left + mirror_x(left, 400), even_odd=True), stroke(lines + mirror_x(lines, 400), 12)]


@design("quill")
def quill():
    vane = [[("M", 1500, 40), ("C", 1300, 60, 1000, 180, 820, 300), ("C", 860, 300, 900, 290, 940, 280),
             ("C", 920, 300, 900, 320, 880, 330), ("C", 1100, 300, 1400, 180, 1500, 40), ("Z",)]]
    shaft = [[("M", 1480, 60), ("L", 760, 350)]]
    nib = polygon([(770, 340), (720, 380), (750, 350)])
    line = [[("M", 60, 370), ("C", 250, 340, 450, 390, 700, 370)]]
    return 1600, 400, [fill(clockwise(vane + nib)), stroke(shaft, 12), stroke(line, 14)]


@design("ink")
def ink():
    shape = teardrop(200, 250, 50, 120) + teardrop(450, 230, 75, 170) + teardrop(740, 210, 100, 200)
    return 900, 340, [fill(clockwise(shape))]


@design("coffee")
def coffee():
    cup = [[("M", 80, 220), ("L", 400, 220), ("C", 400, 380, 340, 440, 240, 440), ("C", 140, 440, 80, 380, 80, 220),
            ("Z",)]]
    handle = [[("M", 395, 260), ("C", 480, 250, 480, 350, 380, 360)]]
    saucer = ellipse(240, 470, 210, 30)
    steam = [[("M", 180, 190), ("C", 140, 150, 220, 120, 180, 60)], [("M", 280, 190), ("C", 240, 150, 320, 120, 280, 40)]]
    return 500, 520, [fill(clockwise(cup + saucer)), stroke(handle, 30), stroke(steam, 18)]


@design("music")
def music():
    heads = ellipse(200, 360, 60, 44, -20) + ellipse(500, 320, 60, 44, -20) + ellipse(820, 380, 60, 44, -20)
    stems = rect(250, 80, 22, 280) + rect(550, 40, 22, 280) + rect(870, 100, 22, 280)
    beam = polygon([(250, 80), (572, 40), (572, 100), (250, 140)])
    flag = [[("M", 892, 100), ("C", 950, 160, 990, 190, 960, 280), ("C", 970, 220, 930, 190, 892, 180), ("Z",)]]
    return 1000, 440, [fill(clockwise(heads + stems + beam + flag))]


@design("staff")
def staff():
    lines = []
    for k in range(5):
        lines += polyline([(60, 100 + k * 45), (2340, 100 + k * 45)])
    notes = []
    for k, step in enumerate((4, 2, 3, 1, 2, 0, 3)):
        x = 500 + k * 260
        y = 100 + step * 45 + 22
        notes += ellipse(x, y, 34, 24, -20) + rect(x + 24, y - 110, 12, 110)
    clef = smooth([(240, 320), (230, 30), (170, 60), (180, 140), (290, 190), (270, 280), (170, 260), (200, 190)])
    return 2400, 340, [stroke(lines, 11), fill(clockwise(notes)), stroke(clef, 18)]


@design("butterfly")
def butterfly():
    upper = [[("M", 350, 240), ("C", 300, 100, 160, 20, 70, 60), ("C", 20, 110, 80, 240, 350, 250), ("Z",)]]
    lower = [[("M", 350, 260), ("C", 160, 260, 90, 360, 140, 430), ("C", 200, 480, 320, 400, 350, 270), ("Z",)]]
    wings = clockwise(upper + lower)
    body = ellipse(350, 270, 22, 140)
    antennae = [[("M", 345, 140), ("C", 330, 80, 300, 50, 270, 40)], [("M", 355, 140), ("C", 370, 80, 400, 50, 430, 40)]]
    return 700, 500, [fill(wings + mirror_x(wings, 350) + body), stroke(antennae, 12)]


def bird(cx, cy, span):
    s = span / 2
    return [[("M", cx - s, cy - s * 0.2), ("C", cx - s * 0.6, cy - s * 0.5, cx - s * 0.2, cy - s * 0.4, cx, cy),
             ("C", cx + s * 0.2, cy - s * 0.4, cx + s * 0.6, cy - s * 0.5, cx + s, cy - s * 0.2)]]


@design("birds")
def birds():
    shape = bird(300, 220, 300) + bird(700, 140, 240) + bird(1050, 230, 200) + bird(1350, 120, 160)
    return 1600, 320, [stroke(shape, 20)]


def snowflake(cx, cy, r):
    arms = []
    for k in range(6):
        a = math.radians(60 * k - 90)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        arms += polyline([(cx, cy), (ex, ey)])
        for t in (0.55,):
            bx, by = cx + r * t * math.cos(a), cy + r * t * math.sin(a)
            for side in (1, -1):
                b = a + side * math.radians(45)
                arms += polyline([(bx, by), (bx + r * 0.3 * math.cos(b), by + r * 0.3 * math.sin(b))])
    return arms


@design("snowflakes")
def snowflakes():
    shape = snowflake(250, 200, 150) + snowflake(750, 200, 180) + snowflake(1250, 200, 150)
    return 1500, 400, [stroke(shape, 18)]


@design("rain")
def rain():
    drops = []
    for k in range(11):
        x = 120 + k * 130
        y = 90 if k % 2 == 0 else 190
        drops += teardrop(x, y, 30, 80, 0)
    return 1600, 300, [fill(clockwise(drops))]


@design("umbrella")
def umbrella():
    canopy = [("M", 40, 300), ("C", 40, 120, 180, 40, 310, 40), ("C", 440, 40, 580, 120, 580, 300)]
    for k in range(4):
        x1 = 580 - k * 135
        x0 = x1 - 135
        canopy.append(("C", x1 - 30, 260, x0 + 30, 260, x0, 300))
    canopy.append(("Z",))
    handle = [[("M", 310, 280), ("L", 310, 520), ("C", 310, 590, 220, 590, 220, 520)]]
    return 620, 600, [fill(clockwise([canopy])), stroke(handle, 26)]


def maple(cx, cy, size, degrees):
    s = size / 200
    pts = [(0, -100), (20, -55), (45, -65), (38, -20), (90, -40), (78, -10), (100, 5), (55, 30), (62, 55), (15, 40),
           (8, 90), (-8, 90), (-15, 40), (-62, 55), (-55, 30), (-100, 5), (-78, -10), (-90, -40), (-38, -20), (-45, -65),
           (-20, -55)]
    leaf = polygon([(x * s, y * s) for x, y in pts])
    stalk = polygon([(-4 * s, 88 * s), (4 * s, 88 * s), (10 * s, 130 * s), (4 * s, 132 * s)])
    return move(rotate(clockwise(leaf + stalk), degrees), cx, cy)


@design("maple-leaves")
def maple_leaves():
    shape = maple(300, 220, 300, -25) + maple(800, 200, 340, 10) + maple(1300, 230, 280, 35)
    return 1600, 460, [fill(shape)]


@design("clock")
def clock():
    c = 250
    ticks = []
    for k in range(12):
        a = math.radians(30 * k)
        r0 = 160 if k % 3 else 140
        ticks += polyline([(c + r0 * math.cos(a), c + r0 * math.sin(a)), (c + 185 * math.cos(a), c + 185 * math.sin(a))])
    hands = polyline([(c, c), (c, 110)]) + polyline([(c, c), (c + 90, c + 50)])
    return 500, 500, [stroke(circle(c, c, 220), 26), stroke(ticks, 12), stroke(hands, 24)]


@design("paper-plane")
def paper_plane():
    plane = polygon([(1540, 60), (1000, 240), (1160, 280)]) + polygon([(1540, 60), (1180, 300), (1220, 380)])
    fold = polygon([(1540, 60), (1160, 280), (1180, 300)])
    trail = dashes([(60, 330), (400, 380), (700, 300), (900, 290)], 50, 36, 16)
    return 1600, 400, [fill(clockwise(plane + fold)), fill(clockwise(trail))]


@design("film-strip")
def film_strip():
    strip = rect(40, 30, 2320, 200)
    holes = []
    for k in range(24):
        x = 70 + k * 96
        holes += rect(x, 46, 44, 30) + rect(x, 184, 44, 30)
    frames = []
    for k in range(5):
        frames += rect(90 + k * 456, 96, 400, 68)
    return 2400, 260, [fill(strip + holes + frames, even_odd=True)]


@design("teapot")
def teapot():
    pot = [[("M", 180, 200), ("L", 480, 200), ("C", 560, 260, 560, 420, 470, 470), ("L", 190, 470),
            ("C", 100, 420, 100, 260, 180, 200), ("Z",)]]
    lid = [[("M", 220, 200), ("C", 230, 130, 430, 130, 440, 200), ("Z",)]] + circle(330, 120, 26)
    spout = [[("M", 140, 290), ("C", 80, 280, 60, 220, 30, 170), ("L", 60, 160), ("C", 90, 200, 120, 230, 150, 240),
              ("Z",)]]
    handle = [[("M", 530, 260), ("C", 650, 240, 650, 420, 520, 420)]]
    return 700, 500, [fill(clockwise(pot + lid + spout)), stroke(handle, 32)]


@design("book-stack")
def book_stack():
    books = rounded_rect(80, 380, 540, 90, 14) + rounded_rect(120, 280, 480, 90, 14) + \
        rotate(rounded_rect(100, 190, 500, 80, 14), -4, 350, 230)
    bands = rect(160, 400, 20, 50) + rect(520, 400, 20, 50) + rect(200, 300, 20, 50) + rect(480, 300, 20, 50)
    return 700, 500, [fill(clockwise(books) + reverse(bands), even_odd=True)]

"""Scene-break designs of the group "night": moons, stars and planets."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


def crescent_shape(cx, cy, r, cut=0.45, degrees=0.0):
    """A crescent of radius r, hollow towards +x (turned by degrees)."""
    # two arcs: the outer circle's left side and an inner arc offset to the right
    d = r * cut
    ri = r * 0.92
    # intersection of circle (0,0,r) and circle (d,0,ri)
    x = (r * r - ri * ri + d * d) / (2 * d)
    y = math.sqrt(max(r * r - x * x, 0))
    a_out = math.degrees(math.atan2(y, x))
    a_in = math.degrees(math.atan2(y, x - d))
    outer = arc(0, 0, r, a_out, 360 - a_out)[0]
    inner = reverse(arc(d, 0, ri, a_in, 360 - a_in))[0]
    shape = [outer + inner[1:] + [("Z",)]]
    return move(rotate(shape, degrees), cx, cy)


@design("moon-phases")
def moon_phases():
    y, r = 130, 95
    xs = [160, 420, 680, 940, 1200, 1460, 1720]
    full = circle(xs[3], y, r)
    waxing = crescent_shape(xs[1], y, r, 0.55, 180) + crescent_shape(xs[5], y, r, 0.55, 0)
    halves = sector(xs[2], y, r, 90, 270) + sector(xs[4], y, r, -90, 90)
    new = circle(xs[0], y, r) + circle(xs[0], y, r - 16) + circle(xs[6], y, r) + circle(xs[6], y, r - 16)
    return 1880, 260, [fill(clockwise(full + waxing + halves)), fill(new, even_odd=True)]


@design("crescent")
def crescent():
    return 360, 420, [fill(crescent_shape(185, 210, 172, 0.5, 200))]


@design("moon-stars")
def moon_stars():
    moon = crescent_shape(260, 210, 180, 0.5, 200)
    stars = star(560, 150, 70, 28) + star(720, 280, 50, 20) + star(800, 110, 36, 14)
    return 900, 420, [fill(clockwise(moon + stars))]


@design("star")
def star_design():
    return 420, 400, [fill(star(210, 210, 205, 82))]


@design("three-stars")
def three_stars():
    shape = star(220, 170, 110, 44) + star(600, 150, 145, 58) + star(980, 170, 110, 44)
    return 1200, 320, [fill(shape)]


@design("star-rule")
def star_rule():
    rules = taper(1030, 60, 140, 16) + taper(1370, 2340, 140, 16)
    return 2400, 280, [fill(clockwise(rules + star(1200, 145, 135, 54)))]


@design("stardust")
def stardust():
    shape = []
    spots = [(120, 150, 50), (300, 80, 28), (420, 200, 36), (620, 120, 60), (820, 210, 26), (960, 90, 40),
             (1140, 170, 64), (1330, 80, 30), (1460, 210, 38), (1640, 120, 52), (1780, 220, 22)]
    for x, y, r in spots:
        shape += sparkle(x, y, r)
    dots = circle(210, 220, 10) + circle(520, 40, 9) + circle(720, 250, 11) + circle(1050, 240, 9)
    dots += circle(1250, 40, 11) + circle(1560, 50, 9)
    return 1900, 300, [fill(clockwise(shape + dots))]


@design("shooting-star")
def shooting_star():
    head = star(1600, 130, 120, 48, start=-70)
    trails = [[("M", 1450, 170), ("C", 1100, 260, 700, 290, 120, 300)],
              [("M", 1440, 120), ("C", 1100, 180, 800, 200, 400, 210)],
              [("M", 1470, 220), ("C", 1200, 300, 1000, 320, 700, 340)]]
    return 1800, 360, [fill(head), stroke(trails, 16)]


@design("sun")
def sun():
    c = 250
    rays = []
    for k in range(12):
        a = math.radians(360 * k / 12)
        b1, b2 = a - math.radians(9), a + math.radians(9)
        rays += polygon([(c + 150 * math.cos(b1), c + 150 * math.sin(b1)), (c + 235 * math.cos(a), c + 235 * math.sin(a)),
                         (c + 150 * math.cos(b2), c + 150 * math.sin(b2))])
    return 500, 500, [fill(clockwise(rays + circle(c, c, 120)))]


@design("sunrise")
def sunrise():
    c, base = 600, 380
    rays = []
    for k in range(9):
        a = math.radians(180 + 10 + 160 * k / 8)
        rays += [[("M", c + 200 * math.cos(a), base + 200 * math.sin(a)), ("L", c + 320 * math.cos(a), base + 320 * math.sin(a))]]
    return 1200, 420, [fill(sector(c, base - 10, 160, 180, 360)), stroke(rays, 24),
                       fill(bar(60, 1140, base + 6, 20))]


@design("sun-moon")
def sun_moon():
    c = (270, 210)
    rays = []
    for k in range(10):
        a = math.radians(360 * k / 10)
        rays += [[("M", c[0] + 130 * math.cos(a), c[1] + 130 * math.sin(a)), ("L", c[0] + 190 * math.cos(a), c[1] + 190 * math.sin(a))]]
    moon = crescent_shape(840, 210, 180, 0.5, 200)
    return 1100, 420, [fill(circle(c[0], c[1], 100)), stroke(rays, 22), fill(moon)]


@design("eclipse")
def eclipse():
    c = 250
    corona = []
    for k in range(16):
        a = math.radians(360 * k / 16)
        r1 = 170
        r2 = 235 if k % 2 == 0 else 205
        corona += [[("M", c + r1 * math.cos(a), c + r1 * math.sin(a)), ("L", c + r2 * math.cos(a), c + r2 * math.sin(a))]]
    # the dark moon over the sun: a black disc, a thin bright ring, the corona
    return 500, 500, [fill(circle(c, c, 132)), stroke(circle(c, c, 156), 12), stroke(corona, 16)]


@design("constellation")
def constellation():
    pts = [(100, 260), (380, 140), (640, 220), (900, 80), (1180, 170), (1300, 300), (1500, 120)]
    lines = polyline(pts)
    stars = []
    for i, (x, y) in enumerate(pts):
        stars += star(x, y, 44 if i % 3 == 0 else 32, 18 if i % 3 == 0 else 13)
    return 1600, 360, [stroke(lines, 11), fill(stars)]


@design("saturn")
def saturn():
    c = (400, 210)
    planet = circle(c[0], c[1], 130)
    ring_back = arc(c[0], c[1], 330, 200, 340, ry=80)
    ring_front = arc(c[0], c[1], 330, -20, 200, ry=80)
    ring = rotate(ring_front, -15, c[0], c[1])
    return 800, 420, [fill(planet), stroke(ring, 26)]


@design("planets")
def planets():
    shape = circle(200, 150, 40) + circle(500, 150, 70) + circle(1200, 150, 110) + circle(1850, 150, 56) + \
        circle(2200, 150, 34)
    ringed = arc(1540, 150, 170, -20, 200, ry=40)
    return 2400, 300, [fill(shape + circle(1540, 150, 80)), stroke(rotate(ringed, -12, 1540, 150), 18),
                       stroke(polyline([(260, 150), (420, 150)]) + polyline([(590, 150), (1070, 150)])
                              + polyline([(1330, 150), (1360, 150)]) + polyline([(1720, 150), (1780, 150)])
                              + polyline([(1920, 150), (2150, 150)]), 11)]

"""Scene-break designs of the group "fantasy": arms, crowns and magic."""

import math

from registry import design, fill, stroke
from shapes import *  # noqa: F403


def sword_shape(x0, x1, y, size=1.0):
    """A sword lying along y, pommel at x0 and point at x1."""
    s = size
    length = x1 - x0
    pommel = circle(x0 + 30 * s, y, 30 * s)
    grip = rect(x0 + 55 * s, y - 16 * s, length * 0.16, 32 * s)
    gx = x0 + 55 * s + length * 0.16
    guard = rounded_rect(gx, y - 90 * s, 34 * s, 180 * s, 14 * s)
    blade = polygon([(gx + 34 * s, y - 28 * s), (x1 - 120 * s, y - 28 * s), (x1, y), (x1 - 120 * s, y + 28 * s),
                     (gx + 34 * s, y + 28 * s)])
    return clockwise(pommel + grip + guard + blade)


@design("sword")
def sword():
    return 2400, 220, [fill(sword_shape(60, 2340, 110))]


@design("crossed-swords")
def crossed_swords():
    one = rotate(sword_shape(0, 900, 0, 0.9), 0)
    a = move(rotate(move(one, -450, 0), 38), 500, 330)
    b = mirror_x(a, 500)
    return 1000, 660, [fill(a), fill(clockwise(b))]


def dagger(x0, x1, y):
    pommel = circle(x0 + 24, y, 24)
    grip = rect(x0 + 40, y - 14, 200, 28)
    guard = polygon([(x0 + 240, y - 70), (x0 + 270, y - 70), (x0 + 270, y + 70), (x0 + 240, y + 70)])
    blade = polygon([(x0 + 270, y - 34), (x1 - 160, y - 24), (x1, y), (x1 - 160, y + 24), (x0 + 270, y + 34)])
    return clockwise(pommel + grip + guard + blade)


@design("facing-daggers")
def facing_daggers():
    d = dagger(60, 1130, 100)
    return 2400, 200, [fill(d + mirror_x(d, 1200))]


@design("crown")
def crown():
    band = rect(90, 360, 520, 70)
    body = polygon([(90, 360), (60, 120), (210, 250), (350, 60), (490, 250), (640, 120), (610, 360)])
    jewels = circle(60, 110, 30) + circle(350, 50, 34) + circle(640, 110, 30)
    gems = circle(220, 395, 20) + circle(350, 395, 20) + circle(480, 395, 20)
    return 700, 460, [fill(clockwise(body + jewels)), fill(band + gems, even_odd=True)]


@design("gem")
def gem():
    outline = polygon([(140, 40), (460, 40), (580, 160), (300, 430), (20, 160)])
    facets = polyline([(20, 160), (580, 160)]) + polyline([(140, 40), (220, 160), (300, 40), (380, 160), (460, 40)])
    facets += polyline([(220, 160), (300, 430), (380, 160)])
    return 600, 460, [stroke(outline + facets, 22)]


@design("crystals")
def crystals():
    def prism(cx, base, w, h, lean):
        return polygon([(cx - w / 2, base), (cx - w / 2 + lean, base - h + w * 0.6), (cx + lean, base - h),
                        (cx + w / 2 + lean, base - h + w * 0.6), (cx + w / 2, base)])
    shape = prism(450, 460, 150, 420, 0) + prism(280, 460, 120, 280, -50) + prism(620, 460, 120, 300, 50)
    shape += prism(160, 460, 80, 150, -40) + prism(740, 460, 80, 170, 40)
    return 900, 480, [fill(clockwise(shape)), stroke(polyline([(120, 462), (780, 462)]), 14)]


@design("potion")
def potion():
    flask = [[("M", 170, 90), ("L", 170, 200), ("C", 80, 240, 40, 310, 40, 380), ("C", 40, 480, 120, 540, 210, 540),
              ("C", 300, 540, 380, 480, 380, 380), ("C", 380, 310, 340, 240, 250, 200), ("L", 250, 90), ("Z",)]]
    liquid = [[("M", 70, 360), ("C", 150, 330, 270, 390, 350, 360), ("C", 360, 470, 290, 510, 210, 510),
               ("C", 130, 510, 60, 470, 70, 360), ("Z",)]]
    cork = rounded_rect(155, 30, 110, 70, 16)
    bubbles = circle(170, 440, 22) + circle(250, 410, 14) + circle(230, 470, 12)
    return 420, 560, [stroke(flask, 22), fill(liquid + bubbles, even_odd=True), fill(cork)]


@design("spell")
def spell():
    wand = [[("M", 100, 380), ("L", 900, 160)]]
    tip = star(960, 140, 70, 28)
    sparks = sparkle(1120, 90, 60) + sparkle(1260, 210, 44) + sparkle(1400, 100, 34) + sparkle(1080, 300, 30)
    dots = circle(1200, 330, 14) + circle(1340, 330, 10) + circle(1480, 200, 12)
    return 1600, 420, [stroke(wand, 24), fill(clockwise(tip + sparks + dots))]


@design("runes")
def runes():
    glyphs = [
        [[(0, 0), (0, 200)], [(0, 40), (80, 0)], [(0, 100), (80, 60)]],         # fehu-like
        [[(0, 0), (0, 200)], [(0, 0), (70, 50), (0, 100), (80, 200)]],          # raido-like
        [[(40, 0), (0, 60), (80, 140), (40, 200)], [(40, 0), (80, 60), (0, 140), (40, 200)]],  # diamond knot
        [[(0, 0), (0, 200)], [(80, 0), (80, 200)], [(0, 0), (80, 90)], [(80, 0), (0, 90)]],    # mannaz-like
        [[(40, 0), (40, 200)], [(0, 50), (40, 0), (80, 50)]],                      # tiwaz
        [[(0, 0), (80, 200)], [(80, 0), (0, 200)]],                                # gebo
        [[(0, 0), (0, 200)], [(0, 0), (80, 60), (0, 110)], [(0, 110), (80, 170), (0, 200)]],  # berkano-like
    ]
    shape = []
    for k, g in enumerate(glyphs):
        x = 110 + k * 200
        for line in g:
            shape += polyline([(x + px, 40 + py) for px, py in line])
    return 1500, 280, [stroke(shape, 24)]


@design("triquetra")
def triquetra():
    # three pointed loops (vesicas) meeting round a circle
    c = (250, 265)
    shape = []
    for k in range(3):
        a = math.radians(-90 + 120 * k)
        inner = (c[0] - 50 * math.cos(a), c[1] - 50 * math.sin(a))
        tip = (c[0] + 215 * math.cos(a), c[1] + 215 * math.sin(a))
        shape += lens(inner[0], inner[1], tip[0], tip[1], 190)
    return 500, 500, [stroke(shape, 22), stroke(circle(c[0], c[1], 105), 14)]


@design("celtic-band")
def celtic_band():
    a = sine(60, 2340, 100, 60, 6)
    b = sine(60, 2340, 100, 60, 6, phase=math.pi)
    edges = polyline([(60, 24), (2340, 24)]) + polyline([(60, 176), (2340, 176)])
    return 2400, 200, [stroke(a + b, 22), stroke(edges, 12)]


@design("dragon")
def dragon():
    wing = [[("M", 700, 300), ("C", 600, 120, 400, 40, 80, 40), ("C", 140, 100, 160, 160, 150, 220),
             ("C", 220, 190, 270, 200, 300, 250), ("C", 360, 220, 410, 230, 440, 280),
             ("C", 500, 260, 560, 270, 600, 330), ("C", 640, 320, 680, 320, 700, 300), ("Z",)]]
    bones = [[("M", 690, 300), ("L", 150, 220)], [("M", 690, 300), ("L", 300, 250)], [("M", 690, 300), ("L", 440, 280)]]
    body = ellipse(750, 300, 70, 110)
    return 1500, 460, [fill(clockwise(wing + mirror_x(wing, 750) + body))]


@design("castle")
def castle():
    def tower(x, w, top):
        pts = [(x, 470), (x, top)]
        n = 3
        cw = w / (2 * n - 1)
        for i in range(2 * n - 1):
            y = top - 40 if i % 2 == 0 else top
            pts += [(x + i * cw, y), (x + (i + 1) * cw, y)]
        pts += [(x + w, top), (x + w, 470)]
        return pts
    left = tower(80, 200, 160)
    mid = tower(300, 400, 260)
    right = tower(720, 200, 160)
    keep = tower(420, 160, 60)
    shape = polygon(left) + polygon(mid) + polygon(right) + polygon(keep)
    gate = [[("M", 450, 470), ("L", 450, 390), ("C", 450, 330, 550, 330, 550, 390), ("L", 550, 470), ("Z",)]]
    windows = rect(165, 230, 30, 60) + rect(805, 230, 30, 60) + rect(485, 130, 30, 50)
    return 1000, 480, [fill(clockwise(shape) + reverse(clockwise(gate + windows)), even_odd=True)]


@design("shield")
def shield():
    outer = [[("M", 40, 40), ("L", 400, 40), ("L", 400, 220), ("C", 400, 360, 300, 440, 220, 490),
              ("C", 140, 440, 40, 360, 40, 220), ("Z",)]]
    inner = scale(outer, 0.8, 0.8, 220, 230)
    cross = rect(200, 110, 40, 300) + rect(110, 200, 220, 40)
    return 440, 520, [fill(outer + inner, even_odd=True), fill(cross)]


@design("flame")
def flame_design():
    return 360, 560, [fill(flame(), even_odd=True)]


def axe(size=1.0):
    handle = rect(-14, -300, 28, 600)
    blade = [[("M", 10, -270), ("C", 120, -300, 200, -340, 220, -380), ("C", 260, -260, 260, -140, 220, -40),
              ("C", 200, -80, 120, -130, 10, -150), ("Z",)]]
    back = polygon([(-10, -250), (-90, -270), (-90, -160), (-10, -180)])
    return clockwise(handle + blade + back)


@design("battle-axes")
def battle_axes():
    a = move(rotate(axe(), 35), 450, 380)
    b = mirror_x(a, 450)
    return 900, 700, [fill(a), fill(clockwise(b))]


@design("bow-arrow")
def bow_arrow():
    bow = [[("M", 560, 20), ("C", 780, 120, 780, 380, 560, 480)]]
    string = polyline([(560, 20), (560, 480)])
    shaft = polyline([(140, 250), (1240, 250)])
    head = polygon([(1360, 250), (1230, 200), (1260, 250), (1230, 300)])
    fletch = polygon([(140, 250), (90, 200), (240, 200), (290, 250), (240, 300), (90, 300)])
    return 1400, 500, [stroke(bow, 28), stroke(string + shaft, 12), fill(clockwise(head + fletch))]


@design("tree-of-life")
def tree_of_life():
    c = (300, 300)
    trunk = [[("M", 270, 460), ("C", 280, 380, 280, 320, 290, 260), ("L", 310, 260), ("C", 320, 320, 320, 380, 330, 460),
              ("Z",)]]
    crown = circle(300, 190, 150) + circle(190, 250, 90) + circle(410, 250, 90)
    roots = [[("M", 300, 450), ("C", 260, 490, 200, 500, 150, 520)], [("M", 300, 450), ("C", 340, 490, 400, 500, 450, 520)],
             [("M", 300, 450), ("L", 300, 540)]]
    return 600, 600, [stroke(circle(300, 300, 270), 22), fill(clockwise(trunk + crown)), stroke(roots, 18)]

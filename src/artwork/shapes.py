"""A small library of vector shapes for the scene-break ornaments.

A shape is a list of subpaths; a subpath is a list of commands in absolute
coordinates: ("M", x, y), ("L", x, y), ("C", x1, y1, x2, y2, x, y), ("Z",).
Shapes are built in float coordinates, moved, turned and mirrored as whole
lists, and written with integer coordinates only at the end (path_data).
"""

import math

KAPPA = 0.5522847498  # control-point distance of a quarter circle of radius 1


# --- transforms -------------------------------------------------------------

def _points(cmd):
    return [(cmd[i], cmd[i + 1]) for i in range(1, len(cmd), 2)]


def _with_points(cmd, pts):
    out = [cmd[0]]
    for x, y in pts:
        out += [x, y]
    return tuple(out)


def transform(shape, fn):
    """Applies fn(x, y) -> (x, y) to every point of the shape."""
    return [[_with_points(c, [fn(x, y) for x, y in _points(c)]) for c in sub] for sub in shape]


def move(shape, dx, dy):
    return transform(shape, lambda x, y: (x + dx, y + dy))


def scale(shape, sx, sy=None, cx=0.0, cy=0.0):
    sy = sx if sy is None else sy
    return transform(shape, lambda x, y: (cx + (x - cx) * sx, cy + (y - cy) * sy))


def rotate(shape, degrees, cx=0.0, cy=0.0):
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return transform(shape, lambda x, y: (cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca))


def mirror_x(shape, axis):
    """Mirrored across the vertical line x = axis (directions kept)."""
    return reverse(transform(shape, lambda x, y: (2 * axis - x, y)))


def mirror_y(shape, axis):
    return reverse(transform(shape, lambda x, y: (x, 2 * axis - y)))


def reverse(shape):
    """The same subpaths run backwards (turns their winding)."""
    out = []
    for sub in shape:
        closed = sub[-1][0] == "Z"
        body = sub[:-1] if closed else sub
        start = _points(body[0])[0]
        nodes = [start]
        segs = []
        for c in body[1:]:
            pts = _points(c)
            segs.append((c[0], pts))
            nodes.append(pts[-1])
        rev = [("M",) + nodes[-1]]
        for i in range(len(segs) - 1, -1, -1):
            kind, pts = segs[i]
            end = nodes[i]
            if kind == "L":
                rev.append(("L",) + end)
            else:
                (x1, y1), (x2, y2), _ = pts
                rev.append(("C", x2, y2, x1, y1) + end)
        if closed:
            rev.append(("Z",))
        out.append(rev)
    return out


def area(sub):
    """Signed area of a closed subpath (curves by their control polygon)."""
    pts = []
    for c in sub:
        pts += _points(c)
    s = 0.0
    for i in range(len(pts)):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % len(pts)]
        s += x0 * y1 - x1 * y0
    return s / 2


def clockwise(shape):
    """Every closed subpath turned to one winding, so that a filled union
    never cancels where mirrored copies overlap."""
    out = []
    for sub in shape:
        if sub[-1][0] == "Z" and area(sub) < 0:
            sub = reverse([sub])[0]
        out.append(sub)
    return out


def bounds(shape):
    xs, ys = [], []
    for sub in shape:
        for c in sub:
            for x, y in _points(c):
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


def fit(shape, x0, y0, x1, y1, keep_aspect=True):
    """Scaled and moved to fill the box (centred when keeping the aspect)."""
    bx0, by0, bx1, by1 = bounds(shape)
    bw, bh = max(bx1 - bx0, 1e-9), max(by1 - by0, 1e-9)
    sx, sy = (x1 - x0) / bw, (y1 - y0) / bh
    if keep_aspect:
        sx = sy = min(sx, sy)
    ox = x0 + ((x1 - x0) - bw * sx) / 2
    oy = y0 + ((y1 - y0) - bh * sy) / 2
    return transform(shape, lambda x, y: (ox + (x - bx0) * sx, oy + (y - by0) * sy))


def mirrored_pair(shape, axis):
    """The shape and its mirror image across x = axis."""
    return shape + mirror_x(shape, axis)


def row(shape, count, step, cx=None):
    """count copies side by side, step apart, centred on cx (or starting at the shape)."""
    out = []
    offset = -(count - 1) * step / 2 if cx is not None else 0
    for i in range(count):
        out += move(shape, offset + i * step, 0)
    return out


def ring_around(shape, count, cx, cy, start=0.0):
    out = []
    for i in range(count):
        out += rotate(shape, start + 360.0 * i / count, cx, cy)
    return out


# --- primitives --------------------------------------------------------------

def circle(cx, cy, r):
    k = r * KAPPA
    return [[("M", cx + r, cy),
             ("C", cx + r, cy + k, cx + k, cy + r, cx, cy + r),
             ("C", cx - k, cy + r, cx - r, cy + k, cx - r, cy),
             ("C", cx - r, cy - k, cx - k, cy - r, cx, cy - r),
             ("C", cx + k, cy - r, cx + r, cy - k, cx + r, cy),
             ("Z",)]]


def ellipse(cx, cy, rx, ry, degrees=0.0):
    e = scale(circle(0, 0, 1), rx, ry)
    return move(rotate(e, degrees), cx, cy)


def arc(cx, cy, r, a0, a1, ry=None):
    """An open arc from angle a0 to a1 (degrees, y downwards: 90 is below)."""
    ry = r if ry is None else ry
    n = max(1, int(math.ceil(abs(a1 - a0) / 90.0)))
    da = math.radians(a1 - a0) / n
    k = 4.0 / 3.0 * math.tan(da / 4)
    a = math.radians(a0)
    sub = [("M", cx + r * math.cos(a), cy + ry * math.sin(a))]
    for _ in range(n):
        b = a + da
        p0 = (math.cos(a), math.sin(a))
        p1 = (math.cos(b), math.sin(b))
        c1 = (p0[0] - k * p0[1], p0[1] + k * p0[0])
        c2 = (p1[0] + k * p1[1], p1[1] - k * p1[0])
        sub.append(("C", cx + r * c1[0], cy + ry * c1[1], cx + r * c2[0], cy + ry * c2[1],
                    cx + r * p1[0], cy + ry * p1[1]))
        a = b
    return [sub]


def sector(cx, cy, r, a0, a1):
    """A closed pie slice."""
    sub = arc(cx, cy, r, a0, a1)[0]
    return [sub + [("L", cx, cy), ("Z",)]]


def polygon(points, closed=True):
    sub = [("M",) + tuple(points[0])] + [("L",) + tuple(p) for p in points[1:]]
    if closed:
        sub.append(("Z",))
    return [sub]


def polyline(points):
    return polygon(points, closed=False)


def rect(x, y, w, h):
    return polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def rounded_rect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    k = r * (1 - KAPPA)
    return [[("M", x + r, y), ("L", x + w - r, y), ("C", x + w - k, y, x + w, y + k, x + w, y + r),
             ("L", x + w, y + h - r), ("C", x + w, y + h - k, x + w - k, y + h, x + w - r, y + h),
             ("L", x + r, y + h), ("C", x + k, y + h, x, y + h - k, x, y + h - r),
             ("L", x, y + r), ("C", x, y + k, x + k, y, x + r, y), ("Z",)]]


def regular(cx, cy, r, n, start=-90.0):
    return polygon([(cx + r * math.cos(math.radians(start + 360.0 * i / n)),
                     cy + r * math.sin(math.radians(start + 360.0 * i / n))) for i in range(n)])


def star(cx, cy, r_out, r_in, n=5, start=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def sparkle(cx, cy, r, waist=0.18):
    """A four-pointed star with concave sides."""
    w = r * waist
    return [[("M", cx, cy - r),
             ("C", cx + w * 0.5, cy - w, cx + w, cy - w * 0.5, cx + r, cy),
             ("C", cx + w, cy + w * 0.5, cx + w * 0.5, cy + w, cx, cy + r),
             ("C", cx - w * 0.5, cy + w, cx - w, cy + w * 0.5, cx - r, cy),
             ("C", cx - w, cy - w * 0.5, cx - w * 0.5, cy - w, cx, cy - r), ("Z",)]]


def diamond(cx, cy, w, h):
    return polygon([(cx, cy - h / 2), (cx + w / 2, cy), (cx, cy + h / 2), (cx - w / 2, cy)])


def lens(x0, y0, x1, y1, width, bias=0.5):
    """A pointed leaf or petal from (x0, y0) to (x1, y1), `width` across.
    bias moves the widest point along the axis (0.5: the middle)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    h = width * 0.66
    a = length * bias * 0.55
    b = length * (1 - bias) * 0.55
    p1 = (x0 + ux * a + nx * h, y0 + uy * a + ny * h)
    p2 = (x1 - ux * b + nx * h, y1 - uy * b + ny * h)
    q1 = (x1 - ux * b - nx * h, y1 - uy * b - ny * h)
    q2 = (x0 + ux * a - nx * h, y0 + uy * a - ny * h)
    return [[("M", x0, y0), ("C",) + p1 + p2 + (x1, y1), ("C",) + q1 + q2 + (x0, y0), ("Z",)]]


def teardrop(cx, cy, r, length, degrees=0.0):
    """A round head of radius r at (cx, cy) with a point `length` away
    (pointing up before turning)."""
    k = r * KAPPA
    sub = [("M", 0, -length),
           ("C", r * 0.35, -length * 0.55, r, -r * 0.9, r, 0),
           ("C", r, k, k, r, 0, r),
           ("C", -k, r, -r, k, -r, 0),
           ("C", -r, -r * 0.9, -r * 0.35, -length * 0.55, 0, -length), ("Z",)]
    return move(rotate([sub], degrees), cx, cy)


def heart(cx, cy, size):
    """A heart `size` wide, its centre at (cx, cy)."""
    s = size / 2
    sub = [("M", 0, -0.45 * s),
           ("C", 0.15 * s, -0.95 * s, 1.0 * s, -0.95 * s, 1.0 * s, -0.3 * s),
           ("C", 1.0 * s, 0.2 * s, 0.45 * s, 0.5 * s, 0, 0.95 * s),
           ("C", -0.45 * s, 0.5 * s, -1.0 * s, 0.2 * s, -1.0 * s, -0.3 * s),
           ("C", -1.0 * s, -0.95 * s, -0.15 * s, -0.95 * s, 0, -0.45 * s), ("Z",)]
    return move([sub], cx, cy)


def asterisk(cx, cy, r, n=6, width=0.32, start=-90.0):
    """n rounded petals from the centre: a typographic asterisk."""
    out = []
    for i in range(n):
        a = math.radians(start + 360.0 * i / n)
        out += teardrop_from(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a), r * width)
    return out


def teardrop_from(x0, y0, x1, y1, head):
    """A drop with its point at (x0, y0) and a round head of radius `head`
    whose far side touches (x1, y1)."""
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    # the drop points up (0, -1) before turning; turn it to point back along -u
    degrees = math.degrees(math.atan2(-ux, uy))
    return teardrop(x1 - ux * head, y1 - uy * head, head, length - head, degrees)


def smooth(points, closed=False, tension=1.0):
    """A curve through the points (Catmull-Rom turned into cubic Béziers)."""
    pts = list(points)
    n = len(pts)
    sub = [("M",) + tuple(pts[0])]
    count = n if closed else n - 1
    for i in range(count):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        sub.append(("C",) + c1 + c2 + tuple(p2))
    if closed:
        sub.append(("Z",))
    return [sub]


def sine(x0, x1, y, amplitude, waves, phase=0.0, steps_per_wave=2):
    """A smooth wave from x0 to x1 around y (a half wave per curve)."""
    n = max(1, int(round(waves * steps_per_wave)))
    width = (x1 - x0) / n
    sub = [("M", x0, y + amplitude * math.sin(phase))]
    for i in range(n):
        a0 = phase + math.pi * i * 2 / steps_per_wave
        a1 = phase + math.pi * (i + 1) * 2 / steps_per_wave
        xa, xb = x0 + i * width, x0 + (i + 1) * width
        ya, yb = y + amplitude * math.sin(a0), y + amplitude * math.sin(a1)
        # slopes of the sine at both ends, scaled to the segment
        da = amplitude * math.cos(a0) * (a1 - a0) / 3
        db = amplitude * math.cos(a1) * (a1 - a0) / 3
        sub.append(("C", xa + width / 3, ya + da, xb - width / 3, yb - db, xb, yb))
    return [sub]


def spiral(cx, cy, r0, r1, turns, start=0.0, clockwise_turn=True):
    """An open spiral from radius r0 at angle `start` to radius r1."""
    steps = max(2, int(turns * 8))
    pts = []
    for i in range(steps + 1):
        t = i / steps
        a = math.radians(start + (360 * turns * t) * (1 if clockwise_turn else -1))
        r = r0 + (r1 - r0) * t
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return smooth(pts)


def swell(x0, x1, y, thickness, point=0.0):
    """A swelled rule: thick in the middle, tapering to points at both ends."""
    m = (x0 + x1) / 2
    h = thickness / 2
    return [[("M", x0, y), ("C", x0 + (m - x0) * 0.45, y - h * (1 + point), m - (m - x0) * 0.35, y - h, m, y - h),
             ("C", m + (x1 - m) * 0.35, y - h, x1 - (x1 - m) * 0.45, y - h * (1 + point), x1, y),
             ("C", x1 - (x1 - m) * 0.45, y + h * (1 + point), m + (x1 - m) * 0.35, y + h, m, y + h),
             ("C", m - (m - x0) * 0.35, y + h, x0 + (m - x0) * 0.45, y + h * (1 + point), x0, y), ("Z",)]]


def taper(x0, x1, y, thickness):
    """A rule thick at x0 that tapers to a point at x1."""
    h = thickness / 2
    return [[("M", x0, y - h), ("C", x0 + (x1 - x0) * 0.5, y - h, x1 - (x1 - x0) * 0.2, y - h * 0.2, x1, y),
             ("C", x1 - (x1 - x0) * 0.2, y + h * 0.2, x0 + (x1 - x0) * 0.5, y + h, x0, y + h),
             ("C", x0 - h, y + h, x0 - h, y - h, x0, y - h), ("Z",)]]


def bar(x0, x1, y, thickness):
    return rect(x0, y - thickness / 2, x1 - x0, thickness)


def capsule(x0, x1, y, thickness):
    return rounded_rect(x0, y - thickness / 2, x1 - x0, thickness, thickness / 2)


# --- output ------------------------------------------------------------------

def _num(v):
    n = int(round(v))
    return "0" if n == 0 else str(n)


def path_data(shape):
    """Path text with integer coordinates: "M5 5L2805 5Z"."""
    out = []
    for sub in shape:
        for c in sub:
            if c[0] == "Z":
                out.append("Z")
                continue
            nums = [_num(v) for v in c[1:]]
            # only spaces separate numbers: the core's reader splits at spaces and commas
            out.append(c[0] + " ".join(nums))
    return "".join(out)


def flame():
    """A flame with an inner tongue, for the even-odd rule (360 x 560 box)."""
    outer = [[("M", 180, 20), ("C", 230, 130, 340, 200, 340, 360), ("C", 340, 470, 270, 540, 180, 540),
              ("C", 90, 540, 20, 470, 20, 360), ("C", 20, 270, 80, 220, 110, 150), ("C", 130, 220, 150, 240, 170, 250),
              ("C", 150, 170, 160, 90, 180, 20), ("Z",)]]
    inner = [[("M", 190, 280), ("C", 230, 350, 270, 390, 260, 450), ("C", 250, 500, 220, 510, 180, 510),
              ("C", 140, 510, 110, 480, 110, 440), ("C", 110, 390, 170, 350, 190, 280), ("Z",)]]
    return outer + inner


# --- strokes with a width of their own ----------------------------------------

def _spline_points(points, per_segment):
    """Points along the Catmull-Rom curve through `points`."""
    out = []
    n = len(points)
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[0]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[-1]
        for j in range(per_segment):
            t = j / per_segment
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(tuple(points[-1]))
    return out


def brush(points, widths, per_segment=3):
    """A filled stroke along the curve through `points`, as wide as `widths`
    (one per point, interpolated; 0 gives a point): a pen or brush line."""
    path = _spline_points(points, per_segment)
    ws = []
    for i in range(len(points) - 1):
        for j in range(per_segment):
            t = j / per_segment
            ws.append(widths[i] * (1 - t) + widths[i + 1] * t)
    ws.append(widths[-1])
    left, right = [], []
    for i, (x, y) in enumerate(path):
        a = path[max(i - 1, 0)]
        b = path[min(i + 1, len(path) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length, dx / length
        h = ws[i] / 2
        left.append((x + nx * h, y + ny * h))
        right.append((x - nx * h, y - ny * h))
    outline = left + right[::-1]
    # drop repeated points at pointed ends
    clean = [outline[0]]
    for p in outline[1:]:
        if math.hypot(p[0] - clean[-1][0], p[1] - clean[-1][1]) > 0.5:
            clean.append(p)
    return clockwise(smooth(clean, closed=True))


def dashes(points, dash, gap, thickness, per_segment=24):
    """Capsule dashes along the curve through `points`."""
    path = _spline_points(points, per_segment)
    out = []
    pos, on, start = 0.0, True, path[0]
    run = [path[0]]
    for a, b in zip(path, path[1:]):
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        pos += seg
        run.append(b)
        limit = dash if on else gap
        if pos >= limit:
            if on:
                out += brush([run[0], run[len(run) // 2], run[-1]] if len(run) > 2 else [run[0], run[-1]],
                             [thickness] * (3 if len(run) > 2 else 2), per_segment=2)
            on, pos, run = not on, 0.0, [b]
    return out

"""The four quote-mark glyphs: "open", "close" (the open marks turned half a
turn), "disc" (a disc with the open marks cut out) and "leaf" (the design
"hedera")."""

import re

from shapes import circle, fit, path_data, transform

OPEN_W, OPEN_H = 401, 303
OPEN = ("M12 217C8 103 71 30 178 5L189 33C122 60 88 94 87 130C144 124 182 162 182 213C182 263 145 298 97 298"
        "C46 298 13 266 12 217ZM219 217C215 103 279 30 385 5L396 33C330 60 296 94 294 130C351 124 389 162 389 213"
        "C389 263 353 298 304 298C253 298 221 266 219 217Z")


def parse(d):
    """Path text back into a shape (absolute M, L, C, Z only)."""
    shape, sub = [], None
    for letter, args in re.findall(r"([MLCZ])([^MLCZ]*)", d):
        nums = [float(n) for n in args.split()]
        if letter == "M":
            sub = [("M",) + tuple(nums)]
            shape.append(sub)
        elif letter == "Z":
            sub.append(("Z",))
        else:
            sub.append((letter,) + tuple(nums))
    return shape


def half_turn(d, w, h):
    return path_data(transform(parse(d), lambda x, y: (w - x, h - y)))


def build(hedera):
    hw, hh, hparts = hedera
    disc = circle(367.5, 367.5, 362) + fit(parse(OPEN), 187, 232, 548, 505)
    return [
        {"id": "open", "w": OPEN_W, "h": OPEN_H, "parts": [{"d": OPEN}]},
        {"id": "close", "w": OPEN_W, "h": OPEN_H, "parts": [{"d": half_turn(OPEN, OPEN_W, OPEN_H)}]},
        {"id": "disc", "w": 735, "h": 735, "parts": [{"d": path_data(disc), "e": 1}]},
        {"id": "leaf", "w": hw, "h": hh, "parts": hparts},
    ]

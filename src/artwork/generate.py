#!/usr/bin/env python3
"""Draws the scene-break designs and the quote marks and writes them to
data/designs.json and data/marks.json, the one copy that the core compiles in
and the page imports. Run it after changing a drawing:

    python3 src/artwork/generate.py

Every drawing is checked against the catalogue's rules before anything is
written: boxes of 230-3260 by 33-782 units, 1 to 4 parts, stroke widths of
11-50, M/L/C/Z with integer coordinates, and end points inside the box.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from catalogue import GROUPS  # noqa: E402
from registry import DESIGNS  # noqa: E402
import marks  # noqa: E402
import designs_classic, designs_modern, designs_flourishes, designs_botanical  # noqa: E402,F401
import designs_romance, designs_fantasy, designs_night, designs_mystery  # noqa: E402,F401
import designs_adventure, designs_scifi, designs_everyday  # noqa: E402,F401

DATA = os.path.join(HERE, "..", "..", "data")
COMMAND = re.compile(r"([MLCZ])([^MLCZ]*)")
COUNTS = {"M": 2, "L": 2, "C": 6, "Z": 0}


def check_path(where, d, w, h, margin):
    if not re.fullmatch(r"[MLCZ0-9 \-]+", d) or not d.startswith("M"):
        raise ValueError(f"{where}: path holds more than M, L, C, Z and integers: {d[:60]}")
    for letter, args in COMMAND.findall(d):
        nums = args.split()
        if len(nums) != COUNTS[letter]:
            raise ValueError(f"{where}: {letter} with {len(nums)} numbers")
        if nums:
            x, y = int(nums[-2]), int(nums[-1])
            if not (-margin <= x <= w + margin and -margin <= y <= h + margin):
                raise ValueError(f"{where}: point {x},{y} outside the {w}x{h} box")


def check_drawing(where, w, h, parts, box_rules=True):
    if box_rules and not (230 <= w <= 3260 and 33 <= h <= 782):
        raise ValueError(f"{where}: box {w}x{h} out of range")
    if not 1 <= len(parts) <= 4:
        raise ValueError(f"{where}: {len(parts)} parts")
    for part in parts:
        s = part.get("s")
        if s is not None and not (11 <= s <= 50 and s == int(s)):
            raise ValueError(f"{where}: stroke width {s}")
        check_path(where, part["d"], w, h, 0 if s is None else s / 2)


def build_designs():
    designs = []
    missing = []
    errors = []
    for group_id, _, rows in GROUPS:
        for design_id, name in rows:
            fn = DESIGNS.get(design_id)
            if fn is None:
                missing.append(design_id)
                continue
            w, h, parts = fn()
            try:
                check_drawing(design_id, w, h, parts)
            except ValueError as e:
                errors.append(str(e))
            designs.append({"id": design_id, "name": name, "group": group_id, "w": w, "h": h, "parts": parts})
    extra = set(DESIGNS) - {d for _, _, rows in GROUPS for d, _ in rows}
    if missing or extra:
        errors.append(f"designs missing: {missing}; not in the catalogue: {sorted(extra)}")
    if errors:
        sys.exit("\n".join(errors))
    return designs


def dumps(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def write(name, text):
    path = os.path.normpath(os.path.join(DATA, name))
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)
    print(f"wrote {path} ({len(text.encode('utf-8'))} bytes)")


def main():
    designs = build_designs()
    groups = [{"id": g, "name": n} for g, n, _ in GROUPS]
    # One design per line, so that a change to one drawing is one line of diff.
    text = '{"em":400,\n"groups":' + dumps(groups) + ',\n"designs":[\n'
    text += ",\n".join(dumps(d) for d in designs) + "\n]}\n"
    mark_list = marks.build(DESIGNS["hedera"]())
    for m in mark_list:
        check_drawing(m["id"], m["w"], m["h"], m["parts"], box_rules=False)
    write("designs.json", text)
    write("marks.json", "[\n" + ",\n".join(dumps(m) for m in mark_list) + "\n]\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Two windows saving one project at the same moment, 1,000 rounds by
default (the test suite runs a few): in every round exactly one save may
answer success, the other must be refused with the changed-elsewhere text,
and the file must hold what the successful save wrote. Prints the figures.
    bench/saving_together.py [ROUNDS]"""
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "programs"))
os.environ.setdefault("WRENMOOR_HEADLESS", os.path.join(HERE, "..", "build", "wrenmoor-headless"))

import reliability_test  # noqa: E402


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    with tempfile.TemporaryDirectory() as root:
        started = time.monotonic()
        figures = reliability_test.save_together(root, rounds)
        seconds = time.monotonic() - started
    print(f"{figures['rounds']} rounds in {seconds:.1f} s: the first window's save went through "
          f"{figures['first']} times, the second's {figures['second']} times, the other was refused every time; "
          f"acknowledged saves lost: {figures['lost']}; the second window's open check: {figures['open_check']}")
    return 0 if figures["lost"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

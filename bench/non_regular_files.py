#!/usr/bin/env python3
"""Files that are no files (a FIFO, a link to /dev/zero) as the project, as
settings.json and as a conflict copy: each must be answered within a second.
    bench/non_regular_files.py"""
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "programs"))
os.environ.setdefault("WRENMOOR_HEADLESS", os.path.join(HERE, "..", "build", "wrenmoor-headless"))

from reliability_test import window as open_window  # noqa: E402

BOUND = 1.0


def timed(results, label, action):
    started = time.monotonic()
    answer = action()
    seconds = time.monotonic() - started
    results.append((label, seconds))
    print(f"{seconds * 1000:8.1f} ms  {label}: {answer}")


def make_special(path, kind):
    if kind == "FIFO":
        os.mkfifo(path)
    else:
        os.symlink("/dev/zero", path)


def main():
    results = []
    with tempfile.TemporaryDirectory() as root:
        books = os.path.join(root, "books")
        os.makedirs(books)
        window = open_window(root, "window")
        for kind in ("FIFO", "/dev/zero"):
            project = os.path.join(books, f"{kind.strip('/').replace('/', '-')}.wmr")
            make_special(project, kind)
            timed(results, f"{kind} as the project", lambda: window.call("open_project_at_path", path=project))
        window.ok("create_project", args={"name": "Novel", "template_id": "blank/blank", "directory": books})
        for kind in ("FIFO", "/dev/zero"):
            copy = os.path.join(books, f"Novel ({kind.strip('/').replace('/', '-')}).wmr")
            make_special(copy, kind)
            timed(results, f"{kind} beside it, listing the conflict copies", lambda: window.call("list_conflict_copies"))
            timed(results, f"{kind} as a conflict copy to trash",
                  lambda: window.call("trash_conflict_copy", path=copy))
            os.remove(copy)
        window.end()
        settings = os.path.join(window.home, "config", "org.wrenmoor.Wrenmoor", "settings.json")
        for kind in ("FIFO", "/dev/zero"):
            os.remove(settings)
            make_special(settings, kind)

            def start():
                window.start()
                return window.call("get_preferences").keys()
            timed(results, f"{kind} as settings.json, start to first answer", start)
            window.end()
        window.stop()
    slow = [label for label, seconds in results if seconds >= BOUND]
    print("every case answered within a second" if not slow else f"slower than a second: {slow}")
    return 1 if slow else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Opening and saving large projects through wrenmoor-headless, as a writer
meets them: each project is built through the driver as a writer builds one
(scenes of 250 words in chapter folders, one 10,000-word chapter), then, in
one fresh driver per size, every open is timed beside `unzip -t` on the same
file (in turns, so that a loaded machine slows both alike), and so are the
saves and the editor's text save of the long chapter (update_document). The
peak memory of the first save is taken against the memory of the open
project (the kernel's peak counter, reset once the project is open).

  bench/open_save.py [--headless build-release/wrenmoor-headless]
                     [--words 500000,2000000] [--rounds 7] [--keep DIR]

Prints the medians, the ratios and the load average, and exits with 1 when a
target of the table below is missed (0 with --report-only).
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Targets by project size: open (ms), save (ms); and those for every size.
TARGETS = {500_000: (100, 200), 2_000_000: (400, 800)}
OPEN_TO_UNZIP = 1.2
UPDATE_MS = 2.0          # update_document of the 10,000-word chapter, 500,000-word project
SAVE_PEAK_RATIO = 2.5    # peak memory while saving the 2,000,000-word project / open project

SCENE_WORDS = 250
SCENES_PER_CHAPTER = 20
CHAPTER_WORDS = 10_000

WORDS = ("the of and a to in she was he that it with her his on for as had at by from they but not what all "
         "were when there said river window morning silence letter garden shadow voice stone light remember "
         "quietly beneath whispered night cold harbour lantern footsteps door mother city road winter across "
         "against rain ship old dark años canción mañana corazón").split()


class Driver:
    """One wrenmoor-headless process, answering one line per call. Answers
    are read on the calling thread, so that a timed call costs no hand-over."""

    def __init__(self, headless, env):
        self.process = subprocess.Popen([headless], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, env=env)

    def send(self, cmd, args=None):
        line = json.dumps({"cmd": cmd, "args": args or {}}, ensure_ascii=False) + "\n"
        self.process.stdin.write(line.encode())

    def _reply(self, cmd, line):
        if not line:
            sys.exit("wrenmoor-headless ended early")
        reply = json.loads(line)
        if "err" in reply:
            sys.exit(f"{cmd} was refused: {reply['err']}")
        return reply["ok"]

    def answer(self, cmd="a call"):
        return self._reply(cmd, self.process.stdout.readline())

    def call(self, cmd, args=None):
        """The answer and the seconds from sending the line to reading the answer."""
        data = (json.dumps({"cmd": cmd, "args": args or {}}, ensure_ascii=False) + "\n").encode()
        start = time.perf_counter()
        self.process.stdin.write(data)
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        elapsed = time.perf_counter() - start
        return self._reply(cmd, line), elapsed

    def memory_kib(self, field):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        return 0

    def reset_peak_memory(self):
        with open(f"/proc/{self.process.pid}/clear_refs", "w") as refs:
            refs.write("5")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=600)


def content(words, rng):
    """A text as the page stores it: paragraphs of spans, now and then in italics."""
    blocks, left = [], words
    while left > 0:
        n = min(left, rng.randint(40, 90))
        spans, in_paragraph = [], n
        while in_paragraph > 0:
            k = min(in_paragraph, rng.randint(4, 14))
            text = " ".join(rng.choice(WORDS) for _ in range(k)).capitalize() + ". "
            span = {"text": text}
            if rng.random() < 0.15:
                span["marks"] = [{"type": "italic"}]
            spans.append(span)
            in_paragraph -= k
        blocks.append({"type": "paragraph", "attrs": {}, "spans": spans})
        left -= n
    return {"blocks": blocks}


def build_project(headless, env, folder, words):
    """Builds the project through the driver and saves it; returns its path and the long chapter's id."""
    rng = random.Random(words)
    driver = Driver(headless, env)
    opened, _ = driver.call("create_project", {"args": {"name": f"Novel {words}", "template_id": "blank/blank",
                                                        "directory": folder, "author": ""}})
    summary, _ = driver.call("get_current_project")
    root = next(row["id"] for row in summary["binder"] if row["kind"] == "draft_root")
    chapter, _ = driver.call("create_document", {"parent": root, "kind": "document", "title": "The long chapter"})
    driver.call("update_document", {"args": {"id": chapter["id"], "content": content(CHAPTER_WORDS, rng)}})
    scenes = (words - CHAPTER_WORDS) // SCENE_WORDS
    for first in range(0, scenes, SCENES_PER_CHAPTER):
        folder_row, _ = driver.call("create_document", {"parent": root, "kind": "folder",
                                                        "title": f"Chapter {first // SCENES_PER_CHAPTER + 1}"})
        count = min(SCENES_PER_CHAPTER, scenes - first)
        for n in range(count):
            driver.send("create_document", {"parent": folder_row["id"], "kind": "document",
                                            "title": f"Scene {first + n + 1}"})
        driver.process.stdin.flush()
        ids = [driver.answer()["id"] for _ in range(count)]
        for scene in ids:
            driver.send("update_document", {"args": {"id": scene, "content": content(SCENE_WORDS, rng)}})
        driver.process.stdin.flush()
        for _ in ids:
            driver.answer()
    driver.call("save_current_project")
    driver.close()
    return opened["path"], chapter["id"]


def unzip_test(path):
    start = time.perf_counter()
    subprocess.run(["unzip", "-tqq", path], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def measure(headless, env, path, chapter, rounds):
    rng = random.Random(7)
    driver = Driver(headless, env)
    # The first open, in a fresh process: its memory is the open project's.
    driver.call("open_project_at_path", {"path": path})
    open_kib = driver.memory_kib("VmRSS")
    driver.reset_peak_memory()
    driver.call("save_current_project")
    peak_kib = driver.memory_kib("VmHWM")

    opens, unzips, saves = [], [], []
    for _ in range(rounds):
        driver.call("close_project")
        unzips.append(unzip_test(path))
        opens.append(driver.call("open_project_at_path", {"path": path})[1])
        saves.append(driver.call("save_current_project")[1])

    texts = [content(CHAPTER_WORDS, rng), content(CHAPTER_WORDS - 10, rng)]
    updates = [driver.call("update_document", {"args": {"id": chapter, "content": texts[n % 2]}})[1]
               for n in range(max(30, rounds))]
    driver.close()
    median = statistics.median
    return {"open": median(opens), "unzip": median(unzips), "save": median(saves), "update": median(updates),
            "open_kib": open_kib, "peak_kib": peak_kib}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--headless", default="build-release/wrenmoor-headless")
    parser.add_argument("--words", default="500000,2000000")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--keep", help="build the projects in this folder and keep them (reused when there)")
    parser.add_argument("--report-only", action="store_true", help="exit with 0 even when a target is missed")
    options = parser.parse_args()
    if not shutil.which("unzip"):
        sys.exit("unzip is needed as the reference")

    work = options.keep or tempfile.mkdtemp(prefix="wrenmoor-open-save-")
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"), WRENMOOR_LOG="warn")
    missed = []
    try:
        load_start = os.getloadavg()[0]
        for words in (int(w) for w in options.words.split(",")):
            folder = os.path.join(work, f"words-{words}")
            ready = os.path.join(folder, "ready.json")
            if os.path.exists(ready):
                with open(ready) as f:
                    path, chapter = json.load(f)
            else:
                os.makedirs(folder, exist_ok=True)
                started = time.perf_counter()
                path, chapter = build_project(options.headless, env, folder, words)
                with open(ready, "w") as f:
                    json.dump([path, chapter], f)
                print(f"built the {words:,}-word project in {time.perf_counter() - started:.0f} s")
            m = measure(options.headless, env, path, chapter, options.rounds)
            ratio = m["open"] / m["unzip"]
            peak_ratio = m["peak_kib"] / m["open_kib"]
            print(f"{words:,} words ({os.path.getsize(path) / 2**20:.1f} MiB file), medians of {options.rounds}:")
            print(f"  open    {m['open'] * 1e3:7.1f} ms   unzip -t {m['unzip'] * 1e3:7.1f} ms   "
                  f"open / unzip -t {ratio:.2f}")
            print(f"  save    {m['save'] * 1e3:7.1f} ms   peak memory while saving {m['peak_kib'] / 1024:.0f} MiB, "
                  f"{peak_ratio:.2f}x the open project's {m['open_kib'] / 1024:.0f} MiB")
            print(f"  update_document of the {CHAPTER_WORDS:,}-word chapter {m['update'] * 1e3:.2f} ms")
            open_target, save_target = TARGETS.get(words, (None, None))
            checks = [(ratio <= OPEN_TO_UNZIP, f"open / unzip -t {ratio:.2f} > {OPEN_TO_UNZIP}")]
            if open_target:
                checks.append((m["open"] * 1e3 < open_target, f"open {m['open'] * 1e3:.0f} ms >= {open_target} ms"))
                checks.append((m["save"] * 1e3 < save_target, f"save {m['save'] * 1e3:.0f} ms >= {save_target} ms"))
            if words == 500_000:
                checks.append((m["update"] * 1e3 < UPDATE_MS, f"update_document {m['update'] * 1e3:.2f} ms"))
            if words == 2_000_000:
                checks.append((peak_ratio < SAVE_PEAK_RATIO, f"save peak {peak_ratio:.2f}x the open project"))
            missed += [f"{words:,} words: {text}" for ok, text in checks if not ok]
        load_end = os.getloadavg()[0]
        print(f"load average {load_start:.1f} at the start, {load_end:.1f} at the end, on {os.cpu_count()} cores")
    finally:
        if not options.keep:
            shutil.rmtree(work, ignore_errors=True)
    for text in missed:
        print("missed: " + text)
    return 1 if missed and not options.report_only else 0


if __name__ == "__main__":
    sys.exit(main())

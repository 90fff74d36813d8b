"""Bad luck and bad input through build/wrenmoor-headless (path in
WRENMOOR_HEADLESS): two windows saving one project at once, files that are
no files, a full disk at exit, paths that name no file. bench/saving_together.py
runs the saving rounds at length."""
import json
import os
import random
import subprocess
import tempfile
import time
import unittest
import zipfile

HEADLESS = os.environ.get("WRENMOOR_HEADLESS", "build/wrenmoor-headless")
CHANGED = "the project file was changed on another computer"
DEVICE_ID = "aaaaaaaa-0000-4000-8000-000000000001"
# Every answer here comes at once; the bound only keeps a hang from blocking the run.
ANSWER_BOUND = 60


class Window:
    """One running driver, as one window of the program; it can be started
    again on the same folders, as the program is after it ended."""

    def __init__(self, root, name, data=None):
        self.home = os.path.join(root, name)
        config = os.path.join(self.home, "config", "org.wrenmoor.Wrenmoor")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "settings.json"), "w", encoding="utf-8") as f:
            json.dump({"sync": {"device_id": DEVICE_ID, "device_name": "Laptop"}}, f)
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=data or os.path.join(self.home, "data"), WRENMOOR_LOG_STYLE="never")
        self.env.pop("WRENMOOR_LOG", None)
        self.log_path = os.path.join(root, name + ".log")
        self.proc = None
        self.start()

    def start(self):
        with open(self.log_path, "a", encoding="utf-8") as log:
            self.proc = subprocess.Popen([HEADLESS], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log,
                                         text=True, env=self.env)

    def send(self, line):
        self.proc.stdin.write((line if isinstance(line, str) else json.dumps(line)) + "\n")
        self.proc.stdin.flush()

    def answer(self):
        line = self.proc.stdout.readline()
        if not line:
            raise AssertionError("the driver ended without an answer")
        return json.loads(line)

    def call(self, cmd, **args):
        self.send({"cmd": cmd, "args": args})
        return self.answer()

    def ok(self, cmd, **args):
        answer = self.call(cmd, **args)
        if "ok" not in answer:
            raise AssertionError(f"{cmd} was refused: {answer}")
        return answer["ok"]

    def err(self, cmd, **args):
        answer = self.call(cmd, **args)
        if "err" not in answer:
            raise AssertionError(f"{cmd} was not refused: {answer}")
        return answer["err"]

    def stop(self):
        """Ends the input: the driver ends without the close handler, as a
        window that was killed would."""
        if not self.proc.stdin.closed:
            self.proc.stdin.close()
        code = self.proc.wait(timeout=ANSWER_BOUND)
        self.proc.stdout.close()
        return code

    def log(self):
        with open(self.log_path, encoding="utf-8") as f:
            return f.read()


def title_on_disk(path, document_id):
    with zipfile.ZipFile(path) as archive:
        return json.loads(archive.read(f"documents/{document_id}.json"))["title"]


def first_document(window):
    return next(row["id"] for row in window.ok("get_current_project")["binder"] if row["kind"] == "document")


def save_together(root, rounds, seed=25):
    """Two windows have one project open; in each round both rename the same
    document and save at the same moment. Exactly one save may answer
    success, the other must be refused with the changed-elsewhere text, and
    the file must hold what the successful one saved. The refused window is
    started again and opens the project anew. Returns the figures."""
    books = os.path.join(root, "books")
    os.makedirs(books, exist_ok=True)
    windows = [Window(root, "first"), Window(root, "second")]
    try:
        path = windows[0].ok("create_project", args={"name": "Novel", "template_id": "fiction/novel",
                                                     "directory": books})["path"]
        check = windows[1].ok("check_project_open", path=path)
        windows[1].ok("open_project_at_path", path=path)
        document = first_document(windows[0])
        chooser = random.Random(seed)
        figures = {"rounds": rounds, "first": 0, "second": 0, "lost": 0, "open_check": check["status"]}
        for round_number in range(rounds):
            order = [0, 1]
            chooser.shuffle(order)
            titles = {}
            for i in order:
                titles[i] = f"{['first', 'second'][i]} {round_number}"
                windows[i].ok("rename_document", id=document, title=titles[i])
            for i in order:
                windows[i].send({"cmd": "save_current_project"})
            answers = {i: windows[i].answer() for i in order}
            saved = [i for i in order if "ok" in answers[i]]
            if len(saved) != 1:
                raise AssertionError(f"round {round_number}: {answers}")
            winner, loser = saved[0], 1 - saved[0]
            if answers[loser] != {"err": CHANGED}:
                raise AssertionError(f"round {round_number}: the other save answered {answers[loser]}")
            if title_on_disk(path, document) != titles[winner]:
                figures["lost"] += 1
                raise AssertionError(f"round {round_number}: {titles[winner]} answered saved but the file holds "
                                     f"{title_on_disk(path, document)}")
            figures[["first", "second"][winner]] += 1
            windows[loser].stop()
            windows[loser].start()
            windows[loser].ok("open_project_at_path", path=path)
        return figures
    finally:
        for window in windows:
            window.stop()


class Reliability(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.books = os.path.join(self.root, "books")
        os.makedirs(self.books)

    def tearDown(self):
        self.tmp.cleanup()

    def window(self, name="window", **kwargs):
        window = Window(self.root, name, **kwargs)
        self.addCleanup(window.stop)
        return window

    def create(self, window, name="Novel"):
        return window.ok("create_project", args={"name": name, "template_id": "blank/blank",
                                                 "directory": self.books})["path"]

    def test_two_windows_saving_together_never_lose_a_save(self):
        figures = save_together(self.root, rounds=8)
        self.assertEqual(figures["lost"], 0)
        self.assertEqual(figures["first"] + figures["second"], 8)
        # The second window was told that the project is open in the first.
        self.assertEqual(figures["open_check"], "open_in_another_window")

    def test_files_that_are_no_files_are_refused_at_once(self):
        w = self.window()
        fifo = os.path.join(self.books, "Fifo.wmr")
        os.mkfifo(fifo)
        zero = os.path.join(self.books, "Zero.wmr")
        os.symlink("/dev/zero", zero)
        for path in (fifo, zero):
            self.assertEqual(w.err("open_project_at_path", path=path), "IO error: not a regular file: " + path)

        # As conflict copies of an open project: not listed, not trashed.
        self.create(w)
        os.mkfifo(os.path.join(self.books, "Novel (fifo).wmr"))
        os.symlink("/dev/zero", os.path.join(self.books, "Novel (zero).wmr"))
        self.assertEqual(w.ok("list_conflict_copies"), [])
        for name in ("Novel (fifo).wmr", "Novel (zero).wmr"):
            copy = os.path.join(self.books, name)
            self.assertEqual(w.err("trash_conflict_copy", path=copy), "IO error: not a regular file: " + copy)
            self.assertTrue(os.path.lexists(copy))
        self.assertEqual(w.stop(), 0)

    def test_settings_that_are_no_file_fall_back(self):
        w = self.window()
        w.stop()
        settings = os.path.join(w.home, "config", "org.wrenmoor.Wrenmoor", "settings.json")
        for make in (os.mkfifo, lambda p: os.symlink("/dev/zero", p)):
            os.remove(settings)
            make(settings)
            w.start()
            self.assertEqual(w.ok("get_default_project_dir"), os.path.join(w.home, "Documents", "Wrenmoor"))
            w.stop()
            self.assertIn("Falling back to default settings: IO error: not a regular file: " + settings, w.log())
            # The start kept what it could not read aside and wrote the defaults.
            self.assertTrue(os.path.isfile(settings) and not os.path.islink(settings))

    def test_full_disk_at_exit_keeps_the_window_open_once(self):
        # Project, settings and data folders on one full disk: the project's
        # folder is gone, and no recovery folder can be made.
        blocker = os.path.join(self.root, "no-room")
        with open(blocker, "w", encoding="utf-8") as f:
            f.write("")
        w = self.window(data=os.path.join(blocker, "data"))
        path = self.create(w)
        document = w.ok("create_document", parent=next(r["id"] for r in w.ok("get_current_project")["binder"]
                                                        if r["kind"] == "draft_root"),
                        kind="document", title="Typed before the close")["id"]
        os.rename(self.books, self.books + "-gone")
        with open(self.books, "w", encoding="utf-8") as f:
            f.write("")

        w.send({"close": True})
        refused = w.answer()
        self.assertRegex(refused.get("err", ""), r"^the unsaved changes could not be saved anywhere: IO error: ")
        self.assertIsNone(w.proc.poll())
        self.assertTrue(w.ok("is_project_dirty"))
        self.assertEqual(w.ok("get_document", id=document)["title"], "Typed before the close")
        # A second close closes without the changes, and says so.
        w.send({"close": True})
        self.assertEqual(w.proc.wait(timeout=ANSWER_BOUND), 1)
        self.assertIn("Ending without the unsaved changes: ", w.log())
        self.assertFalse(os.path.exists(path))

    def test_save_as_needs_a_whole_path_to_a_file(self):
        w = self.window()
        self.create(w)
        for path in (self.books + "/", os.path.join(self.books, "Copy") + "/.", "Copy.wmr", "books/Copy"):
            self.assertEqual(w.err("save_project_as", path=path), "path not allowed: not a path to a file: " + path)
        self.assertEqual(sorted(n for n in os.listdir(self.root) if n.endswith(".wmr")), [])
        self.assertEqual(sorted(n for n in os.listdir(self.books) if not n.startswith(".")), ["Novel.wmr"])

        # The longest names a file system takes.
        for length in (244, 255):
            name = "n" * (length - 4) + ".wmr"
            target = os.path.join(self.books, name)
            self.assertEqual(w.ok("save_project_as", path=target)["path"], target)
            self.assertIsNone(w.ok("save_current_project"))
            self.assertTrue(zipfile.is_zipfile(target))

    def test_a_killed_save_leaves_nothing_after_the_next_open(self):
        w = self.window()
        path = self.create(w)
        w.stop()
        stale = os.path.join(self.books, ".Novel.wmr.0badc0de.wmr.tmp")
        with open(stale, "wb") as f:
            f.write(b"left by a save killed midway")
        w.start()
        w.ok("open_project_at_path", path=path)
        self.assertFalse(os.path.exists(stale))


if __name__ == "__main__":
    unittest.main()

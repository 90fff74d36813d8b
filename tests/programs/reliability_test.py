"""Bad luck and bad input through build/wrenmoor-headless (path in
WRENMOOR_HEADLESS): two windows saving one project at once, files that are
no files, a full disk at exit, paths that name no file. bench/saving_together.py
runs the saving rounds at length."""
import json
import os
import random
import tempfile
import unittest
import zipfile

from devices import CHANGED, Device

DEVICE_ID = "aaaaaaaa-0000-4000-8000-000000000001"


def window(root, name, data=None):
    """One window of the program on this computer: the same device as every other."""
    return Device(root, name, DEVICE_ID, data=data)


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
    windows = [window(root, "first"), window(root, "second")]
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
            windows[loser].end()
            windows[loser].start()
            windows[loser].ok("open_project_at_path", path=path)
        return figures
    finally:
        for each in windows:
            each.stop()


class Reliability(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.books = os.path.join(self.root, "books")
        os.makedirs(self.books)

    def tearDown(self):
        self.tmp.cleanup()

    def window(self, name="window", **kwargs):
        opened = window(self.root, name, **kwargs)
        self.addCleanup(opened.stop)
        return opened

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
        self.assertEqual(w.end(), 0)

    def test_settings_that_are_no_file_fall_back(self):
        w = self.window()
        w.end()
        settings = os.path.join(w.home, "config", "org.wrenmoor.Wrenmoor", "settings.json")
        for make in (os.mkfifo, lambda p: os.symlink("/dev/zero", p)):
            os.remove(settings)
            make(settings)
            w.start()
            self.assertEqual(w.ok("get_default_project_dir"), os.path.join(w.home, "Documents", "Wrenmoor"))
            w.end()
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
        self.assertEqual(w.proc.wait(timeout=30), 1)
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
        # Each of the three projects got its marker, the longest under a shorter name.
        self.assertEqual(len([n for n in os.listdir(self.books) if n.endswith(".sync")]), 3)

    def test_a_killed_save_leaves_nothing_after_the_next_open(self):
        w = self.window()
        path = self.create(w)
        w.end()
        stale = os.path.join(self.books, ".Novel.wmr.0badc0de.wmr.tmp")
        with open(stale, "wb") as f:
            f.write(b"left by a save killed midway")
        w.start()
        w.ok("open_project_at_path", path=path)
        self.assertFalse(os.path.exists(stale))


if __name__ == "__main__":
    unittest.main()

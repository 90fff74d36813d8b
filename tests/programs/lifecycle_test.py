"""The project lifecycle, the exit save and the sync commands through
build/wrenmoor-headless (path in WRENMOOR_HEADLESS), with two devices sharing
one project folder as two computers would through a cloud folder."""
import glob
import os
import re
import unittest

from devices import CHANGED, SharedFolderTest, read_bytes


class Lifecycle(SharedFolderTest):
    def test_create_from_every_template_and_reopen(self):
        d = self.laptop()
        ids = [t["id"] for t in d.ok("list_templates", category="getting-started")]
        ids += [t["id"] for t in d.ok("list_templates", category="all")]
        self.assertEqual(len(ids), 30)
        for template_id in ids:
            name = "From " + template_id.replace("/", " ")
            created = self.create(d, name, template_id)
            self.assertEqual(created["path"], os.path.join(self.books, name + ".wmr"))
            described = d.ok("get_current_project")
            self.assertIsNone(d.ok("close_project"))
            reopened = d.ok("open_project_at_path", path=os.path.join(self.books, name))
            self.assertEqual(reopened["project_id"], created["project_id"])
            self.assertEqual(reopened["manifest"]["template_id"], template_id)
            self.assertEqual(d.ok("get_current_project")["binder"], described["binder"], template_id)
        self.assertEqual(d.quit(), (0, {"ok": None}))

    def test_open_save_as_autosave_close_and_their_refusals(self):
        d = self.laptop()
        # Nothing open.
        self.assertFalse(d.ok("autosave_project"))
        self.assertFalse(d.ok("is_project_dirty"))
        self.assertEqual(d.err("get_current_project"), "project not open")
        self.assertEqual(d.err("save_current_project"), "project not open")
        self.assertEqual(d.err("save_project_as", path=os.path.join(self.books, "Copy")), "project not open")
        self.assertIsNone(d.ok("close_project"))

        # Names with dots keep the text after the dot.
        first = self.create(d, "Vol. 1")
        self.create(d, "Vol. 2")
        self.assertEqual(sorted(n for n in os.listdir(self.books) if n.endswith(".wmr")),
                         ["Vol. 1.wmr", "Vol. 2.wmr"])
        vol1 = first["path"]
        self.assertEqual(d.err("create_project", args={"name": "Vol. 1", "template_id": "blank/blank",
                                                       "directory": self.books}),
                         "invalid name: a file already exists at " + vol1)
        self.assertEqual(d.err("save_project_as", path=vol1), "invalid name: a file already exists at " + vol1)
        self.assertEqual(d.err("open_project_at_path", path=os.path.join(self.books, "Gone.txt")),
                         "invalid project file: file does not exist: " + os.path.join(self.books, "Gone.wmr"))

        # Open, save, autosave, save as.
        opened = d.ok("open_project_at_path", path=vol1[:-4] + ".txt")
        self.assertEqual(opened["path"], vol1)
        self.assertEqual(self.marker(vol1)["state"], "open")
        self.assertIsNone(d.ok("save_current_project"))
        self.assertFalse(d.ok("autosave_project"))
        before = read_bytes(vol1)
        copy = d.ok("save_project_as", path=os.path.join(self.books, "Vol. 1 copy.backup"))
        self.assertEqual(copy["path"], os.path.join(self.books, "Vol. 1 copy.wmr"))
        self.assertNotEqual(copy["project_id"], opened["project_id"])
        self.assertEqual(d.ok("get_current_project")["path"], copy["path"])
        self.assertEqual(read_bytes(vol1), before)
        self.assertEqual(self.marker(vol1)["state"], "closed")
        self.assertIsNone(d.ok("close_project"))
        self.assertEqual(self.marker(copy["path"])["state"], "closed")

        # Read-only: no marker, no save.
        vol2 = os.path.join(self.books, "Vol. 2.wmr")
        marker_before = read_bytes(os.path.join(self.books, ".Vol. 2.wmr.sync"))
        d.ok("open_project_at_path", path=vol2, readOnly=True)
        self.assertEqual(d.err("save_current_project"), "the project is open read-only")
        self.assertFalse(d.ok("autosave_project"))
        self.assertIsNone(d.ok("close_project"))
        self.assertEqual(read_bytes(os.path.join(self.books, ".Vol. 2.wmr.sync")), marker_before)

        code, answer = d.quit()
        self.assertEqual((code, answer), (0, {"ok": None}))
        self.assertIn("Quit requested", d.log())

    def test_two_devices_share_one_folder(self):
        laptop, desktop = self.laptop(), self.desktop()
        path = self.create(laptop, "Novel")["path"]

        held = desktop.ok("check_project_open", path=path[:-4])
        self.assertEqual((held["status"], held["device_name"]), ("open_elsewhere", "Laptop"))
        self.assertRegex(held["last_seen"], r"Z$")
        self.assertEqual(laptop.ok("check_project_open", path=path), {"status": "ok"})

        desktop.ok("open_project_at_path", path=path, readOnly=True)
        self.assertEqual(desktop.ok("sync_poll"),
                         {"external_change": False, "dirty": False, "open_elsewhere": "Laptop", "saved_by": "Laptop"})
        self.assertEqual(laptop.ok("sync_poll"),
                         {"external_change": False, "dirty": False, "open_elsewhere": None, "saved_by": ""})
        self.assertEqual(desktop.ok("get_sync_status"), {"provider": None, "read_only": True})

        # The laptop saves: the desktop's copy is now out of date.
        self.assertIsNone(laptop.ok("save_current_project"))
        self.assertTrue(desktop.ok("sync_poll")["external_change"])
        self.assertIsNone(laptop.ok("close_project"))
        self.assertEqual(desktop.ok("check_project_open", path=path), {"status": "ok"})

        # The desktop takes over; the laptop is told.
        self.assertIsNone(desktop.ok("sync_take_over"))
        self.assertEqual(self.marker(path)["device_name"], "Desktop")
        held = laptop.ok("check_project_open", path=path)
        self.assertEqual((held["status"], held["device_name"]), ("open_elsewhere", "Desktop"))
        self.assertEqual(desktop.err("save_current_project"), CHANGED)

    def test_exit_save_keeps_unsaved_changes_beside_a_file_changed_elsewhere(self):
        laptop, desktop = self.device("Laptop: A/B", "aaaaaaaa-0000-4000-8000-000000000001"), self.desktop()
        path = self.create(laptop, "Novel", "fiction/novel")["path"]
        backup = laptop.ok("list_local_backups")[0]["path"]

        # The desktop opens it anyway and saves: the laptop's file state is stale.
        desktop.ok("open_project_at_path", path=path)
        self.assertIsNone(desktop.ok("save_current_project"))
        theirs = read_bytes(path)

        # The laptop now holds unsaved content that it may not write over theirs.
        self.assertEqual(laptop.err("restore_local_backup", path=backup), CHANGED)
        self.assertTrue(laptop.ok("is_project_dirty"))
        self.assertEqual(laptop.err("save_current_project"), CHANGED)
        self.assertEqual(laptop.err("autosave_project"), CHANGED)
        self.assertEqual(laptop.err("close_project"), CHANGED)
        self.assertEqual(laptop.quit(), (0, {"ok": None}))

        self.assertEqual(read_bytes(path), theirs)
        copies = [os.path.basename(p) for p in glob.glob(os.path.join(self.books, "Novel (*).wmr"))]
        self.assertEqual(len(copies), 1, copies)
        self.assertRegex(copies[0], r"^Novel \(Laptop AB \d{4}-\d\d-\d\d \d{4}\)\.wmr$")
        self.assertIn("Unsaved changes kept in " + os.path.join(self.books, copies[0]), laptop.log())
        self.assertEqual(self.marker(path)["state"], "closed")

        # The desktop lists the copy, refuses to trash its own file, and trashes the copy.
        listed = desktop.ok("list_conflict_copies")
        self.assertEqual([c["file_name"] for c in listed], copies)
        os.link(path, os.path.join(self.books, "Novel (link).wmr"))
        for refused in (path, os.path.join(self.books, ".", "Novel.wmr"), os.path.join(self.books, "Novel (link).wmr")):
            self.assertEqual(desktop.err("trash_conflict_copy", path=refused), "path not allowed: " + refused)
        self.assertIsNone(desktop.ok("trash_conflict_copy", path=listed[0]["path"]))
        self.assertFalse(os.path.exists(listed[0]["path"]))
        trash = os.path.join(desktop.data, "Trash")
        self.assertTrue(os.path.exists(os.path.join(trash, "files", copies[0])))
        with open(os.path.join(trash, "info", copies[0] + ".trashinfo"), encoding="utf-8") as f:
            self.assertIn("Path=", f.read())
        self.assertEqual(read_bytes(path), theirs)

    def test_opening_another_project_keeps_changes_refused_by_a_file_changed_elsewhere(self):
        laptop, desktop = self.laptop(), self.desktop()
        other = self.create(laptop, "Other")["path"]
        path = self.create(laptop, "Novel", "fiction/novel")["path"]
        chapter = next(row for row in laptop.ok("get_current_project")["binder"] if row["kind"] == "document")
        laptop.ok("update_document", args={"id": chapter["id"], "synopsis": "written on the laptop, not saved"})

        # The desktop saves the same file meanwhile: the laptop may not write over it.
        desktop.ok("open_project_at_path", path=path)
        desktop.ok("update_document", args={"id": chapter["id"], "synopsis": "saved on the desktop"})
        self.assertIsNone(desktop.ok("save_current_project"))
        theirs = read_bytes(path)
        self.assertEqual(laptop.err("save_current_project"), CHANGED)

        # Yet the laptop can leave it for another project.
        self.assertEqual(laptop.ok("open_project_at_path", path=other)["path"], other)
        self.assertEqual(read_bytes(path), theirs)
        copies = glob.glob(os.path.join(self.books, "Novel (Laptop *).wmr"))
        self.assertEqual(len(copies), 1, os.listdir(self.books))
        self.assertIn("Unsaved changes kept in " + copies[0], laptop.log())

        # The copy holds the unsaved changes; the file holds the desktop's.
        laptop.ok("open_project_at_path", path=copies[0])
        self.assertEqual(laptop.ok("get_document", id=chapter["id"])["synopsis"], "written on the laptop, not saved")
        self.assertIsNone(desktop.ok("close_project"))
        desktop.ok("open_project_at_path", path=path, readOnly=True)
        self.assertEqual(desktop.ok("get_document", id=chapter["id"])["synopsis"], "saved on the desktop")

    def test_window_close_runs_the_exit_save(self):
        laptop, desktop = self.laptop(), self.desktop()
        path = self.create(laptop, "Novel")["path"]
        backup = laptop.ok("list_local_backups")[0]["path"]
        desktop.ok("open_project_at_path", path=path)
        desktop.ok("save_current_project")
        theirs = read_bytes(path)
        self.assertEqual(laptop.err("restore_local_backup", path=backup), CHANGED)
        self.assertEqual(laptop.close_window(), 0)
        self.assertEqual(read_bytes(path), theirs)
        self.assertEqual(len(glob.glob(os.path.join(self.books, "Novel (Laptop *).wmr"))), 1)
        log = laptop.log()
        self.assertIn("Window 'main' close requested", log)
        self.assertIn("Unsaved changes kept in ", log)

        # A clean project is only marked closed.
        self.assertEqual(desktop.close_window(), 0)
        self.assertEqual(read_bytes(path), theirs)
        self.assertEqual(self.marker(path)["state"], "closed")

    def test_exit_save_names_an_unsynced_device_in_spanish(self):
        d = self.device("", "cccccccc-0000-4000-8000-000000000003", language="es")
        other = self.desktop()
        path = self.create(d, "Libro")["path"]
        backup = d.ok("list_local_backups")[0]["path"]
        other.ok("open_project_at_path", path=path)
        other.ok("save_current_project")
        self.assertEqual(d.err("restore_local_backup", path=backup), CHANGED)
        self.assertEqual(d.quit()[0], 0)
        names = os.listdir(self.books)
        self.assertTrue(any(re.match(r"^Libro \(sin sincronizar \d{4}-\d\d-\d\d \d{4}\)\.wmr$", n) for n in names),
                        names)


if __name__ == "__main__":
    unittest.main()

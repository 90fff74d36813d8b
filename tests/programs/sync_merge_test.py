"""Reloading, describing and merging a project changed on two computers,
through build/wrenmoor-headless (path in WRENMOOR_HEADLESS): each computer is
a driver with its own home, and both share one project folder as a cloud
folder would."""
import base64
import os
import struct
import threading
import unittest
import uuid
import zlib

from devices import CHANGED, SharedFolderTest, read_bytes


def content(text):
    return {"blocks": [{"type": "paragraph", "spans": [{"text": part}]} for part in text.split("\n\n")]}


def plain(document):
    return "\n".join("".join(span["text"] for span in block.get("spans", [])) for block in document["content"]["blocks"])


def png_data_url():
    """A one-pixel PNG."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00")) + chunk(b"IEND", b""))
    return "data:image/png;base64," + base64.b64encode(png).decode()


CHANGED_SINCE = "the project changed after the two versions were compared; compare them again"


class SyncMerge(SharedFolderTest):
    def add(self, device, title, kind="document", parent=None, text=None):
        parent = parent or self.manuscript(device)
        row = device.ok("create_document", parent=parent, kind=kind, title=title)
        if text is not None:
            self.write(device, row["id"], text)
        return row["id"]

    def manuscript(self, device, kind="draft_root"):
        """The id of the Manuscript root, or of the root of another kind."""
        return next(r["id"] for r in device.ok("get_current_project")["binder"] if r["kind"] == kind)

    def write(self, device, doc, text):
        device.ok("update_document", args={"id": doc, "content": content(text)})

    def text(self, device, doc):
        return plain(device.ok("get_document", id=doc))

    def titles(self, device):
        """The binder outside the Trash."""
        return sorted(r["title"] for r in device.ok("get_current_project")["binder"] if not r["in_trash"])

    def purge(self, device, doc):
        device.ok("move_to_trash", id=doc)
        device.ok("purge_document", id=doc)

    def event(self, device, title):
        device.ok("save_timeline_event", event={"id": str(uuid.uuid4()), "title": title})

    def shared_novel(self):
        """The laptop writes a novel; then both computers have it open. Chapters 4
        and 3 come last in the Manuscript and the folder "Part" stands alone in
        Research, so that deleting them renumbers no other document."""
        laptop, desktop = self.laptop(), self.desktop()
        path = self.create(laptop, "Novel")["path"]
        research = self.manuscript(laptop, "research_root")
        docs = {"Part": self.add(laptop, "Part", kind="folder", parent=research)}
        for n in (1, 2, 5, 4, 3):
            docs[f"Chapter {n}"] = self.add(laptop, f"Chapter {n}", text=f"Chapter {n} as both began.")
        self.assertIsNone(laptop.ok("save_current_project"))
        desktop.ok("open_project_at_path", path=path)
        return laptop, desktop, path, docs

    def test_changes_on_both_computers_are_merged_item_by_item(self):
        laptop, desktop, path, docs = self.shared_novel()

        # The desktop edits, adds, deletes and reorganises, and saves first.
        self.write(desktop, docs["Chapter 1"], "Chapter 1 rewritten there.")
        self.purge(desktop, docs["Chapter 3"])
        self.purge(desktop, docs["Chapter 4"])
        epilogue = self.add(desktop, "Epilogue", text="The end, written there.")
        self.write(desktop, docs["Chapter 5"], "Chapter 5 as the desktop has it.")
        organization = desktop.ok("get_organization")
        desktop.ok("set_organization", labelsList=organization["labels"],
                   statuses=organization["statuses"] + [{"name": "Proofread", "color": "#123456"}], renames=[])
        self.event(desktop, "Wedding")
        self.assertIsNone(desktop.ok("save_current_project"))

        # The laptop worked meanwhile and may not write over that.
        self.write(laptop, docs["Chapter 2"], "Chapter 2 rewritten here.")
        notes = self.add(laptop, "Notes", text="Only here.")
        laptop.ok("update_document", args={"id": docs["Chapter 4"], "synopsis": "kept here"})
        self.write(laptop, docs["Chapter 5"], "Chapter 5 as the laptop has it.")
        self.purge(laptop, docs["Part"])
        self.event(laptop, "Funeral")
        self.assertEqual(laptop.err("save_current_project"), CHANGED)

        conflict = laptop.ok("get_sync_conflict")
        self.assertEqual((conflict["device_name"], conflict["copy_name"]), ("Desktop", None))
        got = {(i["title"], i["change"], i["suggested"], i["local_deleted"], i["remote_deleted"], i["comparable"])
               for i in conflict["items"]}
        self.assertEqual(got, {
            ("Chapter 1", "remote_only", "remote", False, False, True),
            ("Chapter 2", "local_only", "local", False, False, True),
            ("Chapter 3", "remote_only", "local", False, True, False),  # deleted there: goes
            ("Chapter 4", "both", "local", False, True, False),  # deleted there, changed here
            ("Chapter 5", "both", "local", False, False, True),
            ("Epilogue", "remote_only", "remote", True, False, False),
            ("Notes", "local_only", "local", False, True, False),
            ("Part", "local_only", "remote", True, False, False),  # deleted here: stays deleted
            ("Project name, author and settings", "remote_only", "remote", False, False, False),
            ("Timeline", "both", "local", False, False, False),
        })
        ids = {i["title"]: i["id"] for i in conflict["items"]}
        self.assertEqual(ids["Timeline"], "timeline")

        diff = laptop.ok("sync_conflict_diff", id=docs["Chapter 5"])
        self.assertEqual("".join(c["text"] for c in diff["chunks"] if c["kind"] != "insert"),
                         "Chapter 5 as the desktop has it.\n")
        self.assertEqual("".join(c["text"] for c in diff["chunks"] if c["kind"] != "delete"),
                         "Chapter 5 as the laptop has it.\n")
        self.assertEqual(laptop.err("sync_conflict_diff", id=epilogue), "document not found: " + epilogue)

        # "Both" for the timeline cannot be kept: refused, and the conflict stays.
        choices = {docs["Chapter 4"]: "remote", docs["Chapter 5"]: "both", "timeline": "both"}
        self.assertEqual(laptop.err("resolve_sync_conflict", choices=choices, snapshotLabel="Version from Desktop"),
                         "cannot keep both versions of “Timeline”: only a text can keep the other version as a "
                         "snapshot; choose one of the two")
        self.assertEqual(laptop.err("resolve_sync_conflict", choices={"chapter": "local"}, snapshotLabel="x"),
                         "document not found: chapter")
        self.assertIn("unknown variant `keep`",
                      laptop.err("resolve_sync_conflict", choices={"timeline": "keep"}, snapshotLabel="x"))
        # A name given twice counts with its last value.
        named = ",".join(f'"{k}":"{v}"' for k, v in choices.items())
        laptop.send_line('{"cmd":"resolve_sync_conflict","args":{"choices":{%s,"timeline":"remote"},'
                         '"snapshotLabel":"Version from Desktop"}}' % named)
        self.assertEqual(laptop.answer(), {"ok": None})
        self.assertFalse(laptop.ok("is_project_dirty"))
        self.assertEqual(laptop.err("resolve_sync_conflict", choices={}, snapshotLabel="x"), "no conflict to resolve")

        # The desktop takes the merged file in; both now hold the same project.
        self.assertTrue(desktop.ok("sync_poll")["external_change"])
        reloaded = desktop.ok("reload_from_disk")["changed"]
        self.assertEqual(reloaded, ["Chapter 2", "Chapter 5", "Notes", "Part"])  # Part deleted here
        for device in (laptop, desktop):
            self.assertEqual(self.titles(device), ["Chapter 1", "Chapter 2", "Chapter 5", "Epilogue", "Manuscript",
                                                   "Notes", "Research"])
            self.assertEqual(self.text(device, docs["Chapter 1"]), "Chapter 1 rewritten there.")
            self.assertEqual(self.text(device, docs["Chapter 2"]), "Chapter 2 rewritten here.")
            self.assertEqual(self.text(device, docs["Chapter 5"]), "Chapter 5 as the laptop has it.")
            self.assertEqual(self.text(device, epilogue), "The end, written there.")
            self.assertEqual(self.text(device, notes), "Only here.")
            snapshots = device.ok("list_snapshots", documentId=docs["Chapter 5"])
            self.assertEqual([s["name"] for s in snapshots], ["Version from Desktop"])
            kept = device.ok("get_snapshot", documentId=docs["Chapter 5"], snapshotId=snapshots[0]["id"])
            self.assertEqual(plain(kept), "Chapter 5 as the desktop has it.")
            self.assertIn("Proofread", [s["name"] for s in device.ok("get_organization")["statuses"]])
            self.assertEqual([e["title"] for e in device.ok("get_timeline")], ["Wedding"])
            binder = device.ok("get_current_project")["binder"]
            orders = sorted(r["order"] for r in binder if r["parent"] == self.manuscript(device))
            self.assertEqual(orders, list(range(len(orders))))
        self.assertEqual(self.marker(path)["device_name"], "Laptop")

        # Opened afresh, the file holds it too.
        self.assertIsNone(desktop.ok("close_project"))
        desktop.ok("open_project_at_path", path=path)
        self.assertEqual(self.text(desktop, docs["Chapter 2"]), "Chapter 2 rewritten here.")

    def test_reload_takes_a_clean_file_and_refuses_unsaved_changes(self):
        laptop, desktop, path, docs = self.shared_novel()
        self.assertIsNone(laptop.ok("close_project"))
        laptop.ok("open_project_at_path", path=path, readOnly=True)
        self.write(desktop, docs["Chapter 1"], "Saved there.")
        desktop.ok("rename_document", id=docs["Chapter 2"], title="Second chapter")
        self.assertIsNone(desktop.ok("save_current_project"))

        # A read-only session takes the new version in and stays read-only.
        self.assertTrue(laptop.ok("sync_poll")["external_change"])
        self.assertEqual(laptop.ok("reload_from_disk"), {"changed": ["Chapter 1", "Second chapter"]})
        self.assertEqual(self.text(laptop, docs["Chapter 1"]), "Saved there.")
        self.assertTrue(laptop.ok("get_sync_status")["read_only"])
        self.assertFalse(laptop.ok("sync_poll")["external_change"])
        self.assertEqual(laptop.ok("reload_from_disk"), {"changed": []})

        # Unsaved changes are never replaced.
        self.assertIsNone(laptop.ok("sync_take_over"))
        self.write(laptop, docs["Chapter 5"], "Not saved here.")
        self.write(desktop, docs["Chapter 1"], "Saved there again.")
        self.assertIsNone(desktop.ok("save_current_project"))
        self.assertEqual(laptop.err("reload_from_disk"), "there are unsaved changes")
        self.assertEqual(self.text(laptop, docs["Chapter 5"]), "Not saved here.")

    def test_a_conflict_copy_is_merged_into_the_open_project(self):
        laptop, desktop, path, docs = self.shared_novel()
        self.write(desktop, docs["Chapter 1"], "Saved on the desktop.")
        self.assertIsNone(desktop.ok("save_current_project"))
        self.write(laptop, docs["Chapter 2"], "Written on the laptop, never saved there.")
        self.event(laptop, "Laptop event")
        self.assertEqual(laptop.quit()[0], 0)  # the exit save writes a conflict copy
        copy = desktop.ok("list_conflict_copies")[0]

        conflict = desktop.ok("get_sync_conflict", copyPath=copy["path"])
        self.assertEqual((conflict["device_name"], conflict["copy_name"]), ("", copy["file_name"]))
        # No base: what differs counts as changed on both sides.
        got = {i["title"]: (i["change"], i["suggested"]) for i in conflict["items"]}
        self.assertEqual(got["Chapter 2"][0], "both")
        self.assertEqual(got["Chapter 1"][0], "both")
        self.assertEqual(got["Timeline"], ("both", "local"))
        self.assertNotIn("Project name, author and settings", got)

        self.assertIsNone(desktop.ok("cancel_sync_conflict"))
        self.assertEqual(desktop.err("resolve_sync_conflict", choices={}, snapshotLabel="x"), "no conflict to resolve")
        conflict = desktop.ok("get_sync_conflict", copyPath=copy["path"])
        ids = {i["title"]: i["id"] for i in conflict["items"]}
        self.assertIsNone(desktop.ok("resolve_sync_conflict", snapshotLabel="Version from the copy",
                                     choices={ids["Chapter 2"]: "remote", ids["Chapter 1"]: "local",
                                              "timeline": "remote"}))
        self.assertFalse(desktop.ok("is_project_dirty"))
        self.assertTrue(os.path.exists(copy["path"]))  # the page offers to trash it
        self.assertIsNone(desktop.ok("close_project"))
        desktop.ok("open_project_at_path", path=path)
        self.assertEqual(self.text(desktop, docs["Chapter 1"]), "Saved on the desktop.")
        self.assertEqual(self.text(desktop, docs["Chapter 2"]), "Written on the laptop, never saved there.")
        self.assertEqual([e["title"] for e in desktop.ok("get_timeline")], ["Laptop event"])

    def test_a_file_that_changes_again_during_the_merge_is_not_overwritten(self):
        laptop, desktop, path, docs = self.shared_novel()
        self.write(desktop, docs["Chapter 1"], "First save there.")
        self.assertIsNone(desktop.ok("save_current_project"))
        self.write(laptop, docs["Chapter 2"], "Written here.")
        self.assertEqual(laptop.err("save_current_project"), CHANGED)
        self.assertEqual(len(laptop.ok("get_sync_conflict")["items"]), 2)

        self.write(desktop, docs["Chapter 3"], "Second save there.")
        self.assertIsNone(desktop.ok("save_current_project"))
        theirs = read_bytes(path)
        self.assertEqual(laptop.err("resolve_sync_conflict", choices={}, snapshotLabel="x"), CHANGED)
        self.assertEqual(read_bytes(path), theirs)
        self.assertTrue(laptop.ok("is_project_dirty"))
        self.assertEqual(self.text(laptop, docs["Chapter 1"]), "First save there.")
        self.assertEqual(self.text(laptop, docs["Chapter 2"]), "Written here.")

        # Merged again with the newer file: only the second save is new to it.
        conflict = laptop.ok("get_sync_conflict")
        self.assertEqual([(i["title"], i["change"]) for i in conflict["items"]],
                         [("Chapter 2", "local_only"), ("Chapter 3", "remote_only")])
        self.assertIsNone(laptop.ok("resolve_sync_conflict", choices={}, snapshotLabel="x"))
        desktop.ok("reload_from_disk")
        for n, text in ((1, "First save there."), (2, "Written here."), (3, "Second save there.")):
            self.assertEqual(self.text(desktop, docs[f"Chapter {n}"]), text)


    def pair(self, n):
        """Two computers of their own (a round of a table) sharing a novel whose
        chapters X, Y, Z and W both have open."""
        laptop = self.device(f"Laptop{n}", f"aaaaaaaa-0000-4000-8000-0000000000{n:02d}")
        desktop = self.device(f"Desktop{n}", f"bbbbbbbb-0000-4000-8000-0000000000{n:02d}")
        path = self.create(laptop, f"Novel {n}")["path"]
        docs = {t: self.add(laptop, t, text=f"{t} as both began.") for t in ("X", "Y", "Z", "W")}
        self.assertIsNone(laptop.ok("save_current_project"))
        desktop.ok("open_project_at_path", path=path)
        return laptop, desktop, path, docs

    def words_of(self, device, docs):
        """Every word of the documents and of their snapshots: titles, texts,
        synopses, notes and comments."""
        words = set()
        for doc in docs:
            record = device.ok("get_document", id=doc)
            kept = [device.ok("get_snapshot", documentId=doc, snapshotId=s["id"])
                    for s in device.ok("list_snapshots", documentId=doc)]
            for item in [record] + kept:
                texts = [item["title"], plain(item), item.get("synopsis", ""), item.get("notes", "")]
                texts += [c["text"] for c in item.get("comments", [])]
                for text in texts:
                    words.update(text.replace(".", " ").split())
        return words

    def test_members_changed_on_one_side_come_from_that_side_whatever_the_choice(self):
        """The other computer added notes and a synopsis to X, a comment to Y, a
        picture to Z and renamed W; this one typed into all four, later."""
        for n, choice in enumerate([None, "local", "remote", "both"]):
            with self.subTest(choice=choice):
                laptop, desktop, path, docs = self.pair(n)
                desktop.ok("update_document", args={"id": docs["X"], "notes": "Notes there.",
                                                    "synopsis": "Synopsis there."})
                comment = {"id": str(uuid.uuid4()), "text": "Comment there.", "resolved": False,
                           "created_at": "2026-01-01T00:00:00Z", "modified_at": "2026-01-01T00:00:00Z"}
                desktop.ok("update_document", args={"id": docs["Y"], "comments": [comment]})
                desktop.ok("add_image_attachment", documentId=docs["Z"], dataUrl=png_data_url(), filename="map.png")
                desktop.ok("rename_document", id=docs["W"], title="W renamed")
                self.assertIsNone(desktop.ok("save_current_project"))
                for t in ("X", "Y", "Z", "W"):
                    self.write(laptop, docs[t], f"{t} typed here.")
                self.assertEqual(laptop.err("save_current_project"), CHANGED)

                items = {i["title"]: i for i in laptop.ok("get_sync_conflict")["items"]}
                self.assertEqual(items["X"]["change"], "both")
                self.assertEqual(items["X"]["members"], [{"member": "text", "change": "local_only"},
                                                         {"member": "synopsis", "change": "remote_only"},
                                                         {"member": "notes", "change": "remote_only"}])
                self.assertEqual([m["member"] for m in items["W renamed"]["members"]], ["text", "title"])
                self.assertEqual([m["member"] for m in items["Z"]["members"]], ["text", "attachments"])
                choices = {} if choice is None else {docs[t]: choice for t in ("X", "Y", "Z", "W")}
                self.assertIsNone(laptop.ok("resolve_sync_conflict", choices=choices, snapshotLabel="Other"))

                self.assertTrue(desktop.ok("sync_poll")["external_change"])
                desktop.ok("reload_from_disk")
                for device in (laptop, desktop):
                    for t in ("X", "Y", "Z", "W"):
                        self.assertEqual(self.text(device, docs[t]), f"{t} typed here.")
                    x = device.ok("get_document", id=docs["X"])
                    self.assertEqual((x["notes"], x["synopsis"]), ("Notes there.", "Synopsis there."))
                    self.assertEqual([c["text"] for c in device.ok("get_document", id=docs["Y"])["comments"]],
                                     ["Comment there."])
                    self.assertEqual([a["filename"] for a in device.ok("list_image_attachments", documentId=docs["Z"])],
                                     ["map.png"])
                    self.assertEqual(device.ok("get_document", id=docs["W"])["title"], "W renamed")
                    self.assertEqual(device.ok("list_snapshots", documentId=docs["X"]), [])

    def test_every_word_saved_on_either_side_survives_every_choice(self):
        """Both computers change the same text, title, synopsis and notes of X,
        and each adds a comment; whatever the choice, each word is in the
        merged project or in a snapshot of it."""
        for n, choice in enumerate([None, "local", "remote", "both"]):
            with self.subTest(choice=choice):
                laptop, desktop, path, docs = self.pair(10 + n)
                typed = {}
                for device, side in ((desktop, "there"), (laptop, "here")):
                    comment = {"id": str(uuid.uuid4()), "text": f"comment{side}", "resolved": False,
                               "created_at": "2026-01-01T00:00:00Z", "modified_at": "2026-01-01T00:00:00Z"}
                    device.ok("update_document", args={
                        "id": docs["X"], "content": content(f"text{side} more{side}"), "synopsis": f"synopsis{side}",
                        "notes": f"notes{side}", "comments": [comment]})
                    device.ok("rename_document", id=docs["X"], title=f"title{side}")
                    self.write(device, docs["Y"] if side == "there" else docs["Z"], f"only{side}")
                    typed[side] = {f"text{side}", f"more{side}", f"synopsis{side}", f"notes{side}",
                                   f"comment{side}", f"title{side}", f"only{side}"}
                    if device is desktop:
                        self.assertIsNone(desktop.ok("save_current_project"))
                self.assertEqual(laptop.err("save_current_project"), CHANGED)
                items = {i["id"]: i for i in laptop.ok("get_sync_conflict")["items"]}
                self.assertEqual({m["member"]: m["change"] for m in items[docs["X"]]["members"]},
                                 {"text": "both", "title": "both", "synopsis": "both", "notes": "both",
                                  "comments": "both"})
                # The comparison shows each member that differs.
                diff = laptop.ok("sync_conflict_diff", id=docs["X"])
                self.assertEqual([m["member"] for m in diff["members"]], ["title", "synopsis", "notes", "comments"])
                notes = next(m for m in diff["members"] if m["member"] == "notes")
                self.assertEqual([(c["kind"], c["text"]) for c in notes["chunks"]],
                                 [("delete", "notesthere"), ("insert", "noteshere")])
                choices = {} if choice is None else {docs["X"]: choice}
                self.assertIsNone(laptop.ok("resolve_sync_conflict", choices=choices, snapshotLabel="Other"))
                desktop.ok("reload_from_disk")
                for device in (laptop, desktop):
                    words = self.words_of(device, docs.values())
                    self.assertLessEqual(typed["here"] | typed["there"], words)
                    # Both comments are kept on the document itself.
                    self.assertEqual(sorted(c["text"] for c in device.ok("get_document", id=docs["X"])["comments"]),
                                     ["commenthere", "commentthere"])

    def test_a_sync_conflict_diff_of_notes_alone_is_not_equal(self):
        laptop, desktop, path, docs = self.pair(20)
        desktop.ok("update_document", args={"id": docs["X"], "notes": "Notes there."})
        self.assertIsNone(desktop.ok("save_current_project"))
        laptop.ok("update_document", args={"id": docs["X"], "notes": "Notes here."})
        self.assertEqual(laptop.err("save_current_project"), CHANGED)
        laptop.ok("get_sync_conflict")
        diff = laptop.ok("sync_conflict_diff", id=docs["X"])
        self.assertEqual([c["kind"] for c in diff["chunks"]], ["equal"])
        self.assertEqual([(m["member"], m["words_added"], m["words_removed"]) for m in diff["members"]],
                         [("notes", 1, 1)])

    def test_a_resolution_is_refused_once_the_project_changed_since_it_was_described(self):
        laptop, desktop, path, docs = self.pair(30)
        self.write(desktop, docs["Y"], "Y saved there.")
        self.assertIsNone(desktop.ok("save_current_project"))
        self.write(laptop, docs["X"], "X typed here.")
        self.assertEqual(laptop.err("save_current_project"), CHANGED)
        items = {i["title"]: i["change"] for i in laptop.ok("get_sync_conflict")["items"]}
        self.assertEqual(items, {"X": "local_only", "Y": "remote_only"})

        # Y is edited here after the description: the choices were made on
        # another picture, so they are refused and the conflict stays.
        self.write(laptop, docs["Y"], "Y typed here meanwhile.")
        theirs = read_bytes(path)
        self.assertEqual(laptop.err("resolve_sync_conflict", choices={}, snapshotLabel="Other"), CHANGED_SINCE)
        self.assertEqual(self.text(laptop, docs["Y"]), "Y typed here meanwhile.")
        self.assertEqual(read_bytes(path), theirs)  # nothing written
        self.assertTrue(laptop.ok("is_project_dirty"))
        self.assertIn("ok", laptop.call("sync_conflict_diff", id=docs["Y"]))  # still pending

        # Described again, Y is changed on both sides; no word of either goes.
        items = {i["title"]: i["change"] for i in laptop.ok("get_sync_conflict")["items"]}
        self.assertEqual(items["Y"], "both")
        self.assertIsNone(laptop.ok("resolve_sync_conflict", choices={}, snapshotLabel="Other"))
        self.assertEqual(self.text(laptop, docs["Y"]), "Y typed here meanwhile.")
        snapshots = laptop.ok("list_snapshots", documentId=docs["Y"])
        self.assertEqual(plain(laptop.ok("get_snapshot", documentId=docs["Y"], snapshotId=snapshots[0]["id"])),
                         "Y saved there.")

    def test_the_file_state_of_a_reload_belongs_to_the_version_it_holds(self):
        """The file is replaced by two saved versions in turn while the laptop
        reloads; afterwards the laptop sees a change exactly when the file is
        not the version it holds, so a save never writes over unseen work."""
        laptop, desktop, path, docs = self.pair(40)
        # Long enough that a reload takes a while, and the versions can be told apart by their opening word.
        body = " ".join(f"w{i * 7919 % 1000003:x}" for i in range(60000))
        versions = []
        for opening in ("One", "Two"):
            self.write(desktop, docs["X"], f"{opening} {body}")
            self.assertIsNone(desktop.ok("save_current_project"))
            versions.append(read_bytes(path))
        desktop.ok("close_project")
        laptop.ok("reload_from_disk")
        spare = os.path.join(self.books, "spare")

        def replace_in_turn(seed, done):
            for i in range(400):
                if done.is_set():
                    return
                with open(spare, "wb") as f:
                    f.write(versions[(i + seed) % 2])
                os.replace(spare, path)
                done.wait(((i * 7 + seed) % 5) / 4000)  # 0 to 1 ms

        for n in range(150):
            done = threading.Event()
            replacer = threading.Thread(target=replace_in_turn, args=(n, done))
            replacer.start()
            reloaded = laptop.call("reload_from_disk")
            done.set()
            replacer.join()
            self.assertIn("ok", reloaded)
            held = self.text(laptop, docs["X"]).split(" ", 1)[0]
            on_disk = "One" if read_bytes(path) == versions[0] else "Two"
            self.assertEqual(laptop.ok("sync_poll")["external_change"], held != on_disk, f"round {n}")

if __name__ == "__main__":
    unittest.main()

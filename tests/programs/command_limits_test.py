"""Commands driven through build/wrenmoor-headless (path in WRENMOOR_HEADLESS)
against inputs far larger or stranger than a writer's: every failure is an
answer, replies stay small, and nothing accepted leaves the project unsavable."""
import json
import os
import stat
import tempfile
import unittest

from devices import Device


def paragraph_content(*texts):
    return {"blocks": [{"type": "paragraph", "spans": [{"text": t}]} for t in texts]}


def raw_answer(device, message):
    """The answer line to one line (a message, or its text), unparsed."""
    device.send_line(message if isinstance(message, str) else json.dumps(message))
    return device.proc.stdout.readline()


class Commands(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.driver = Device(self.tmp.name, "Desk", "cccccccc-0000-4000-8000-000000000003")
        self.home = self.driver.home
        self.books = os.path.join(self.home, "books")
        os.makedirs(self.books)
        self.path = self.driver.ok("create_project", args={"name": "Book", "template_id": "blank/blank",
                                                           "directory": self.books, "author": ""})["path"]
        binder = self.driver.ok("get_current_project")["binder"]
        self.manuscript = next(row["id"] for row in binder if row["kind"] == "draft_root")
        self.research = next(row["id"] for row in binder if row["kind"] == "research_root")

    def tearDown(self):
        self.driver.stop()
        self.tmp.cleanup()

    def document(self, *texts, parent=None, title="Chapter"):
        row = self.driver.ok("create_document", parent=parent or self.manuscript, kind="document", title=title)
        self.driver.ok("update_document", args={"id": row["id"], "content": paragraph_content(*texts)})
        return row["id"]

    def text_of(self, document):
        content = self.driver.ok("get_document", id=document)["content"]
        return "".join(span["text"] for block in content["blocks"] for span in block.get("spans", []))

    def test_a_find_preview_stays_small_however_large_the_text(self):
        # One 5 MB line matched whole, and a template that repeats it 600 times.
        line = "word " * 1_000_000
        self.document(line)
        self.document(*["short line %d" % i for i in range(6000)])
        raw = raw_answer(self.driver, {"cmd": "find_in_project", "args": {"options": {"query": ".+", "regex": True},
                                                                   "replacement": "$0" * 600}})
        self.assertLess(len(raw), 8 << 20)
        found = json.loads(raw)["ok"]
        self.assertTrue(found["truncated"])
        first = found["matches"][0]
        self.assertEqual(first["matched"], line[:200] + "…")
        self.assertEqual(first["replacement"], line[:200] + "…")
        self.assertEqual(found["matches"][1]["replacement"], ("short line 0" * 600)[:200] + "…")
        # The program is still there, and the project as it was.
        self.assertEqual(self.driver.ok("is_project_dirty"), True)
        self.assertIsNone(self.driver.ok("save_current_project"))

    def test_a_replacement_that_would_make_a_text_unsavable_is_refused(self):
        chapter = self.document("x" * 1_000_000)
        other = self.document("kept")
        self.driver.ok("save_current_project")
        refused = self.driver.err("replace_in_project", options={"query": "x+", "regex": True},
                                  replacement="$0" * 70)
        self.assertEqual(refused, "the project would be too large to save: a document may take at most 64 MB")
        # Nothing was replaced or snapshotted; later edits save as before.
        self.assertEqual(self.driver.ok("list_snapshots", documentId=chapter), [])
        self.assertEqual(self.text_of(chapter), "x" * 1_000_000)
        self.driver.ok("update_document", args={"id": other, "content": paragraph_content("edited")})
        self.assertIsNone(self.driver.ok("save_current_project"))
        self.assertIsNone(self.driver.ok("close_project"))
        self.driver.ok("open_project_at_path", path=self.path)
        self.assertEqual(self.text_of(other), "edited")
        # A template whose expansion is the cost names the replacement.
        self.document("a" * 20000)
        self.assertEqual(self.driver.err("replace_in_project", options={"query": "a", "regex": True},
                                         replacement="$99" * 20000), "the replacement is too complex")

    def test_a_name_too_long_to_search_leaves_every_count(self):
        long_name = "q" * 40000
        hale = self.driver.ok("create_document", parent=self.research, kind="document", title="Mr. Hale")["id"]
        huge = self.driver.ok("create_document", parent=self.research, kind="document", title=long_name)["id"]
        for character in (hale, huge):
            self.driver.ok("update_document", args={"id": character,
                                                    "sheet": {"kind": "character", "fields": [], "relations": []}})
        chapter = self.document("Mr. Hale met Hale and " + long_name.upper() + " and " + long_name + ".")
        rows = {row["id"]: row for row in self.driver.ok("list_characters")}
        self.assertEqual(rows[hale]["total"], 2)
        self.assertEqual(rows[huge]["total"], 2)
        self.assertEqual(rows[huge]["by_document"], {chapter: 2})
        updated = self.driver.ok("update_character", args={"id": hale, "role": "lead"})
        self.assertEqual([row["total"] for row in updated], [2, 2])

    def test_exports_refuse_relative_paths_and_keep_a_replaced_files_permissions(self):
        self.document("Some text.")
        request = {"format": "txt", "settings": {}}
        for relative in ("out.txt", "sub/out.txt", "./out.txt"):
            self.assertEqual(json.loads(raw_answer(self.driver, {"dialog": relative})), {"ok": None})
            self.assertEqual(self.driver.err("compile_project", request=request),
                             f"path not allowed: not a path to a file: {relative}")
        self.assertFalse(os.path.exists(os.path.join(os.getcwd(), "out.txt")))
        target = os.path.join(self.home, "shared.txt")
        with open(target, "w", encoding="utf-8") as f:
            f.write("old")
        os.chmod(target, 0o640)
        raw_answer(self.driver, {"dialog": target})
        self.assertEqual(self.driver.ok("compile_project", request=request), target)
        self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o640)
        with open(target, encoding="utf-8") as f:
            self.assertIn("Some text.", f.read())

    def test_an_error_echoes_at_most_200_characters_of_an_argument(self):
        digits = "9" * 10000
        answers = [raw_answer(self.driver, {"cmd": "get_document", "args": {"id": digits}}),
                   raw_answer(self.driver, '{"cmd":"get_document","args":{"id":%s}}' % digits),
                   raw_answer(self.driver, '{"cmd":"pick_directory","args":{"title":0.%s}}' % digits),
                   raw_answer(self.driver, '{"cmd":"pick_directory","args":{"title":%s}}' % digits[:300]),
                   raw_answer(self.driver, {"cmd": "add_to_dictionary", "args": {"word": digits + " x"}}),
                   raw_answer(self.driver, {"cmd": "get_template_preview", "args": {"templateId": digits}}),
                   raw_answer(self.driver, {"cmd": digits})]
        for raw in answers:
            err = json.loads(raw)["err"]
            self.assertLess(len(err), 450, err)
            self.assertNotIn("9" * 201, err)
        self.assertEqual(json.loads(answers[0]), {"err": "document not found: " + "9" * 200 + "…"})


if __name__ == "__main__":
    unittest.main()

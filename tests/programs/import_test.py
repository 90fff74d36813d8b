"""The Scrivener import through build/wrenmoor-headless (path in
WRENMOOR_HEADLESS), with projects written here from small tables: hostile
binders, the markup real Scrivener files carry in their texts, texts kept in
the other layout's place, and what a killed import leaves behind."""
import fcntl
import os
import tempfile
import unittest
from xml.sax.saxutils import escape

from devices import Device

DEVICE_ID = "aaaaaaaa-0000-4000-8000-000000000029"


def item_uuid(index):
    return f"0A1B2C3D-0000-4000-8000-{index:012d}"


def write_scriv(folder, items, data_layout=True, nested=False):
    """Writes {folder}/Novel.scriv from (title, rtf) pairs, each a text in the
    Draft; with `nested` each item is a child of the one before. With the
    newer layout the texts go to Files/Data/{UUID}/content.rtf, otherwise to
    Files/Docs/{ID}.rtf; an rtf of None writes no file. Returns the .scriv
    folder."""
    scriv = os.path.join(folder, "Novel.scriv")
    os.makedirs(os.path.join(scriv, "Files", "Data" if data_layout else "Docs"))
    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n<ScrivenerProject Version="2.0"><Binder>',
             '<BinderItem UUID="DRAFT" Type="DraftFolder"><Title>Draft</Title><Children>']
    for index, (title, rtf) in enumerate(items):
        parts.append(f'<BinderItem UUID="{item_uuid(index)}" ID="{index + 1}" Type="Text">'
                     f'<Title>{escape(title)}</Title><Children>')
        if not nested:
            parts.append("</Children></BinderItem>")
        if rtf is not None:
            place = (os.path.join(scriv, "Files", "Data", item_uuid(index), "content.rtf") if data_layout
                     else os.path.join(scriv, "Files", "Docs", f"{index + 1}.rtf"))
            os.makedirs(os.path.dirname(place), exist_ok=True)
            with open(place, "wb") as f:
                f.write(rtf.encode("utf-8"))
    if nested:
        parts.append("</Children></BinderItem>" * len(items))
    parts.append("</Children></BinderItem></Binder></ScrivenerProject>\n")
    with open(os.path.join(scriv, "Novel.scrivx"), "w", encoding="utf-8") as f:
        f.write("".join(parts))
    return scriv


class Import(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.books = os.path.join(self.root, "books")
        self.app = Device(self.root, "writer", DEVICE_ID)

    def tearDown(self):
        self.app.stop()
        self.tmp.cleanup()

    def import_project(self, scriv, name="Imported"):
        return self.app.ok("import_scrivener", args={"source": scriv, "name": name, "directory": self.books})

    def documents(self):
        """Title to document of every text of the open project."""
        rows = self.app.ok("get_current_project")["binder"]
        return {row["title"]: self.app.ok("get_document", id=row["id"]) for row in rows if row["kind"] == "document"}

    def test_escaped_scrivener_markup_becomes_comments_footnotes_and_plain_text(self):
        # The byte forms Scrivener 3 writes, in one text.
        rtf = (r"{\rtf1\ansi\ansicpg1252 <!$Scr_Ps::0>Check the river"
               r"\{\\Scrv_annot \\color=\{\\R=1\\G=0\\B=0\} \\text=fix this\\end_Scrv_annot\} today"
               r"\{\\Scrv_fn=a note\\end_Scrv_fn\}.\par" "\n"
               r"\{\\Scrv_ps=Body\}<$Scr_Cs::1>Kept text<!$Scr_Cs::1>\\end_Scrv_ps\}\par}")
        self.import_project(write_scriv(self.root, [("Marked", rtf)]))
        document = self.documents()["Marked"]
        paragraphs = ["".join(span["text"] for span in block["spans"]) for block in document["content"]["blocks"]]
        self.assertEqual(paragraphs, ["Check the river today [a note].", "Kept text"])
        self.assertEqual([comment["text"] for comment in document["comments"]], ["fix this"])
        anchored = [span["text"] for span in document["content"]["blocks"][0]["spans"]
                    if {"type": "comment", "id": document["comments"][0]["id"]} in span.get("marks", [])]
        self.assertEqual(anchored, ["river"])

    def test_texts_kept_by_number_and_item_folders_that_cannot_be_entered(self):
        scriv = write_scriv(self.root, [("By number", None), ("Self link", None), ("Folder", r"{\rtf1 newer}")])
        docs = os.path.join(scriv, "Files", "Docs")
        os.makedirs(docs)
        with open(os.path.join(docs, "1.rtf"), "w", encoding="utf-8") as f:
            f.write(r"{\rtf1 only here}")
        looped = os.path.join(scriv, "Files", "Data", item_uuid(1))
        os.symlink(item_uuid(1), looped)
        summary = self.import_project(scriv)["summary"]
        self.assertEqual(summary["not_copied"], ["Self link"])
        documents = self.documents()
        text = {title: "".join(span["text"] for block in document["content"]["blocks"] for span in block["spans"])
                for title, document in documents.items()}
        self.assertEqual(text, {"By number": "only here", "Self link": "Original file: " + looped,
                                "Folder": "newer"})

    def test_the_open_removes_what_killed_imports_and_marker_writes_left(self):
        os.makedirs(self.books)
        left = {
            # A killed import of Old (its lock file made before the temporary file).
            ".Old.wmr.0badc0de.wmr.tmp": True, ".Old.wmr.lock": False,
            # Killed marker writes of Old and of the project about to be imported.
            ".Old.wmr.sync.1a2b3c4d.tmp": True, ".Imported.wmr.sync.00ff00ff.tmp": True,
            # A save of Busy is running: its lock is held.
            ".Busy.wmr.12345678.wmr.tmp": False, ".Busy.wmr.sync.12345678.tmp": False, ".Busy.wmr.lock": False,
            # No program of ours ever locked Stranger, nor wrote these names.
            ".Stranger.wmr.0badc0de.wmr.tmp": False, ".Old.wmr.sync.notours.tmp": False, "Old.wmr.tmp": False,
        }
        for name in left:
            with open(os.path.join(self.books, name), "wb") as f:
                f.write(b"PK partial")
        busy = os.open(os.path.join(self.books, ".Busy.wmr.lock"), os.O_RDWR)
        try:
            fcntl.lockf(busy, fcntl.LOCK_EX | fcntl.LOCK_NB, 3, 0)  # the save, session and marker bytes
            self.import_project(write_scriv(self.root, [("Scene", r"{\rtf1 text}")]))
        finally:
            os.close(busy)
        present = set(os.listdir(self.books))
        self.assertEqual({name for name in left if name in present}, {name for name, gone in left.items() if not gone})
        self.assertEqual(sorted(name for name in present if name not in left),
                         [".Imported.wmr.lock", ".Imported.wmr.sync", "Imported.wmr"])

    def test_a_binder_nested_100000_deep_answers_every_command(self):
        depth = 100_000
        scriv = write_scriv(self.root, [(f"L{i}", None) for i in range(depth - 1)] +
                            [("Bottom", r"{\rtf1 deepest words here}")], nested=True)
        self.assertEqual(self.import_project(scriv)["summary"]["documents"], depth)
        project = self.app.ok("get_current_project")
        self.assertEqual(len(project["binder"]), depth + 3)
        self.assertEqual(project["word_count"], 3)
        self.assertEqual(self.app.ok("get_writing_goals")["manuscript_words"], 3)
        hits = self.app.ok("search_project", query="deepest")
        self.assertEqual([hit["title"] for hit in hits], ["Bottom"])
        self.assertEqual(self.app.ok("list_characters"), [])


if __name__ == "__main__":
    unittest.main()

"""The Scrivener import through build/wrenmoor-headless (path in
WRENMOOR_HEADLESS), with projects written here from small tables: hostile
binders, the markup real Scrivener files carry in their texts, texts kept in
the other layout's place, and what a killed import leaves behind."""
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

    def test_a_binder_nested_100000_deep_answers_every_command(self):
        depth = 100_000
        scriv = write_scriv(self.root, [(f"L{i}", None) for i in range(depth - 1)] +
                            [("Bottom", "{\\rtf1 deepest words here}")], nested=True)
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

#!/usr/bin/python3
"""Compiles fixture manuscripts through build/wrenmoor-headless, as the page
would, and checks every file with the tool its readers trust:

- EPUB: epubcheck (one Java start for all books), no error and no warning;
- Web Page: html5lib in strict mode, and no script or script link in the
  injection fixture;
- Markdown: read back by pandoc -f gfm, the expected blocks and text;
- Plain Text: UTF-8 with line feeds only, equal to its golden file;
- PDF: qpdf --check, pdftotext gives the expected words in order, pdffonts
  shows the standard fonts or, for text beyond Windows-1252, the embedded
  subsets; Hebrew and Arabic drawn in ICU's visual order and read back in
  reading order, Arabic joined, emoji drawn or "?" with a warning; no page
  ends with a heading;
- Word: unzip -t, every XML part well-formed (xmllint), converted to PDF by
  LibreOffice headless (one start for all files) with the text in it, and
  read back by pandoc with the text.

Run from the repository; WRENMOOR_HEADLESS names another program, and
WRENMOOR_KEEP_COMPILED=<folder> keeps the files for a look."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unicodedata
import zipfile

import html5lib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADLESS = os.environ.get("WRENMOOR_HEADLESS", os.path.join(ROOT, "build", "wrenmoor-headless"))
GOLDEN = os.path.join(ROOT, "tests", "fixtures", "compile")
EPUBCHECK_JAR = "/usr/share/java/epubcheck.jar"


class Headless:
    """One headless program, spoken to line by line."""

    def __init__(self, home, log=None):
        """With `log` (a file), warnings go there."""
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), WRENMOOR_LOG="warn" if log else "error",
                   WRENMOOR_LOG_STYLE="never")
        self.process = subprocess.Popen([HEADLESS], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log,
                                        text=True, encoding="utf-8", env=env)

    def send(self, line):
        self.process.stdin.write(json.dumps(line) + "\n")
        self.process.stdin.flush()

    def answer(self, what):
        answer = json.loads(self.process.stdout.readline())
        if "ok" not in answer:
            raise RuntimeError(f"{what} refused: {answer}")
        return answer["ok"]

    def call(self, cmd, **args):
        self.send({"cmd": cmd, "args": args})
        return self.answer(cmd)

    def queue_dialog(self, path):
        """The answer of the next native dialog; the line is answered too."""
        self.send({"dialog": path})
        self.answer("dialog")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=60)


def span(text, *marks):
    return {"text": text, "marks": [m if isinstance(m, dict) else {"type": m} for m in marks]}


def link(href):
    return {"type": "link", "href": href}


def para(*spans, **attrs):
    block = {"type": "paragraph", "spans": [s if isinstance(s, dict) else span(s) for s in spans]}
    if attrs:
        block["attrs"] = attrs
    return block


def heading(level, text):
    return {"type": "heading", "level": level, "spans": [span(text)]}


def quote(text, design=""):
    block = {"type": "block_quote", "spans": [span(text)]}
    if design:
        block["design"] = design
    return block


def items(kind, *texts):
    return {"type": kind, "items": [{"spans": [span(t)]} for t in texts]}


def divider(design=""):
    return {"type": "divider", "design": design} if design else {"type": "divider"}


# Every kind of block and mark, text that looks like Markdown, characters XML
# forbids, a blank chapter title and links of every kind.
EVERY_BLOCK = {
    "name": "The Reader's Test",
    "author": "Ann & Bo",
    "binder": [
        ("folder", "Part One", [
            ("document", "Opening", [
                heading(2, "A heading"),
                para("It was ", span("late", "bold", "italic"), " and ", span("the site", link("https://example.com/a_(b)?x=1&y=2")), "."),
                para("# not a heading\n- not a list\n12. not a number"),
                para("Stars * and _underscores_ and <tags> & [brackets] and `ticks` ~tilde~ \\ back"),
                para("Bad\u0001 \ufffe chars\u000b gone\u0085."),
                quote("Quoted line one\nQuoted line two", "pull"),
                items("list_ordered", "first", "second"),
                items("list_unordered", "apple", "pear"),
                {"type": "code_block", "text": "```\nfenced inside\n````"},
                divider("hedera"),
                para("A caption", style="caption"),
            ]),
            ("document", "Second scene", [
                para("After the break. ", span("click me", link("javascript:alert(1)"))),
                quote("Framed", "framed"),
                divider("no-such-design"),
            ]),
        ]),
        ("document", "   ", [para("Blank titled chapter.")]),
        ("folder", "Part Two", [
            ("document", "Ending", [quote("Plain quote", "spotlight"), para("line one\r\nline two"),
                                    para(span("mail", link("mailto:ann@example.com")), " and ", span("note", link("#top")))]),
        ]),
    ],
}

INJECTION = {
    "name": "Night & Day",
    "author": "",
    # Names in the file cannot hold markup; the compile request's can.
    "request": {"title": "</title><script>alert(1)</script>", "author": "\"><script>alert(2)</script>"},
    "binder": [
        ("document", "<script>alert(3)</script>", [
            para(span("a", link("javascript:alert(4)")), span("b", link("  JaVaScRiPt:alert(5)")),
                 span("c", link("java\tscript:alert(6)")), span("d", link("data:text/html,<script>alert(7)</script>")),
                 span("e", link("vbscript:msgbox")), "<script>alert(8)</script>",
                 style="\"><script>alert(9)</script>", align="center\" onclick=\"alert(10)"),
            quote("q", "\"><script>alert(11)</script>"),
            divider("<script>alert(12)</script>"),
            heading(7, "<img src=x onerror=alert(13)>"),
        ]),
        ("document", "Two", [para("after")]),
    ],
}

ALL_ON = {"title_page": True, "keep_formatting": True, "scene_break_designs": True, "quote_designs": True,
          "uppercase_titles": False, "separator": "* * *", "document_titles": False}
PLAIN = {"title_page": False, "keep_formatting": False, "scene_break_designs": False, "quote_designs": False,
         "document_titles": True, "folder_titles": False, "separator": "", "language": "es-419",
         "page_break_before_chapters": False}
HOSTILE = dict(ALL_ON, document_titles=True, font_family="</style><script>alert(14)</script>", separator="<script>alert(15)</script>",
               language="\"><script>alert(16)</script>", header_text="<script>")


def build_project(drive, folder, fixture):
    path = drive.call("create_project", args={"name": fixture["name"], "template_id": "blank/blank",
                                              "directory": folder, "author": fixture["author"]})["path"]
    summary = drive.call("get_current_project")
    root = next(row["id"] for row in summary["binder"] if row["kind"] == "draft_root")

    def add(parent, children):
        for kind, title, content in children:
            row = drive.call("create_document", parent=parent, kind=kind, title=title)
            if kind == "folder":
                add(row["id"], content)
            else:
                drive.call("update_document", args={"id": row["id"], "content": {"blocks": content}})

    add(root, fixture["binder"])
    return path


def compile_to(drive, target, fmt, settings, **request):
    drive.queue_dialog(target)
    written = drive.call("compile_project", request=dict(request, format=fmt, settings=settings))
    if written != target:
        raise RuntimeError(f"compiled to {written}, not {target}")
    return target


def check_html(path, injection):
    with open(path, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        tree = parser.parse(data, transport_encoding="utf-8")
    except html5lib.html5parser.ParseError as error:
        return [f"{path}: not strict HTML: {error}"]
    problems = []
    if injection:
        names = [element.tag for element in tree.iter() if isinstance(element.tag, str)]
        if any(name.endswith("script") for name in names):
            problems.append(f"{path}: holds a script element")
        if len(tree.findall(".//style")) != 1:
            problems.append(f"{path}: the style element was broken out of")
        for element in tree.iter():
            for name, value in element.attrib.items():
                if name.startswith("on") or "script:" in value.lower().replace("\t", ""):
                    problems.append(f"{path}: unsafe attribute {name}={value!r}")
    return problems


def inline_text(inlines):
    out = []
    for item in inlines:
        kind, content = item["t"], item.get("c")
        if kind == "Str":
            out.append(content)
        elif kind in ("Space", "SoftBreak"):
            out.append(" ")
        elif kind == "LineBreak":
            out.append("\n")
        elif kind in ("Emph", "Strong", "Strikeout"):
            out.append(inline_text(content))
        elif kind == "Link":
            out.append(inline_text(content[1]))
        elif kind == "Code":
            out.append(content[1])
        elif kind == "RawInline":
            out.append(content[1])
        else:
            out.append(f"<{kind}>")
    return "".join(out)


def blocks_of(blocks):
    out = []
    for block in blocks:
        kind, content = block["t"], block.get("c")
        if kind == "Header":
            out.append(("Header", content[0], inline_text(content[2])))
        elif kind in ("Para", "Plain"):
            out.append(("Para", inline_text(content)))
        elif kind == "BlockQuote":
            out.append(("BlockQuote", blocks_of(content)))
        elif kind == "OrderedList":
            out.append(("OrderedList", [blocks_of(item) for item in content[1]]))
        elif kind == "BulletList":
            out.append(("BulletList", [blocks_of(item) for item in content]))
        elif kind == "CodeBlock":
            out.append(("CodeBlock", content[1]))
        else:
            out.append((kind,))
    return out


def links_of(value):
    if isinstance(value, dict):
        if value.get("t") == "Link":
            yield value["c"][2][0]
        for child in value.values():
            yield from links_of(child)
    elif isinstance(value, list):
        for child in value:
            yield from links_of(child)


EXPECTED_MARKDOWN = [
    ("Header", 1, "The Reader's Test"),
    ("Para", "by Ann & Bo"),
    ("Header", 2, "Part One"),
    ("Header", 2, "A heading"),
    ("Para", "It was late and the site."),
    ("Para", "# not a heading\n- not a list\n12. not a number"),
    ("Para", "Stars * and _underscores_ and <tags> & [brackets] and `ticks` ~tilde~ \\ back"),
    ("Para", "Bad\u0001 \ufffe chars\u000b gone\u0085."),
    ("BlockQuote", [("Para", "Quoted line one"), ("Para", "Quoted line two")]),
    ("OrderedList", [[("Para", "first")], [("Para", "second")]]),
    ("BulletList", [[("Para", "apple")], [("Para", "pear")]]),
    ("CodeBlock", "```\nfenced inside\n````"),
    ("HorizontalRule",),
    ("Para", "A caption"),
    ("Para", "* * *"),
    ("Para", "After the break. click me"),
    ("BlockQuote", [("Para", "Framed")]),
    ("HorizontalRule",),
    ("Para", "Blank titled chapter."),
    ("Header", 2, "Part Two"),
    ("BlockQuote", [("Para", "Plain quote")]),
    ("Para", "line one\nline two"),
    ("Para", "mail and note"),
]
EXPECTED_LINKS = ["https://example.com/a_%28b%29?x=1&y=2", "mailto:ann@example.com", "#top"]


def check_markdown(path, expected, expected_links):
    done = subprocess.run(["pandoc", "-f", "gfm", "-t", "json", path], capture_output=True, text=True, check=True)
    document = json.loads(done.stdout)
    problems = []
    got = blocks_of(document["blocks"])
    if expected is not None and got != expected:
        for i, (want, have) in enumerate(zip(expected + [None] * len(got), got + [None] * len(expected))):
            if want != have:
                problems.append(f"{path}: block {i}: expected {want!r}, pandoc read {have!r}")
                break
    links = list(links_of(document["blocks"]))
    if links != expected_links:
        problems.append(f"{path}: links {links!r}, expected {expected_links!r}")
    return problems


# Marked runs beside letters and punctuation, and what every CommonMark
# reader must make of them (pandoc's HTML of the paragraph).
EMPHASIS = [
    ([span("a"), span("(b)", "bold"), span("c")], "a<strong>(b)</strong>c"),
    ([span("\u201cHello.\u201d", "italic"), span("s")], "<em>\u201cHello.\u201d</em>s"),
    ([span("x"), span("(y)", "bold", "italic"), span("z")], "x<strong><em>(y)</em></strong>z"),
    ([span("a"), span("(b)", "strikethrough"), span("c")], "a<del>(b)</del>c"),
    ([span("("), span("(b)", "bold"), span(")")], "(<strong>(b)</strong>)"),
    ([span("a"), span("b", "bold"), span("c")], "a<strong>b</strong>c"),
    ([span("a", "bold"), span("b", "italic")], "<strong>a</strong><em>b</em>"),
    ([span("say "), span("\u00bfqu\u00e9?", "italic"), span(" now")], "say <em>\u00bfqu\u00e9?</em> now"),
    ([span("1"), span("$5", "bold"), span("2")], "1<strong>$5</strong>2"),
    ([span("a"), span("(code)", "code_span", "bold"), span("b")], "a<strong><code>(code)</code></strong>b"),
    ([span("see "), span("(this)", "bold", link("https://example.com/")), span("!")],
     'see <a href="https://example.com/"><strong>(this)</strong></a>!'),
]


def check_emphasis(path):
    html = subprocess.run(["pandoc", "-f", "gfm", "-t", "html", "--wrap=none", path], capture_output=True, text=True,
                          check=True).stdout.splitlines()
    want = [f"<p>{case}" for _, case in EMPHASIS]
    got = [line for line in html if line.startswith("<p>")]
    return [f"{path}: pandoc read {have!r}, expected {expect!r}</p>"
            for expect, have in zip(want, got + [""] * len(want)) if have != expect + "</p>"]


def check_plain_text(path, golden):
    with open(path, "rb") as f:
        data = f.read()
    problems = []
    try:
        data.decode("utf-8", errors="strict")
    except UnicodeDecodeError as error:
        problems.append(f"{path}: not UTF-8: {error}")
    if b"\r" in data:
        problems.append(f"{path}: holds a carriage return")
    if not data.endswith(b"\n") or data.endswith(b"\n\n"):
        problems.append(f"{path}: does not end in exactly one line feed")
    if golden:
        with open(os.path.join(GOLDEN, golden), "rb") as f:
            if f.read() != data:
                problems.append(f"{path}: differs from tests/fixtures/compile/{golden}")
    return problems


def check_epub_xml(path):
    """Every XML entry must parse: a broken one would hide behind epubcheck's first error."""
    problems = []
    with zipfile.ZipFile(path) as book:
        for name in book.namelist():
            if name.endswith((".xhtml", ".opf", ".ncx", ".xml")):
                done = subprocess.run(["xmllint", "--noout", "-"], input=book.read(name), capture_output=True)
                if done.returncode != 0:
                    problems.append(f"{path}!{name}: not well-formed: {done.stderr.decode(errors='replace')}")
    return problems


# Text beyond Windows-1252: the PDF embeds font subsets for it.
LANGUAGES = {
    "name": "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac and More",
    "author": "Zofia \u0141ukasiewicz",
    "binder": [
        ("document", "Polski", [para("Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144, "
                                     "\u0142\u00f3d\u017a i \u0159e\u0161en\u00ed."),
                                para("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u03b3\u03c1\u03ac\u03bc\u03bc\u03b1\u03c4\u03b1 "
                                     "\u0438 \u043a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430."),
                                para("Cafe\u0301 co\u00adop\u200b \u201cquoted\u201d \u2014 \u20ac5 \u4e2d\u6587"),
                                quote("\u0416\u0438\u0437\u043d\u044c \u043f\u0440\u0435\u043a\u0440\u0430\u0441\u043d\u0430", "modern")]),
    ],
}

# What pdftotext must show, in order, white space aside.
PDF_WORDS = {
    "every-block": ["Part One", "A heading", "It was late and the site.", "# not a heading", "- not a list",
                    "12. not a number", "Stars * and _underscores_ and <tags> & [brackets] and `ticks` ~tilde~ \\ back",
                    "Quoted line one", "Quoted line two", "first", "second", "apple", "pear", "fenced inside",
                    "A caption", "After the break. click me", "Framed", "Blank titled chapter.", "Part Two",
                    "Plain quote", "line one", "line two", "mail and note"],
    "injection": ["<script>alert(8)</script>", "after"],
    "languages": ["Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144, \u0142\u00f3d\u017a i \u0159e\u0161en\u00ed.",
                  "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u03b3\u03c1\u03ac\u03bc\u03bc\u03b1\u03c4\u03b1 \u0438 "
                  "\u043a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430.",
                  "Caf\u00e9 coop \u201cquoted\u201d \u2014 \u20ac5 \u4e2d\u6587",
                  "\u0416\u0438\u0437\u043d\u044c \u043f\u0440\u0435\u043a\u0440\u0430\u0441\u043d\u0430"],
}

# Folder titles, which the plain settings leave out.
FOLDER_TITLES = {"Part One", "Part Two"}


def expected_words(label, variant):
    return [w for w in PDF_WORDS[label] if variant != "plain" or w not in FOLDER_TITLES]


def flat(text):
    """White space as single spaces, composed, without the invisible characters a writer may leave."""
    text = unicodedata.normalize("NFC", text)
    return " ".join("".join(c for c in text if c not in "\u00ad\u200b\u200c\u200d\u2060\ufeff\u200e\u200f\u202a\u202b\u202c\u202d\u202e").split())


def in_order(path, text, phrases):
    problems = []
    at = 0
    for phrase in phrases:
        found = text.find(flat(phrase), at)
        if found < 0:
            problems.append(f"{path}: {phrase!r} missing (or out of order) in {text[at:at + 200]!r}...")
            break
        at = found + len(flat(phrase))
    return problems


def check_pdf(path, label, variant):
    problems = []
    done = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    if done.returncode != 0 or "No syntax or stream encoding errors" not in done.stdout:
        problems.append(f"{path}: qpdf --check: {done.stdout}{done.stderr}")
    text = flat(subprocess.run(["pdftotext", "-enc", "UTF-8", path, "-"], capture_output=True, text=True,
                               check=True).stdout)
    problems += in_order(path, text, expected_words(label, variant))
    rows = subprocess.run(["pdffonts", path], capture_output=True, text=True, check=True).stdout.splitlines()[2:]
    if label == "languages":
        if not rows or not all("CID TrueType" in row and "Identity-H" in row and row.split()[-5:-2] == ["yes"] * 3
                               for row in rows):
            problems.append(f"{path}: expected embedded subsets with ToUnicode maps, pdffonts gave {rows!r}")
    elif len(rows) != 7 or not all("Type 1" in row and "WinAnsi" in row and row.split()[-5:-2] == ["no"] * 3
                                   for row in rows):
        problems.append(f"{path}: expected the seven standard fonts, not embedded, pdffonts gave {rows!r}")
    return problems


# Right-to-left and joining scripts beside others; emoji, one of them newer
# than any installed font.
HEBREW = "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d5\u05de\u05d4 \u05e9\u05dc\u05d5\u05de\u05da"
ARABIC = "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0643\u064a\u0641 \u062d\u0627\u0644\u0643"
MIXED = "Hebrew \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd inside English"
# Marks on letters, and vowel signs drawn before their consonant.
POINTED = "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd"
DEVANAGARI = "\u0939\u093f\u0928\u094d\u0926\u0940 \u092d\u093e\u0937\u093e"
# A Persian word broken in its joining by a zero-width non-joiner.
PERSIAN = "\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645"
EMOJI_DRAWN = "\U0001F600 \u2764 \U0001F44D"
EMOJI_MISSING = "\U0001FAE0"
SCRIPTS = {
    "name": "Scripts",
    "author": "",
    "binder": [
        ("document", "Scripts", [para(HEBREW), para(ARABIC), para(MIXED), para(POINTED), para(DEVANAGARI), para(PERSIAN),
                                 para("\u4e2d\u6587\u7684\u53e5\u5b50\u3002"),
                                 para("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u03b3\u03c1\u03ac\u03bc\u03bc\u03b1\u03c4\u03b1"),
                                 para(f"Emoji {EMOJI_DRAWN} and {EMOJI_MISSING} end")]),
    ],
}


def icu_visual(text):
    """ICU's own visual order of a paragraph (left to right as drawn)."""
    import icu
    bidi = icu.Bidi()
    bidi.setPara(icu.UnicodeString(text), icu.Bidi.DEFAULT_LTR)
    return str(bidi.writeReordered(icu.Bidi.DO_MIRRORING))


def to_unicode_targets(path):
    """Per font subset, the texts its codes stand for (from the uncompressed ToUnicode maps)."""
    plain = path + ".qdf"
    subprocess.run(["qpdf", "--qdf", "--object-streams=disable", path, plain], check=True, capture_output=True)
    with open(plain, "rb") as f:
        data = f.read().decode("latin-1")
    maps = []
    for cmap in data.split("beginbfchar")[1:]:
        body = cmap.split("endbfchar")[0]
        maps.append([bytes.fromhex(dst).decode("utf-16-be") for _, dst in
                     (pair.split("> <") for pair in body.strip().strip("<>").split(">\n<"))])
    return maps


def check_scripts(path, log_path):
    problems = []
    done = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    if done.returncode != 0:
        problems.append(f"{path}: qpdf --check: {done.stdout}{done.stderr}")
    text = subprocess.run(["pdftotext", "-enc", "UTF-8", path, "-"], capture_output=True, text=True,
                          check=True).stdout
    lines = [flat(line) for line in text.splitlines() if line.strip()]
    # pdftotext reads the drawn (visual) order back into reading order (it
    # may move a space across the direction marks it adds).
    unspaced = [line.replace(" ", "") for line in lines]
    for paragraph in (HEBREW, ARABIC, MIXED, POINTED, PERSIAN):
        if flat(paragraph).replace(" ", "") not in unspaced:
            problems.append(f"{path}: pdftotext did not give {paragraph!r} in reading order; it gave {lines!r}")
    if flat(DEVANAGARI) not in lines:
        problems.append(f"{path}: pdftotext did not give {DEVANAGARI!r}; it gave {lines!r}")
    # What is drawn is ICU's visual order: pdftotext's raw mode gives the
    # words as drawn, left to right (each word's letters read back), which
    # must be the words of ICU's reordering of the source.
    raw = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", path, "-"], capture_output=True, text=True,
                         check=True).stdout
    raw_lines = [flat(line).split() for line in raw.splitlines() if line.strip()]
    for paragraph in (HEBREW, ARABIC):
        drawn = [word[::-1] for word in icu_visual(paragraph).split()]
        if drawn not in raw_lines:
            problems.append(f"{path}: {paragraph!r} not drawn in ICU's visual order {drawn!r}: {raw_lines!r}")
    # Joined letters: the Arabic letters of the paragraph are drawn with
    # more glyphs (initial, medial, final forms) than there are letters.
    letters = {c for c in ARABIC if "\u0600" <= c <= "\u06ff"}
    glyphs = [t for m in to_unicode_targets(path) for t in m if t and all("\u0600" <= c <= "\u06ff" for c in t)]
    if len(glyphs) <= len(letters):
        problems.append(f"{path}: Arabic letters not joined: {len(glyphs)} glyphs for {len(letters)} letters")
    fonts = subprocess.run(["pdffonts", path], capture_output=True, text=True, check=True).stdout
    if "Symbola" not in fonts:
        problems.append(f"{path}: no emoji subset embedded: {fonts}")
    if flat(f"Emoji {EMOJI_DRAWN} and ? end") not in lines:
        problems.append(f"{path}: emoji line not as expected (drawn ones, \"?\" for the missing): {lines!r}")
    with open(log_path, encoding="utf-8") as f:
        log = f.read()
    if EMOJI_MISSING not in log or "U+1FAE0" not in log:
        problems.append(f"{path}: no warning names {EMOJI_MISSING!r}: {log!r}")
    return problems


def keep_fixture():
    """Headings after fillers of every length, so that some fall at every line of a page."""
    documents = []
    for i in range(48):
        filler = "\n".join(f"Filler {i} line {n}" for n in range(i % 9 + 1))
        documents.append(("document", f"Scene {i}", [para(filler), heading(1, f"Heading {i}"),
                                                      para("\n".join(f"Body {i} line {n}" for n in range(3)))]))
    return {"name": "Keep", "author": "", "binder": documents}


def check_headings_kept(path):
    text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", path, "-"], capture_output=True, text=True,
                          check=True).stdout
    problems = []
    pages = text.split("\f")
    for number, page in enumerate(pages[:-1], 1):
        lines = [line.strip() for line in page.splitlines() if line.strip()]
        if lines and lines[-1].startswith(("Heading ", "Scene ")):
            problems.append(f"{path}: page {number} ends with the heading {lines[-1]!r}")
    if len(pages) < 4:
        problems.append(f"{path}: expected several pages, got {len(pages)}")
    return problems


def check_docx(path, label, variant):
    problems = []
    done = subprocess.run(["unzip", "-tq", path], capture_output=True, text=True)
    if done.returncode != 0:
        problems.append(f"{path}: unzip -t: {done.stdout}{done.stderr}")
    with zipfile.ZipFile(path) as package:
        for name in package.namelist():
            if name.endswith((".xml", ".rels")):
                done = subprocess.run(["xmllint", "--noout", "-"], input=package.read(name), capture_output=True)
                if done.returncode != 0:
                    problems.append(f"{path}!{name}: not well-formed: {done.stderr.decode(errors='replace')}")
    text = flat(subprocess.run(["pandoc", "-f", "docx", "-t", "plain", "--wrap=none", path], capture_output=True,
                               text=True, check=True).stdout)
    problems += in_order(path + " (pandoc)", text, expected_words(label, variant))
    return problems


def check_docx_conversions(work, documents):
    """LibreOffice turns every Word file into PDF in one start, as a reader would open them."""
    out = os.path.join(work, "soffice-out")
    profile = "file://" + os.path.join(work, "soffice-profile")
    done = subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to", "pdf",
                           "--outdir", out, *[path for path, _, _ in documents]], capture_output=True, text=True,
                          timeout=300)
    if done.returncode != 0:
        return [f"soffice failed: {done.stdout}{done.stderr}"]
    problems = []
    for path, label, variant in documents:
        pdf = os.path.join(out, os.path.splitext(os.path.basename(path))[0] + ".pdf")
        if not os.path.exists(pdf):
            problems.append(f"{path}: LibreOffice made no PDF")
            continue
        if label == "keep":
            problems += check_headings_kept(pdf)
            continue
        text = flat(subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], capture_output=True, text=True,
                                   check=True).stdout)
        problems += in_order(path + " (LibreOffice)", text, expected_words(label, variant))
    return problems


def main():
    work = tempfile.mkdtemp(prefix="wrenmoor-compiled-")
    keep = os.environ.get("WRENMOOR_KEEP_COMPILED")
    problems = []
    epubs = []
    documents = []
    try:
        drive = Headless(work)
        for label, fixture in (("every-block", EVERY_BLOCK), ("injection", INJECTION)):
            folder = os.path.join(work, label)
            os.makedirs(folder)
            build_project(drive, folder, fixture)
            variants = [("all-on", ALL_ON), ("plain", PLAIN)] if label == "every-block" else [("hostile", HOSTILE)]
            request = fixture.get("request", {})
            for name, settings in variants:
                stem = os.path.join(folder, name)
                html = compile_to(drive, stem + ".html", "html", settings, **request)
                problems += check_html(html, injection=label == "injection")
                epubs.append(compile_to(drive, stem + ".epub", "epub", settings, **request))
                problems += check_epub_xml(epubs[-1])
                text = compile_to(drive, stem + ".txt", "txt", settings, **request)
                golden = f"reader-{label}-{name}.txt"
                problems += check_plain_text(text, golden if os.path.exists(os.path.join(GOLDEN, golden)) else None)
                pdf = compile_to(drive, stem + ".pdf", "pdf", settings, **request)
                problems += check_pdf(pdf, label, name)
                documents.append((compile_to(drive, stem + ".docx", "docx", settings, **request), label, name))
                problems += check_docx(documents[-1][0], label, name)
                markdown = compile_to(drive, stem + ".md", "markdown", settings, **request)
                if label == "every-block" and name == "all-on":
                    problems += check_markdown(markdown, EXPECTED_MARKDOWN, EXPECTED_LINKS)
                else:
                    problems += check_markdown(markdown, None, [] if label == "injection" else
                                               ["https://example.com/a_%28b%29?x=1&y=2", "mailto:ann@example.com",
                                                "#top"])
        # A book whose chapter and scene titles are all blank.
        folder = os.path.join(work, "blank")
        os.makedirs(folder)
        build_project(drive, folder, {"name": "Blank", "author": "", "binder": [("folder", " ", [
            ("document", "", [para("Only text.")])])]})
        epubs.append(compile_to(drive, os.path.join(folder, "blank.epub"), "epub", dict(ALL_ON, title_page=True)))
        problems += check_html(compile_to(drive, os.path.join(folder, "blank.html"), "html", ALL_ON), False)
        folder = os.path.join(work, "keep")
        os.makedirs(folder)
        build_project(drive, folder, keep_fixture())
        for name, settings in (("spaced", dict(PLAIN, paragraph_spacing=14, paragraph_spacing_before=6)),
                               ("screenplay", {"preset": "screenplay", "page_numbers": False, "title_page": False,
                                               "page_break_before_chapters": False}),
                               ("tight", dict(PLAIN, paragraph_spacing=0, line_spacing=1.5))):
            problems += check_headings_kept(compile_to(drive, os.path.join(folder, name + ".pdf"), "pdf",
                                                       dict(settings, page_numbers=False)))
            # The Word file's keep-with-next, as LibreOffice lays it out.
            documents.append((compile_to(drive, os.path.join(folder, name + ".docx"), "docx",
                                         dict(settings, page_numbers=False)), "keep", name))
        folder = os.path.join(work, "emphasis")
        os.makedirs(folder)
        build_project(drive, folder, {"name": "Emphasis", "author": "", "binder": [
            ("document", "Marks", [para(*spans) for spans, _ in EMPHASIS])]})
        problems += check_emphasis(compile_to(drive, os.path.join(folder, "emphasis.md"), "markdown",
                                              dict(ALL_ON, title_page=False, document_titles=False)))
        folder = os.path.join(work, "languages")
        os.makedirs(folder)
        build_project(drive, folder, LANGUAGES)
        for name, settings in (("all-on", ALL_ON), ("plain", PLAIN)):
            stem = os.path.join(folder, name)
            problems += check_pdf(compile_to(drive, stem + ".pdf", "pdf", settings), "languages", name)
            documents.append((compile_to(drive, stem + ".docx", "docx", settings), "languages", name))
            problems += check_docx(documents[-1][0], "languages", name)
        drive.close()
        folder = os.path.join(work, "scripts")
        os.makedirs(folder)
        log_path = os.path.join(folder, "warnings.log")
        with open(log_path, "w") as log:
            logged = Headless(os.path.join(work, "logged"), log)
            build_project(logged, folder, SCRIPTS)
            pdf = compile_to(logged, os.path.join(folder, "scripts.pdf"), "pdf", dict(PLAIN, page_numbers=False))
            logged.close()
        problems += check_scripts(pdf, log_path)
        # Names must differ: LibreOffice writes each PDF beside the others.
        named = []
        for path, label, variant in documents:
            unique = os.path.join(work, f"{len(named):02}-{os.path.basename(path)}")
            shutil.copy(path, unique)
            named.append((unique, label, variant))
        problems += check_docx_conversions(work, named)

        done = subprocess.run(["java", "-cp", EPUBCHECK_JAR, os.path.join(ROOT, "scripts", "checks", "EpubCheckAll.java"),
                               *epubs], capture_output=True, text=True)
        print(done.stdout, end="")
        if done.returncode != 0:
            problems.append("epubcheck found problems:\n" + done.stdout + done.stderr)
    finally:
        if keep:
            shutil.copytree(work, keep, dirs_exist_ok=True)
        shutil.rmtree(work, ignore_errors=True)

    for problem in problems:
        print("compiled files:", problem, file=sys.stderr)
    if problems:
        return 1
    print(f"compiled files: {len(epubs)} books, their pages, Markdown, Plain Text, {len(documents)} PDF and "
          f"{len(documents)} Word files read back by their readers")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Compiles fixture manuscripts through build/wrenmoor-headless, as the page
would, and checks every file with the tool its readers trust:

- EPUB: epubcheck (one Java start for all books), no error and no warning;
- Web Page: html5lib in strict mode, and no script or script link in the
  injection fixture;
- Markdown: read back by pandoc -f gfm, the expected blocks and text;
- Plain Text: UTF-8 with line feeds only, equal to its golden file.

Run from the repository; WRENMOOR_HEADLESS names another program, and
WRENMOOR_KEEP_COMPILED=<folder> keeps the files for a look."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

import html5lib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADLESS = os.environ.get("WRENMOOR_HEADLESS", os.path.join(ROOT, "build", "wrenmoor-headless"))
GOLDEN = os.path.join(ROOT, "tests", "fixtures", "compile")
EPUBCHECK_JAR = "/usr/share/java/epubcheck.jar"


class Headless:
    """One headless program, spoken to line by line."""

    def __init__(self, home):
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), WRENMOOR_LOG="error", WRENMOOR_LOG_STYLE="never")
        self.process = subprocess.Popen([HEADLESS], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        encoding="utf-8", env=env)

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


def main():
    work = tempfile.mkdtemp(prefix="wrenmoor-compiled-")
    keep = os.environ.get("WRENMOOR_KEEP_COMPILED")
    problems = []
    epubs = []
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
        drive.close()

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
    print(f"compiled files: {len(epubs)} books, their pages, Markdown and Plain Text read back by their readers")
    return 0


if __name__ == "__main__":
    sys.exit(main())

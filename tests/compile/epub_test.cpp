#include "compile/epub.h"

#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "storage/zip/reader.h"

namespace wrenmoor {
namespace {

using namespace compile_test;

struct Book {
  std::string bytes;
  std::vector<std::string> names;
  std::string read(const std::string& name) const {
    auto reader = zip::Reader::open_memory(std::string_view(bytes));
    EXPECT_TRUE(reader);
    auto text = reader->read(std::string_view(name));
    EXPECT_TRUE(text) << name;
    return text ? *text : std::string();
  }
};

Book book_of(const CompileJob& job) {
  auto bytes = write_epub(job);
  EXPECT_TRUE(bytes);
  Book book{bytes ? *bytes : std::string(), {}};
  auto reader = zip::Reader::open_memory(std::string_view(book.bytes));
  EXPECT_TRUE(reader);
  if (reader) book.names = reader->names();
  return book;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Epub, EntriesInOrderWithTheMimetypeFirstAndStored) {
  CompileJob job = job_of({entry("Part", {}, 0, false), entry("Scene", {para("Words.")}, 1),
                           entry("  ", {para("Blank titled.")}, 0)});
  job.project_id = *parse_uuid("0123abcd-0000-4000-8000-00000000beef");
  const Book book = book_of(job);
  EXPECT_EQ(book.names, (std::vector<std::string>{"mimetype", "META-INF/container.xml", "OEBPS/style.css",
                                                  "OEBPS/title.xhtml", "OEBPS/chapter-1.xhtml",
                                                  "OEBPS/chapter-2.xhtml", "OEBPS/nav.xhtml", "OEBPS/toc.ncx",
                                                  "OEBPS/content.opf"}));
  // Local header: method 0 (stored) and the 20 bytes right after the name.
  ASSERT_GT(book.bytes.size(), 58u);
  EXPECT_EQ(book.bytes.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(book.bytes[8], '\0');
  EXPECT_EQ(book.bytes[9], '\0');
  EXPECT_EQ(book.bytes.substr(30, 28), "mimetypeapplication/epub+zip");
  EXPECT_EQ(book.read("META-INF/container.xml").size(), 244u);

  const std::string chapter2 = book.read("OEBPS/chapter-2.xhtml");
  EXPECT_TRUE(has(chapter2, "<title>Chapter 2</title>"));
  EXPECT_FALSE(has(chapter2, "page-break"));
  EXPECT_TRUE(has(book.read("OEBPS/nav.xhtml"), "<li><a href=\"chapter-2.xhtml\">Chapter 2</a></li>"));
  const std::string ncx = book.read("OEBPS/toc.ncx");
  EXPECT_TRUE(has(ncx, "<meta name=\"dtb:uid\" content=\"urn:uuid:0123abcd-0000-4000-8000-00000000beef\"/>"));
  EXPECT_TRUE(has(ncx, "<navPoint id=\"nav-title\" playOrder=\"1\">"));
  EXPECT_TRUE(has(ncx, "<navPoint id=\"nav-2\" playOrder=\"3\"><navLabel><text>Chapter 2</text>"));
  const std::string opf = book.read("OEBPS/content.opf");
  EXPECT_TRUE(has(opf, "<dc:identifier id=\"bookid\">urn:uuid:0123abcd-0000-4000-8000-00000000beef</dc:identifier>"));
  EXPECT_TRUE(has(opf, "<dc:creator>Ann</dc:creator>\n<dc:language>en</dc:language>\n"));
  EXPECT_TRUE(has(opf, "<itemref idref=\"title\"/>\n<itemref idref=\"ch1\"/>\n<itemref idref=\"ch2\"/>\n</spine>"));
  EXPECT_TRUE(has(opf, "<item id=\"ch1\" href=\"chapter-1.xhtml\" media-type=\"application/xhtml+xml\"/>"));
}

TEST(Epub, ChaptersWithoutATitlePage) {
  CompileSettings s;
  s.title_page = false;
  s.folder_titles = false;
  s.uppercase_titles = false;
  s.language = " es ";
  CompileJob job = job_of({entry("Deep", {para("First.")}, 2), entry("Hidden folder", {}, 0, false),
                           entry("Inside", {para("Second.")}, 1)},
                          s);
  job.title = "  ";
  job.author.reset();
  const std::vector<EpubChapter> chapters = epub_chapters(job);
  ASSERT_EQ(chapters.size(), 2u);
  EXPECT_EQ(chapters[0].title, "  ");  // opened by the book, whose title is blank
  EXPECT_EQ(chapters[0].body, "<p>First.</p>\n");
  EXPECT_EQ(chapters[1].title, "Hidden folder");

  const Book book = book_of(job);
  EXPECT_EQ(std::count(book.names.begin(), book.names.end(), "OEBPS/title.xhtml"), 0);
  const std::string nav = book.read("OEBPS/nav.xhtml");
  EXPECT_TRUE(has(nav, "<ol>\n<li><a href=\"chapter-1.xhtml\">Chapter 1</a></li>\n"
                       "<li><a href=\"chapter-2.xhtml\">Hidden folder</a></li>\n</ol>"));
  EXPECT_TRUE(has(nav, "lang=\"es\" xml:lang=\"es\""));
  EXPECT_TRUE(has(book.read("OEBPS/toc.ncx"), "<navPoint id=\"nav-1\" playOrder=\"1\">"));
  const std::string opf = book.read("OEBPS/content.opf");
  EXPECT_FALSE(has(opf, "title.xhtml"));
  EXPECT_FALSE(has(opf, "idref=\"title\""));
  EXPECT_FALSE(has(opf, "dc:creator"));
  EXPECT_TRUE(has(opf, "<dc:title>Untitled</dc:title>"));
  EXPECT_TRUE(has(opf, "<dc:language>es</dc:language>"));
  EXPECT_TRUE(has(book.read("OEBPS/chapter-1.xhtml"), "<title>Chapter 1</title>"));
}

TEST(Epub, ChaptersWithDrawingsAreMarkedSvg) {
  CompileSettings s;
  s.scene_break_designs = true;
  const Book book = book_of(job_of({entry("Plain", {para("x")}), entry("Drawn", {Divider{"star"}})}, s));
  const std::string opf = book.read("OEBPS/content.opf");
  EXPECT_TRUE(has(opf, "<item id=\"ch1\" href=\"chapter-1.xhtml\" media-type=\"application/xhtml+xml\"/>"));
  EXPECT_TRUE(has(opf, "<item id=\"ch2\" href=\"chapter-2.xhtml\" media-type=\"application/xhtml+xml\" "
                       "properties=\"svg\"/>"));
  EXPECT_TRUE(has(book.read("OEBPS/style.css"), "body { font-family:"));
}

TEST(Epub, PackageDocumentStampAndIdentity) {
  const CompileJob job = job_of({entry("One", {para("x")})});
  const std::string opf = epub_package_document(job, epub_chapters(job), "2026-03-01T09:05:00Z");
  EXPECT_TRUE(has(opf, "<meta property=\"dcterms:modified\">2026-03-01T09:05:00Z</meta>"));
  const std::string stamped = book_of(job).read("OEBPS/content.opf");
  const std::size_t at = stamped.find("dcterms:modified\">") + 18;
  const std::string stamp = stamped.substr(at, 20);
  EXPECT_EQ(stamp.size(), 20u);
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_EQ(stamp.back(), 'Z');
}

}  // namespace
}  // namespace wrenmoor

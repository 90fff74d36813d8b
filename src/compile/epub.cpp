/*
 * Builds an EPUB book in memory. The manuscript is first cut into chapters of finished HTML, and
 * that one list then yields the pages, the contents page, the NCX and the package document. These
 * refer to one another by file names made from a chapter's position, counted from 1, so the
 * numbering must stay the same in all of them. The members are gathered uncompressed, compressed
 * in parallel and added in order behind "mimetype".
 */
#include "compile/epub.h"

#include <memory>
#include <optional>

#include <fmt/format.h>

#include "compile/html_escape.h"
#include "compile/html_items.h"
#include "compile/items.h"
#include "project/model/word_count.h"
#include "storage/archive/parallel.h"
#include "storage/zip/writer.h"

namespace wrenmoor {

namespace {

// Reading systems start from this file. `full-path` is counted from the archive's root and must
// equal the name under which `write_epub` stores the package document.
constexpr std::string_view kContainer =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "<rootfiles>\n"
    "<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "</rootfiles>\n"
    "</container>\n";

}  // namespace

// A paragraph, the chapter title "One" and another paragraph give two chapters: one named after
// the book, then "One". A manuscript without items gives an empty list.
std::vector<EpubChapter> epub_chapters(const CompileJob& job) {
  std::vector<EpubChapter> chapters;
  // Taken by value, because the title's page break is changed below.
  for (ManuscriptItem item : build_manuscript_items(job)) {
    auto* title = std::get_if<EntryTitle>(&item);
    if (title && title->chapter) {
      // The body starts empty, and the title item still goes through `html_item` below, so a shown
      // title appears as the page's heading as well as in the contents.
      chapters.push_back({title->text, {}});
    } else if (chapters.empty()) {
      chapters.push_back({job.title, {}});
    }
    // A chapter already starts a new file.
    if (title) title->page_break = false;
    html_item(item, job.settings, chapters.back().body, Fragments::Dropped);
  }
  return chapters;
}

std::string epub_chapter_name(const EpubChapter& chapter, std::size_t number) {
  // The number is the chapter's position among all chapters, not among the blank ones: a blank
  // third chapter is "Chapter 3". Trimming serves only the test; a title with text is returned
  // with its spaces.
  if (trim_white_space(chapter.title).empty()) return fmt::format("Chapter {}", number);
  return chapter.title;
}

std::string epub_chapter_label(const EpubChapter& chapter, std::size_t number) {
  return html_escape(epub_chapter_name(chapter, number));
}

// `title` and `language` must come in unescaped, since they are escaped here; escaping twice would
// show "&amp;" to the reader. `body` is inserted as it is and must already be well-formed XHTML.
std::string xhtml_page(std::string_view title, std::string_view language, std::string_view body) {
  const std::string lang = html_escape(language);
  std::string out = fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"{}\" "
      "xml:lang=\"{}\">\n<head>\n<meta charset=\"utf-8\" />\n<title>",
      lang, lang);
  append_html_escaped(out, title);
  out += "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\" />\n</head>\n<body>\n";
  out += body;
  out += "</body>\n</html>\n";
  return out;
}

std::string epub_nav_document(const CompileJob& job, const std::vector<EpubChapter>& chapters) {
  std::string items;
  if (job.settings.title_page) items += "<li><a href=\"title.xhtml\">Title Page</a></li>\n";
  // The links are relative to the contents page, which lies in the same folder as the chapters.
  // The label is used because this text goes straight into markup.
  for (std::size_t n = 1; n <= chapters.size(); ++n) {
    fmt::format_to(std::back_inserter(items), "<li><a href=\"chapter-{}.xhtml\">{}</a></li>\n", n,
                   epub_chapter_label(chapters[n - 1], n));
  }
  const std::string body =
      fmt::format("<nav epub:type=\"toc\" id=\"toc\">\n<h1>Contents</h1>\n<ol>\n{}</ol>\n</nav>\n", items);
  return xhtml_page("Contents", job.settings.language, body);
}

std::string epub_ncx(const CompileJob& job, const std::vector<EpubChapter>& chapters) {
  std::string points;
  // Counts the title page too: with one, chapter 1 has play order 2, while its id stays "nav-1".
  std::size_t play_order = 1;
  if (job.settings.title_page) {
    fmt::format_to(std::back_inserter(points),
                   "<navPoint id=\"nav-title\" playOrder=\"{}\"><navLabel><text>Title Page</text></navLabel>"
                   "<content src=\"title.xhtml\"/></navPoint>\n",
                   play_order++);
  }
  for (std::size_t n = 1; n <= chapters.size(); ++n) {
    fmt::format_to(std::back_inserter(points),
                   "<navPoint id=\"nav-{}\" playOrder=\"{}\"><navLabel><text>{}</text></navLabel>"
                   "<content src=\"chapter-{}.xhtml\"/></navPoint>\n",
                   n, play_order++, epub_chapter_label(chapters[n - 1], n), n);
  }
  // The "dtb:uid" value must equal the package document's identifier, so both are made from the
  // project id in the same way.
  return fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n"
      "<head><meta name=\"dtb:uid\" content=\"urn:uuid:{}\"/></head>\n"
      "<docTitle><text>{}</text></docTitle>\n"
      "<navMap>\n{}</navMap>\n</ncx>\n",
      job.project_id.to_string(), html_escape(title_or_untitled(job.title)), points);
}

std::string epub_package_document(const CompileJob& job, const std::vector<EpubChapter>& chapters,
                                  std::string_view modified) {
  const bool title_page = job.settings.title_page;
  // The manifest has to list each file of the book, while the spine holds only the pages in
  // reading order. The contents page, NCX and style sheet are therefore in the manifest alone.
  std::string manifest =
      "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
      "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n"
      "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>\n";
  std::string spine;
  if (title_page) {
    manifest += "<item id=\"title\" href=\"title.xhtml\" media-type=\"application/xhtml+xml\"/>\n";
    spine += "<itemref idref=\"title\"/>\n";
  }
  for (std::size_t n = 1; n <= chapters.size(); ++n) {
    // EPUB 3 requires the "svg" property on a page with embedded SVG. Searching the finished
    // markup works because the escaper turns "<" in prose into "&lt;", so text that mentions "<svg
    // " does not match.
    const bool svg = chapters[n - 1].body.find("<svg ") != std::string::npos;
    fmt::format_to(std::back_inserter(manifest),
                   "<item id=\"ch{}\" href=\"chapter-{}.xhtml\" media-type=\"application/xhtml+xml\"{}/>\n", n, n,
                   svg ? " properties=\"svg\"" : "");
    fmt::format_to(std::back_inserter(spine), "<itemref idref=\"ch{}\"/>\n", n);
  }
  // Stays empty without an author, which leaves the whole element out instead of writing an empty
  // one.
  std::string creator;
  if (auto author = printed_author(job)) creator = fmt::format("<dc:creator>{}</dc:creator>\n", html_escape(*author));
  const std::string language = html_escape(job.settings.language);
  return fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"bookid\" "
      "xml:lang=\"{0}\">\n"
      "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
      "<dc:identifier id=\"bookid\">urn:uuid:{1}</dc:identifier>\n"
      "<dc:title>{2}</dc:title>\n"
      "{3}<dc:language>{0}</dc:language>\n"
      "<meta property=\"dcterms:modified\">{4}</meta>\n"
      "</metadata>\n"
      "<manifest>\n{5}</manifest>\n"
      "<spine toc=\"ncx\">\n{6}</spine>\n"
      "</package>\n",
      language, job.project_id.to_string(), html_escape(title_or_untitled(job.title)), creator, modified, manifest,
      spine);
}

AppResult<std::string> write_epub(const CompileJob& job) {
  const CompileSettings& s = job.settings;
  const std::vector<EpubChapter> chapters = epub_chapters(job);
  // Every member after "mimetype" is deflated.
  std::vector<std::pair<std::string, std::string>> members;
  // Six members besides the chapters: container, style sheet, title page, contents page, NCX and
  // package document. Without a title page one place stays unused.
  members.reserve(chapters.size() + 6);
  members.emplace_back("META-INF/container.xml", kContainer);
  members.emplace_back("OEBPS/style.css", html_style_sheet(s, true));
  if (s.title_page) {
    members.emplace_back("OEBPS/title.xhtml",
                         xhtml_page(title_or_untitled(job.title), s.language, html_title_page(job)));
  }
  for (std::size_t n = 1; n <= chapters.size(); ++n) {
    // A title element may not be empty: a blank chapter takes its label.
    members.emplace_back(fmt::format("OEBPS/chapter-{}.xhtml", n),
                         xhtml_page(epub_chapter_name(chapters[n - 1], n), s.language, chapters[n - 1].body));
  }
  members.emplace_back("OEBPS/nav.xhtml", epub_nav_document(job, chapters));
  members.emplace_back("OEBPS/toc.ncx", epub_ncx(job, chapters));
  members.emplace_back("OEBPS/content.opf", epub_package_document(job, chapters, compile_stamp_now()));

  // Chapters are compressed side by side, each worker with its own
  // compressor; the archive lists them in order.
  std::vector<std::optional<AppResult<zip::PreparedMember>>> prepared(members.size());
  // The outer lambda makes a worker, and the shared pointer lets that worker be copied without
  // making a second compressor. Each index writes only its own slot of `prepared`, sized
  // beforehand, so no lock is needed and the order of `members` survives whichever finishes first.
  for_each_index(members.size(), 2, [&] {
    return [&, compressor = std::make_shared<zip::Compressor>()](std::size_t i) {
      prepared[i] = compressor->prepare(members[i].first, std::string_view(members[i].second), zip::MemberOptions{});
    };
  });

  zip::Writer archive = zip::Writer::in_memory();
  zip::MemberOptions stored;
  stored.method = zip::Method::Stored;
  // The EPUB container format wants this member first and uncompressed, so that the file type can
  // be read at a fixed place near the start.
  if (auto done = archive.add("mimetype", std::string_view("application/epub+zip"), stored); !done) {
    return std::unexpected(done.error());
  }
  for (auto& member : prepared) {
    // Relies on every index having been run, so that each slot is filled. Failures are looked at
    // only here, and the first in member order is the one returned.
    if (!*member) return std::unexpected(member->error());
    if (auto done = archive.add(**member); !done) return std::unexpected(done.error());
  }
  if (auto done = archive.finish(); !done) return std::unexpected(done.error());
  return archive.take_bytes();
}

}  // namespace wrenmoor

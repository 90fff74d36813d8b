#include "compile/items.h"

#include <gtest/gtest.h>

#include "compile/pipeline.h"
#include "compile_fixture.h"

namespace wrenmoor {
namespace {

using namespace compile_test;

// One line per item: titles with their flags, scene breaks, and blocks by
// their kind and text.
std::string describe(const std::vector<ManuscriptItem>& items) {
  std::string out;
  for (const ManuscriptItem& item : items) {
    if (const auto* t = std::get_if<EntryTitle>(&item)) {
      out += "title " + t->text + " L" + std::to_string(t->level) + (t->show ? " shown" : " hidden") +
             (t->chapter ? " chapter" : "") + (t->page_break ? " page-break" : "") + "\n";
    } else if (std::holds_alternative<SceneBreak>(item)) {
      out += "scene-break\n";
    } else {
      const Block& block = *std::get<ContentBlock>(item).block;
      static const char* kinds[] = {"paragraph", "heading", "quote", "ol", "ul", "code", "divider", "image"};
      out += std::string("  ") + kinds[block.index()];
      if (const auto* p = std::get_if<Paragraph>(&block)) out += " " + span_texts(p->spans);
      out += "\n";
    }
  }
  return out;
}

std::string items_of(const Project& project, CompileSettings settings = {}, std::vector<Uuid> include = {}) {
  CompileRequest request;
  request.settings = std::move(settings);
  request.include = std::move(include);
  auto job = build_compile_job(project, request);
  if (!job) return job.error().text();
  return describe(build_manuscript_items(*job));
}

TEST(ManuscriptItems, ChaptersPageBreaksAndSceneBreaks) {
  Book book;
  const Uuid a = book.folder("Part A", book.manuscript);
  book.doc("a1", a, "One.");
  book.doc("a2", a, std::vector<Block>{para("Two."), para("   "), para({Span{"", {}, TextImage{}}}),
                                       Heading{2, {}, {}}, Divider{}});
  const Uuid b = book.folder("Part ß", book.manuscript);
  book.doc("b1", b, "Three.");
  book.doc("Loose", book.manuscript, "Four.");
  book.doc("Trashed", book.trash, "Never.");
  book.doc("Note", book.research, "Never either.");

  EXPECT_EQ(items_of(book.project),
            "title PART A L1 shown chapter\n"
            "title A1 L3 hidden\n"
            "  paragraph One.\n"
            "scene-break\n"
            "title A2 L3 hidden\n"
            "  paragraph Two.\n"
            "  heading\n"
            "  divider\n"
            "title PART SS L1 shown chapter page-break\n"
            "title B1 L3 hidden\n"
            "  paragraph Three.\n"
            "title LOOSE L2 hidden chapter page-break\n"
            "  paragraph Four.\n");

  CompileSettings s;
  s.page_break_before_chapters = false;
  s.uppercase_titles = false;
  s.folder_titles = false;
  s.document_titles = true;
  EXPECT_EQ(items_of(book.project, s),
            "title Part A L1 hidden chapter\n"
            "title a1 L3 shown\n"
            "  paragraph One.\n"
            "title a2 L3 shown\n"
            "  paragraph Two.\n"
            "  heading\n"
            "  divider\n"
            "title Part ß L1 hidden chapter\n"
            "title b1 L3 shown\n"
            "  paragraph Three.\n"
            "title Loose L2 shown chapter\n"
            "  paragraph Four.\n");

  // Without page breaks a top-level text gets a scene break instead.
  s.document_titles = false;
  EXPECT_NE(items_of(book.project, s).find("  paragraph Three.\nscene-break\ntitle Loose"), std::string::npos);
}

TEST(ManuscriptItems, IncludesSelectItemsWhereverTheyStand) {
  Book book;
  const Uuid part = book.folder("Part", book.manuscript);
  const Uuid deeper = book.folder("Deeper", part);
  const Uuid one = book.doc("One", deeper, "1.");
  const Uuid two = book.doc("Two", deeper, "2.");
  const Uuid note = book.doc("Note", book.research, {para("N.")}, DocumentKind::Research);
  const Uuid trashed = book.doc("Gone", book.trash, "G.");
  CompileSettings s;
  s.uppercase_titles = false;

  // Children without their folders keep their real depth; no folder title.
  EXPECT_EQ(items_of(book.project, s, {two, one}),
            "title One L4 hidden\n  paragraph 1.\nscene-break\ntitle Two L4 hidden\n  paragraph 2.\n");
  // The folder alone gives its title only.
  EXPECT_EQ(items_of(book.project, s, {part}), "title Part L1 shown chapter\n");
  // Research comes after the manuscript, at depths counted from its root.
  EXPECT_EQ(items_of(book.project, s, {note, one}),
            "title One L4 hidden\n  paragraph 1.\ntitle Note L2 hidden chapter page-break\n  paragraph N.\n");
  // The Trash is never compiled, nor are the roots themselves.
  EXPECT_EQ(items_of(book.project, s, {trashed}), "nothing to compile: no documents are selected");
  EXPECT_EQ(items_of(book.project, s, {book.manuscript, book.research}),
            "nothing to compile: no documents are selected");
  EXPECT_EQ(items_of(Book().project, s), "nothing to compile: no documents are selected");
}

TEST(ManuscriptItems, SiblingsWithEqualOrderFollowTheirTitleBytes) {
  Book book;
  const Uuid z = book.doc("Zed", book.manuscript, "z");
  const Uuid a = book.doc("Abe", book.manuscript, "a");
  book.project.documents.at(z).order = 0;
  book.project.documents.at(a).order = 0;
  CompileSettings s;
  s.page_break_before_chapters = false;
  EXPECT_EQ(items_of(book.project, s),
            "title ABE L2 hidden chapter\n  paragraph a\nscene-break\ntitle ZED L2 hidden chapter\n  paragraph z\n");
}

TEST(CompileJob, TitleAndAuthor) {
  Book book(" Night ", std::nullopt);
  book.doc("One", book.manuscript, "x");
  CompileRequest request;
  request.title = "   ";
  request.author = "  Ann  ";
  auto job = build_compile_job(book.project, request);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->title, " Night ");  // the name as stored
  EXPECT_EQ(job->author, "Ann");
  EXPECT_EQ(job->project_id, book.project.manifest.project_id);
  request.title = " Day ";
  request.author = " ";
  job = build_compile_job(book.project, request);
  EXPECT_EQ(job->title, "Day");
  EXPECT_FALSE(job->author);
}

}  // namespace
}  // namespace wrenmoor

/*
 * Checks the template catalog from both ends: the category and template listings with their JSON
 * form, and the projects that create_from_template builds from the entries. A built project keeps
 * its documents in one flat collection linked by parent ids, so the helpers children, by_kind and
 * by_title recover the tree from it. The builder tests then compare titles, order numbers, kinds
 * and word counts, first in general over the whole catalog and then for single templates.
 */
#include "templates/catalog/catalog.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "project/model/binder.h"
#include "project/model/project.h"

namespace wrenmoor::templates {
namespace {

// Compares just the beginning of the JSON: the whole first category and the start of the second,
// which is enough to fix the order.
TEST(TemplateCatalog, CategoriesInTableOrderWithLabels) {
  const std::string json = serialize_categories();
  EXPECT_TRUE(json.starts_with(
      R"([{"id":"getting-started","label":"Getting Started","description":"Templates and sample projects that introduce Wrenmoor."},)"
      R"({"id":"all","label":"All",)"))
      << json;
  ASSERT_EQ(template_categories().size(), 7u);
  EXPECT_EQ(template_categories().back().id, "miscellaneous");
}

// The category "all" leaves out the getting-started entries, so its 26 do not include those 4, and
// its first entry is blank/blank.
TEST(TemplateCatalog, FilterByCategory) {
  const struct {
    std::string_view category;
    std::size_t count;
    std::string_view first;
    std::string_view last;
  } cases[] = {
      {"all", 26, "blank/blank", "misc/custom"},
      {"getting-started", 4, "getting-started/getting-started", "getting-started/project-organization"},
      {"blank", 1, "blank/blank", "blank/blank"},
      {"miscellaneous", 5, "misc/journal", "misc/custom"},
  };
  for (const auto& c : cases) {
    auto entries = filter_templates(c.category);
    // Stops the test on a wrong count, so front() and back() below are not called on an empty
    // list.
    ASSERT_EQ(entries.size(), c.count) << c.category;
    EXPECT_EQ(entries.front()->id, c.first);
    EXPECT_EQ(entries.back()->id, c.last);
  }
  for (const auto* e : filter_templates("all")) EXPECT_NE(e->category, "getting-started");
}

TEST(TemplateCatalog, UnknownCategoriesAndIdsAreRefused) {
  // Ids begin with "misc/" but their category is called "miscellaneous", so the prefix is no
  // category name. "Fiction" shows that upper and lower case matter, and an empty name does not
  // mean "all".
  for (std::string_view category : {"misc", "Fiction", ""}) {
    auto r = serialize_templates_of(category);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "template not found: unknown category: " + std::string(category));
  }
  auto r = find_template("Fiction/Novel");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(), "template not found: Fiction/Novel");
}

// The short summary goes out as description and the longer text as preview; has_starter_content is
// false because this template adds nothing to the roots.
TEST(TemplateCatalog, PreviewCarriesSummaryAsDescription) {
  EXPECT_EQ(serialize_template_info(*find_template("blank/blank")),
            R"({"id":"blank/blank","name":"Blank","category":"blank","description":"A completely empty project.",)"
            R"("preview":"Starts with an empty Manuscript, an empty Research folder and an empty Trash. Add your own documents and folders freely.",)"
            R"("has_starter_content":false})");
  EXPECT_TRUE(find_template("fiction/novel")->has_starter_content);
}

// Titles of a document's children in sibling order, with their order numbers.
std::vector<std::pair<std::string, int>> children(const Project& p, const Uuid& parent) {
  // Holds pointers into p.documents, so p must stay unchanged until the titles are copied out.
  std::vector<const Document*> kids;
  for (const auto& [id, d] : p.documents) {
    if (d.parent == parent) kids.push_back(&d);
  }
  // Title and id break ties between equal order numbers, which keeps the result independent of the
  // order in which the collection is walked.
  std::sort(kids.begin(), kids.end(), [](const Document* a, const Document* b) {
    return std::tie(a->order, a->title, a->id) < std::tie(b->order, b->title, b->id);
  });
  std::vector<std::pair<std::string, int>> out;
  for (const auto* d : kids) out.emplace_back(d->title, d->order);
  return out;
}

// Returns a reference into p, so p must outlive it. Throwing fails the test at once where no
// document of that kind exists.
const Document& by_kind(const Project& p, DocumentKind kind) {
  for (const auto& [id, d] : p.documents) {
    if (d.kind == kind) return d;
  }
  throw std::logic_error("missing root");
}

// The match is exact and the first hit wins: a title used twice would give whichever document the
// collection holds first.
const Document& by_title(const Project& p, std::string_view title) {
  for (const auto& [id, d] : p.documents) {
    if (d.title == title) return d;
  }
  throw std::logic_error("missing document");
}

TEST(TemplateBuilders, EveryTemplateBuildsItsTreeUnderTheTwoRoots) {
  for (const auto& entry : template_catalog()) {
    auto project = create_from_template("Book", std::nullopt, std::string(entry.id));
    ASSERT_TRUE(project) << entry.id;
    EXPECT_EQ(project->manifest.template_id, entry.id);
    EXPECT_EQ(project->manifest.template_category, entry.category);
    const auto& trash = by_kind(*project, DocumentKind::TrashRoot);
    EXPECT_TRUE(children(*project, trash.id).empty());
    // The three roots are not starter content. A blank project has 3 - 3 = 0 starters, while the
    // novel with parts has 11 - 3 = 8.
    const std::size_t starters = project->documents.size() - 3;
    EXPECT_EQ(starters > 0, entry.has_starter_content) << entry.id;
    // Runs over the roots too, so they need the same default status and empty labels as the
    // starter documents.
    for (const auto& [id, d] : project->documents) {
      EXPECT_EQ(d.status, "First Draft");
      EXPECT_TRUE(d.labels.empty());
    }
  }
}

TEST(TemplateBuilders, NovelTree) {
  auto p = *create_from_template("Book", std::nullopt, "fiction/novel");
  const auto& manuscript = by_kind(p, DocumentKind::DraftRoot);
  const auto& research = by_kind(p, DocumentKind::ResearchRoot);
  using Rows = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(children(p, manuscript.id), (Rows{{"Chapters", 0}}));
  // Order numbers start again at 0 under each parent, here 0 to 2 within Chapters.
  EXPECT_EQ(children(p, by_title(p, "Chapters").id), (Rows{{"Chapter 1", 0}, {"Chapter 2", 1}, {"Chapter 3", 2}}));
  EXPECT_EQ(children(p, research.id), (Rows{{"Characters", 0}, {"Settings", 1}, {"Plot", 2}}));
  const auto& chapter = by_title(p, "Chapter 1");
  // An empty chapter still has one block, though it counts no words.
  ASSERT_EQ(chapter.content.blocks.size(), 1u);
  EXPECT_EQ(chapter.word_count, 0u);
  EXPECT_EQ(by_title(p, "Plot").word_count, 4u);
}

TEST(TemplateBuilders, GettingStartedParagraphsAndDashes) {
  auto p = *create_from_template("Book", std::nullopt, "getting-started/getting-started");
  EXPECT_EQ(by_title(p, "Welcome to Wrenmoor").content.blocks.size(), 3u);
  // The titles hold an em dash, and by_title would throw if the builder wrote a plain hyphen.
  // Notes get the kind Research, not that of a manuscript text.
  EXPECT_EQ(by_title(p, "Note \u2014 Corkboard").kind, DocumentKind::Research);
  EXPECT_EQ(by_title(p, "Chapter 2 \u2014 The Editor").word_count, 23u);
}

TEST(TemplateBuilders, NovelWithPartsNestsThreeLevelsWithoutResearch) {
  auto p = *create_from_template("Book", std::nullopt, "fiction/novel-with-parts");
  // Three roots plus the eight documents that the template adds; the research root is among the
  // three even though it stays empty.
  EXPECT_EQ(p.documents.size(), 3u + 8u);
  EXPECT_TRUE(children(p, by_kind(p, DocumentKind::ResearchRoot).id).empty());
  const auto& part_one = by_title(p, "Part One");
  auto kids = children(p, part_one.id);
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_EQ(kids[0].first, "Chapters");
}

}  // namespace
}  // namespace wrenmoor::templates

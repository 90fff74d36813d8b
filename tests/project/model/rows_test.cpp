#include <gtest/gtest.h>

#include "json/time.h"
#include "project/model/binder.h"
#include "project/model/rows.h"
#include "test_support.h"

namespace wrenmoor {
namespace {

TEST(Rows, BinderOrderAndTrashFlag) {
  Project p = new_project(new_project_manifest("Novel", std::nullopt, "", ""));
  std::vector<DocumentSummary> rows;
  flatten_binder(p, std::nullopt, false, rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].title, "Manuscript");
  EXPECT_FALSE(rows[0].in_trash);
  EXPECT_EQ(rows[1].order, 1);
  EXPECT_TRUE(rows[2].in_trash);
  for (const auto& r : rows) {
    EXPECT_FALSE(r.parent);
    EXPECT_FALSE(r.sheet_kind);
    EXPECT_FALSE(r.card_pos);
  }

  const Uuid draft = rows[0].id, trash = rows[2].id;
  const Uuid chapter = add_document(p, new_document("Chapter", DocumentKind::Folder, draft));
  add_document(p, new_document("Scene", DocumentKind::Document, chapter));
  const Uuid folder = add_document(p, new_document("Old", DocumentKind::Folder, trash));
  const Uuid child = add_document(p, new_document("Old scene", DocumentKind::Document, folder));
  p.find(child)->sheet = Sheet{"place", {}, {}};
  rows.clear();
  flatten_binder(p, std::nullopt, false, rows);
  std::vector<std::pair<std::string, bool>> seen;
  for (const auto& r : rows) seen.emplace_back(r.title, r.in_trash);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Manuscript", false},
                                                              {"Chapter", false},
                                                              {"Scene", false},
                                                              {"Research", false},
                                                              {"Trash", true},
                                                              {"Old", true},
                                                              {"Old scene", true}}));
  EXPECT_EQ(rows[5].parent, trash);
  EXPECT_EQ(rows[6].parent, folder);
  EXPECT_EQ(rows[6].sheet_kind, "place");
}

TEST(Rows, CompactJsonHasAllMembers) {
  Document d;
  d.id = test::id(1);
  d.title = "Scene \"one\"";
  d.parent = test::id(2);
  d.order = 3;
  d.labels = {"", "kw"};
  d.word_count = 12;
  d.card_pos = CardPos{12.5f, 40.0f};
  d.created_at = *parse_rfc3339("2024-05-01T10:20:30Z");
  d.modified_at = d.created_at;
  const std::string expected =
      "{\"id\":\"00000000-0000-4000-0000-000000000001\",\"title\":\"Scene \\\"one\\\"\",\"kind\":\"document\","
      "\"parent\":\"00000000-0000-4000-0000-000000000002\",\"order\":3,\"synopsis\":\"\",\"card_title\":\"\","
      "\"icon\":\"\",\"status\":\"First Draft\",\"labels\":[\"\",\"kw\"],\"word_count\":12,\"word_goal\":0,"
      "\"sheet_kind\":null,\"card_pos\":{\"x\":12.5,\"y\":40.0},\"created_at\":\"2024-05-01T10:20:30Z\","
      "\"modified_at\":\"2024-05-01T10:20:30Z\",\"in_trash\":false}";
  EXPECT_EQ(*reply_document_summary(make_document_summary(d, false)), expected);
  const auto error = reply_document_summary(std::unexpected(AppError::project_not_open()));
  EXPECT_EQ(error.error().text(), "project not open");
  EXPECT_EQ(test::written([](json::Writer& w) { write_document_summaries(w, {}); }), "[]");
}

}  // namespace
}  // namespace wrenmoor

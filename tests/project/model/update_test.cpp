#include <gtest/gtest.h>

#include <cmath>

#include "json/read.h"
#include "project/model/plain_text.h"
#include "project/model/update.h"
#include "test_support.h"

namespace wrenmoor {
namespace {

Document sample() {
  Document d;
  d.id = test::id(1);
  d.title = "Old";
  d.synopsis = "old synopsis";
  d.content.blocks = text_to_blocks("one two");
  d.word_count = 99;
  d.sheet = Sheet{"character", {}, {}};
  d.card_pos = CardPos{5, 5};
  return d;
}

// Reads the arguments and applies them to the sample document.
Document updated(const std::string& args) {
  auto a = read_update_document_args(test::parse(args));
  EXPECT_TRUE(a) << (a ? "" : a.error());
  Document d = sample();
  if (a) {
    EXPECT_TRUE(apply_document_update(d, *a));
  }
  return d;
}

TEST(Update, ReadingRefusals) {
  test::expect_refusals(read_update_document_args, {
      {"5", "invalid type: integer `5`, expected struct UpdateDocumentArgs"},
      {"{}", "missing field `id`"},
      {"[]", "invalid length 0, expected struct UpdateDocumentArgs with 15 elements"},
      {"[\"x\",null,null,null,null,null,null,null,null,null,null,null,false,null,false,1]",
       "invalid length 16, expected fewer elements in array"},
      {"{\"id\":5}", "invalid type: integer `5`, expected a string"},
      {"{\"id\":\"x\",\"title\":1}", "invalid type: integer `1`, expected a string"},
      {"{\"id\":\"x\",\"labels\":[1]}", "invalid type: integer `1`, expected a string"},
      {"{\"id\":\"x\",\"word_goal\":-1}", "invalid value: integer `-1`, expected u32"},
      {"{\"id\":\"x\",\"word_goal\":4294967296}", "invalid value: integer `4294967296`, expected u32"},
      {"{\"id\":\"x\",\"content\":[[],[]]}", "invalid length 2, expected fewer elements in array"},
      {"{\"id\":\"x\",\"remove_sheet\":null}", "invalid type: null, expected a boolean"},
      {"{\"id\":\"x\",\"comments\":[{}]}", "missing field `id`"},
  });
}

TEST(Update, AppliesMembersWithCapsAndClamps) {
  const Timestamp before = Timestamp::now();
  Document d = updated("{\"id\":\"x\"}");
  EXPECT_EQ(d.word_count, 2u);  // recounted
  EXPECT_GE(d.modified_at, before);
  EXPECT_EQ(d.title, "Old");

  d = updated("{\"id\":\"x\",\"title\":\"  New  \",\"card_title\":\"   \",\"icon\":\" i \",\"labels\":[],"
              "\"word_goal\":20000000,\"content\":{\"other\":1},\"kind\":\"folder\",\"parent\":null}");
  EXPECT_EQ(d.title, "New");
  EXPECT_EQ(d.card_title, "");
  EXPECT_EQ(d.icon, "i");
  EXPECT_TRUE(d.labels.empty());
  EXPECT_EQ(d.word_goal, MAX_WORD_GOAL);
  EXPECT_TRUE(d.content.blocks.empty());
  EXPECT_EQ(d.word_count, 0u);
  EXPECT_EQ(d.kind, DocumentKind::Document);

  EXPECT_EQ(updated("{\"id\":\"x\",\"word_goal\":0}").word_goal, 0u);
  EXPECT_EQ(updated("{\"id\":\"x\",\"content\":null}").content, sample().content);
  EXPECT_TRUE(updated("{\"id\":\"x\",\"content\":[]}").content.blocks.empty());
  EXPECT_EQ(updated("{\"id\":\"x\",\"card_pos\":{\"x\":-5,\"y\":30000}}").card_pos, (CardPos{0, 20000}));
  EXPECT_EQ(updated("{\"id\":\"x\",\"card_pos\":[1e39,1]}").card_pos, (CardPos{5, 5}));
  EXPECT_TRUE(std::signbit(updated("{\"id\":\"x\",\"card_pos\":[-0.0,1]}").card_pos->x));  // kept as given
  EXPECT_FALSE(updated("{\"id\":\"x\",\"card_pos\":[1,1],\"clear_card_pos\":true}").card_pos);
  EXPECT_FALSE(updated("{\"id\":\"x\",\"sheet\":{\"kind\":\"place\"},\"remove_sheet\":true}").sheet);
  EXPECT_EQ(updated("{\"id\":\"x\",\"sheet\":{\"kind\":\"place\"}}").sheet->kind, "place");
  // The array form reads like the object.
  EXPECT_EQ(updated("[\"x\",\"T\",null,\"syn\"]").synopsis, "syn");
}

TEST(Update, BlankTitleChangesNothing) {
  auto a = read_update_document_args(test::parse("{\"id\":\"x\",\"title\":\"   \",\"synopsis\":\"new\"}"));
  ASSERT_TRUE(a);
  Document d = sample();
  const auto result = apply_document_update(d, *a);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "invalid name: title cannot be empty");
  EXPECT_EQ(d, sample());
}

TEST(Update, ReportsWhatWasGiven) {
  Document d = sample();
  auto a = read_update_document_args(test::parse("{\"id\":\"x\",\"sheet\":{},\"remove_sheet\":true}"));
  const auto flags = apply_document_update(d, *a);
  EXPECT_FALSE(flags->content_given);
  EXPECT_TRUE(flags->sheet_given);
}

}  // namespace
}  // namespace wrenmoor

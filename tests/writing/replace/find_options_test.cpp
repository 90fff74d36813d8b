#include "writing/replace/find_options.h"

#include <gtest/gtest.h>

#include "json/value.h"

namespace wrenmoor {
namespace {

// The flags as one text, in declaration order: regex, case, whole word,
// text, titles, synopsis, notes.
std::string flags(const FindOptions& o) {
  std::string out;
  for (bool on : {o.regex, o.case_sensitive, o.whole_word, o.in_text, o.in_titles, o.in_synopsis, o.in_notes})
    out += on ? '1' : '0';
  return out;
}

TEST(FindOptions, ReadByNameOrByPositionInDeclarationOrder) {
  const struct {
    const char* json;
    std::string flags;
  } cases[] = {
      {R"({"query":"a"})", "0001000"},  // only the text blocks by default
      {R"({"query":"a","in_titles":true,"in_text":false,"unknown":1})", "0000100"},
      // By position the text blocks come before the titles.
      {R"(["a",false,false,false,false,true])", "0000100"},
      {R"(["a",true,true,true,true,false,true,true,[]])", "1111011"},
  };
  for (const auto& c : cases) {
    auto read = read_find_options(*json::parse(c.json));
    ASSERT_TRUE(read) << c.json << ": " << read.error();
    EXPECT_EQ(read->query, "a");
    EXPECT_EQ(flags(*read), c.flags) << c.json;
  }
  EXPECT_EQ(read_find_options(*json::parse("[]")).error(), "invalid length 0, expected struct FindOptions with 9 elements");
}

}  // namespace
}  // namespace wrenmoor

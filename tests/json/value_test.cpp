/*
 * Checks how text becomes a Value: which number type a literal gets, what happens to repeated
 * names, and what errors say. A repeated name keeps its first place but takes its last value, and
 * parse_noting_duplicates also lists each repeat with a pointer to its object. Errors are compared
 * as whole strings, except for the nesting one.
 */
#include "json/value.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace wrenmoor::json {
namespace {

TEST(JsonParse, RepeatedMemberKeepsLastValueInFirstPlace) {
  auto v = parse(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(v) << v.error();
  ASSERT_EQ(v->size(), 2u);
  auto it = v->begin();
  EXPECT_EQ(it.key(), "a");
  EXPECT_EQ(it.value(), 3);
  ++it;
  EXPECT_EQ(it.key(), "b");
}

TEST(JsonParse, RepeatedMemberInALongObject) {
  // Long objects find repeated names through an index; the result is the same.
  std::string text = "{";
  for (int i = 0; i < 100; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // The text holds k0 to k99 and adds k100, making 101 members. Repeats are noted as their names
  // are read: k5, then k99, then the k1 inside k99's new value, which is why entry 2 points to
  // "/k99".
  text += R"("k5":"last","k99":{"k1":1,"k1":2},"k100":0})";
  auto parsed = parse_noting_duplicates(text);
  ASSERT_TRUE(parsed) << parsed.error();
  const Value& v = parsed->value;
  ASSERT_EQ(v.size(), 101u);
  EXPECT_EQ(std::next(v.begin(), 5).key(), "k5");
  EXPECT_EQ(v["k5"], "last");
  EXPECT_EQ(v["k99"], (Value{{"k1", 2}}));
  EXPECT_EQ(v.rbegin().key(), "k100");
  ASSERT_EQ(parsed->duplicates.size(), 3u);
  EXPECT_EQ(parsed->duplicates[0].name, "k5");
  EXPECT_EQ(parsed->duplicates[2].object_pointer, "/k99");
}

TEST(JsonParse, KeepsMemberOrder) {
  auto v = parse(R"({"z":1,"a":2,"m":3})");
  ASSERT_TRUE(v);
  std::string keys;
  for (const auto& [k, _] : v->items()) keys += k;
  EXPECT_EQ(keys, "zam");
}

// Whole numbers stay integers as far as 64 bits reach. 18446744073709551616 is one above the
// unsigned maximum and becomes a float; a fraction or exponent makes a float even when the value
// is whole.
TEST(JsonParse, NumberKinds) {
  auto v = parse(R"([5,-3,18446744073709551615,-9223372036854775808,18446744073709551616,1.0,1e3,-0,-0.0])");
  ASSERT_TRUE(v) << v.error();
  const auto& a = *v;
  EXPECT_TRUE(a[0].is_number_unsigned());
  EXPECT_TRUE(a[1].is_number_integer());
  EXPECT_EQ(a[2].get<std::uint64_t>(), 18446744073709551615ull);
  EXPECT_EQ(a[3].get<std::int64_t>(), INT64_MIN);
  EXPECT_TRUE(a[4].is_number_float());  // beyond u64
  EXPECT_TRUE(a[5].is_number_float());
  EXPECT_TRUE(a[6].is_number_float());
  // A bare -0 is no unsigned integer: it reads as the float -0.0.
  ASSERT_TRUE(a[7].is_number_float());
  EXPECT_TRUE(std::signbit(a[7].get<double>()));
  EXPECT_TRUE(a[8].is_number_float());
}

TEST(JsonParse, NegativeZeroDetectionIgnoresStringsAndOtherNumbers) {
  // Only the fourth element is a bare -0. The "-0" in the string must stay text, and the plain 0
  // must stay unsigned.
  auto v = parse(R"({"s":"-0","n":[-0.5,-0e1,10,-0,0]})");
  ASSERT_TRUE(v) << v.error();
  const auto& n = (*v)["n"];
  EXPECT_TRUE((*v)["s"].is_string());
  EXPECT_EQ(n[2], 10);
  EXPECT_TRUE(n[3].is_number_float());
  EXPECT_TRUE(n[4].is_number_unsigned());
}

// The column is that of the character where parsing stopped, counted from 1 on each line: in
// {"a":tru} that is the closing brace, column 9. For an overflowing number it is the last digit.
TEST(JsonParse, ErrorsEndWithLineAndColumn) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "unexpected end of input; expected '[', '{', or a literal at line 1 column 1"},
      {"{\"a\":tru}", "invalid literal at line 1 column 9"},
      {"[1,\n 2,\n x]", "invalid literal at line 3 column 2"},
      {"[1] 2", "unexpected number literal; expected end of input at line 1 column 5"},
      {"\"\xff\"", "invalid string: ill-formed UTF-8 byte at line 1 column 2"},
      {"[1e400]", "number overflow parsing '1e400' at line 1 column 6"},
  };
  for (const auto& c : cases) {
    auto v = parse(c.text);
    ASSERT_FALSE(v) << c.text;
    EXPECT_EQ(v.error(), c.error);
  }
}

TEST(JsonParse, RefusesExcessiveNesting) {
  // The brackets are never closed, yet the error has to be about depth, so the limit takes effect
  // before the end of the text is reached.
  std::string deep(10000, '[');
  auto v = parse(deep);
  ASSERT_FALSE(v);
  EXPECT_TRUE(v.error().starts_with("nesting deeper than")) << v.error();
  std::string ok = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(parse(ok));
}

TEST(JsonParse, NotesDuplicatesWithTheirObject) {
  auto p = parse_noting_duplicates(R"({"args":{"id":1,"id":2},"l":[{},{"x/y":{"q":1,"q":2}}],"args":3})");
  ASSERT_TRUE(p) << p.error();
  ASSERT_EQ(p->duplicates.size(), 3u);
  EXPECT_EQ(p->duplicates[0].object_pointer, "/args");
  EXPECT_EQ(p->duplicates[0].name, "id");
  // Pointers use array indexes and write a slash inside a name as ~1. The root object is the empty
  // pointer.
  EXPECT_EQ(p->duplicates[1].object_pointer, "/l/1/x~1y");
  EXPECT_EQ(p->duplicates[1].name, "q");
  EXPECT_EQ(p->duplicates[2].object_pointer, "");
  EXPECT_EQ(p->duplicates[2].name, "args");
  // The first args object is replaced by 3, but the repeated id inside it is still listed.
  EXPECT_EQ(p->value["args"], 3);
}

}  // namespace
}  // namespace wrenmoor::json

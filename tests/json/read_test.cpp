/*
 * Pins down what the JSON readers accept and the exact wording of their refusals. A refusal joins
 * a description of what was found, as describe gives it, to what the reader expected, so the
 * description table underlies the messages tested after it. Scalar readers come first, then
 * StructReader through the sample record Card, in both its object and array forms. Inputs pass
 * through parsed(), which turns text into a Value.
 */
#include "json/read.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace wrenmoor::json {
namespace {

// A text that fails to parse is recorded as a failure and becomes null, so the calling test goes
// on. ASSERT_TRUE can't be used here, since it needs a function returning void.
Value parsed(std::string_view text) {
  auto v = parse(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : Value();
}

// Floats are spelled out without an exponent and keep a fraction part, so 1e3 becomes 1000.0 and
// 1e-7 becomes 0.0000001. This differs from append_f32, which writes 1e-7.
TEST(JsonRead, Descriptions) {
  struct Case {
    const char* json;
    const char* found;
  } cases[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"false", "boolean `false`"},
      {"5", "integer `5`"},
      {"-3", "integer `-3`"},
      {"18446744073709551615", "integer `18446744073709551615`"},
      {"12.5", "floating point `12.5`"},
      {"1.0", "floating point `1.0`"},
      {"1e3", "floating point `1000.0`"},
      {"1e-7", "floating point `0.0000001`"},
      {"0.1", "floating point `0.1`"},
      {"-0", "floating point `-0.0`"},
      {"1e39", "floating point `1000000000000000000000000000000000000000.0`"},
      {"-1.5e-7", "floating point `-0.00000015`"},
      {R"("x")", "string \"x\""},
      {R"("a\"b\\c\n")", R"(string "a\"b\\c\n")"},
      {"[1]", "sequence"},
      {"{}", "map"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(parsed(c.json)), c.found) << c.json;
}

TEST(JsonRead, AlternativesAndVariants) {
  constexpr std::array<std::string_view, 3> three{"a", "b", "c"};
  // The wording depends on the count: three names get "one of", two are joined by "or", one stands
  // alone and none gives a fixed sentence.
  EXPECT_EQ(one_of(std::span(three)), "one of `a`, `b`, `c`");
  EXPECT_EQ(one_of(std::span(three).first(2)), "`a` or `b`");
  EXPECT_EQ(one_of(std::span(three).first(1)), "`a`");
  EXPECT_EQ(one_of({}), "there are no variants");
  // The result is the position in the list, so reordering the names changes what callers get back.
  // Matching is case-sensitive, which is why "B" is refused below.
  EXPECT_EQ(read_variant(parsed(R"("b")"), three).value(), 1u);
  EXPECT_EQ(read_variant(parsed(R"("B")"), three).error(), "unknown variant `B`, expected one of `a`, `b`, `c`");
  EXPECT_EQ(read_variant(parsed("1"), three).error(), "invalid type: integer `1`, expected variant identifier");
}

// An integer outside the range is an "invalid value", while anything that is not an integer is an
// "invalid type". 1e3 falls in the second group although its value is whole, and so does -0, which
// parses as a float.
TEST(JsonRead, IntegerRanges) {
  EXPECT_EQ(read_u32(parsed("4294967295")).value(), 4294967295u);
  EXPECT_EQ(read_u32(parsed("0")).value(), 0u);
  EXPECT_EQ(read_u64(parsed("18446744073709551615")).value(), UINT64_MAX);
  EXPECT_EQ(read_i64(parsed("-9223372036854775808")).value(), INT64_MIN);
  EXPECT_EQ(read_i32(parsed("-2147483648")).value(), INT32_MIN);

  struct Refusal {
    // A plain function pointer, so the lambdas stored here can't capture. The shared 64-bit result
    // type lets one table hold readers of different widths.
    Result<std::int64_t> (*read)(const Value&);
    const char* json;
    const char* error;
  };
  auto u32 = [](const Value& v) -> Result<std::int64_t> { return read_u32(v); };
  auto u64 = [](const Value& v) -> Result<std::int64_t> {
    auto r = read_u64(v);
    if (!r) return std::unexpected(r.error());
    // Values above INT64_MAX would change sign in this cast. That does not matter here, since the
    // table holds refusals only; the top of the u64 range is checked directly above.
    return static_cast<std::int64_t>(*r);
  };
  auto i32 = [](const Value& v) -> Result<std::int64_t> { return read_i32(v); };
  Refusal cases[] = {
      {u32, "4294967296", "invalid value: integer `4294967296`, expected u32"},
      {u32, "-1", "invalid value: integer `-1`, expected u32"},
      {u32, "-0", "invalid type: floating point `-0.0`, expected u32"},
      {u32, "1.5", "invalid type: floating point `1.5`, expected u32"},
      {u32, "1e3", "invalid type: floating point `1000.0`, expected u32"},
      {u32, R"("7")", "invalid type: string \"7\", expected u32"},
      {u32, "null", "invalid type: null, expected u32"},
      {u64, "-5", "invalid value: integer `-5`, expected u64"},
      {i32, "2147483648", "invalid value: integer `2147483648`, expected i32"},
      {i32, "true", "invalid type: boolean `true`, expected i32"},
      {[](const Value& v) { return read_i64(v); }, "9223372036854775808",
       "invalid value: integer `9223372036854775808`, expected i64"},
  };
  for (const auto& c : cases) {
    auto r = c.read(parsed(c.json));
    // Has to stop the test, because error() may be read only when there is no value.
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error(), c.error);
  }
}

TEST(JsonRead, Floats) {
  EXPECT_EQ(read_f32(parsed("3")).value(), 3.0f);
  EXPECT_EQ(read_f32(parsed("0.1")).value(), 0.1f);
  // 1e39 is beyond the largest float, about 3.4e38, and reads as infinity instead of being
  // refused. Null is refused, although append_f32 writes infinity as null.
  EXPECT_TRUE(std::isinf(read_f32(parsed("1e39")).value()));
  EXPECT_EQ(read_f64(parsed("-7")).value(), -7.0);
  EXPECT_EQ(read_f32(parsed("null")).error(), "invalid type: null, expected f32");
  EXPECT_EQ(read_f64(parsed(R"("1")")).error(), "invalid type: string \"1\", expected f64");
}

TEST(JsonRead, TypedScalarsRefuseOtherTypes) {
  EXPECT_EQ(read_bool(parsed("1")).error(), "invalid type: integer `1`, expected a boolean");
  EXPECT_EQ(read_string(parsed("null")).error(), "invalid type: null, expected a string");
  EXPECT_EQ(read_uuid(parsed("5")).error(), "invalid type: integer `5`, expected a formatted UUID string");
  // Only the prefix is checked here; the details after it are covered by the UUID tests.
  EXPECT_TRUE(read_uuid(parsed(R"("nope")")).error().starts_with("UUID parsing failed: "));
  EXPECT_EQ(read_timestamp(parsed("{}")).error(),
            "invalid type: map, expected an RFC 3339 formatted date and time string");
  // The offset is applied and then dropped: 10:20:30 at +02:00 is 08:20:30 in UTC.
  EXPECT_EQ(read_timestamp(parsed(R"("2024-05-01T10:20:30+02:00")")).value().to_rfc3339(), "2024-05-01T08:20:30Z");
  EXPECT_FALSE(read_date(parsed(R"("2024-02-30")")));
  EXPECT_EQ(read_vector(parsed("{}"), read_u32).error(), "invalid type: map, expected a sequence");
  // The element's own refusal comes back unchanged, with no index added.
  EXPECT_EQ(read_vector(parsed("[1,-1]"), read_u32).error(), "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(read_vector(parsed("[1,2]"), read_u32).value(), (std::vector<std::uint32_t>{1, 2}));
  // Null means absent here and never reaches read_string, which would refuse it. Other values go
  // to the given reader.
  EXPECT_EQ(read_optional(parsed("null"), read_string).value(), std::nullopt);
  EXPECT_EQ(read_optional(parsed(R"("a")"), read_string).value(), "a");
}

// A small record: id required, label optional (default "none"), size
// required, flag optional.
struct Card {
  std::uint32_t id = 0;
  std::string label;
  std::uint32_t size = 0;
  bool flag = false;
};
// The array form holds its values in this order, so [3,"x",5] is id 3, label "x", size 5. The
// length of the list also appears in messages as "with 4 elements".
constexpr std::array<std::string_view, 4> kCardFields{"id", "label", "size", "flag"};

// Each field is checked before the next is asked for, so the first bad one in this order decides
// the message.
Result<Card> read_card(const Value& v) {
  auto r = StructReader::open(v, "Card", kCardFields);
  if (!r) return std::unexpected(r.error());
  Card c;
  auto id = r->required("id", read_u32);
  if (!id) return std::unexpected(id.error());
  auto label = r->optional("label", read_string, std::string("none"));
  if (!label) return std::unexpected(label.error());
  auto size = r->required("size", read_u32);
  if (!size) return std::unexpected(size.error());
  auto flag = r->optional("flag", read_bool, false);
  if (!flag) return std::unexpected(flag.error());
  // Comes last, once all four fields have been asked for.
  if (auto done = r->finish(); !done) return std::unexpected(done.error());
  // The values are matched by position to Card's members, so this list must follow their
  // declaration order.
  return Card{*id, *label, *size, *flag};
}

TEST(JsonStructReader, ObjectAndArrayForms) {
  // Members may come in any order, unknown ones are passed over, and the last of a repeated name
  // wins: id is 9, not 7.
  auto c = read_card(parsed(R"({"size":4,"unknown":[1],"id":7,"id":9})"));
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->id, 9u);
  EXPECT_EQ(c->label, "none");
  EXPECT_EQ(c->size, 4u);

  // Trailing optional fields may be left off an array, so flag falls back to false.
  c = read_card(parsed(R"([3,"x",5])"));
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->label, "x");
  EXPECT_EQ(c->size, 5u);
  EXPECT_FALSE(c->flag);
  EXPECT_TRUE(read_card(parsed(R"([3,"x",5,true])"))->flag);
}

// A missing required field is reported by name in an object but by length in an array: [1,"x"]
// ends before size, the third field, and gives "invalid length 2".
TEST(JsonStructReader, Refusals) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"size":1})", "missing field `id`"},
      {R"({"id":1})", "missing field `size`"},
      {"[]", "invalid length 0, expected struct Card with 4 elements"},
      {R"([1,"x"])", "invalid length 2, expected struct Card with 4 elements"},
      {R"([1,"x",2,true,0])", "invalid length 5, expected fewer elements in array"},
      {R"({"id":"1","size":2})", "invalid type: string \"1\", expected u32"},
      {"7", "invalid type: integer `7`, expected struct Card"},
      {"null", "invalid type: null, expected struct Card"},
  };
  for (const auto& c : cases) {
    auto r = read_card(parsed(c.json));
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error(), c.error);
  }
  constexpr std::array<std::string_view, 1> one{"x"};
  const Value array = parsed("[1]");
  // The last argument turns the array form off, so an array is refused on opening as a wrong type.
  auto only_objects = StructReader::open(array, "Pos", one, false);
  ASSERT_FALSE(only_objects);
  EXPECT_EQ(only_objects.error(), "invalid type: sequence, expected struct Pos");
  const Value empty = parsed("[]");
  // Opening an empty array succeeds; the length is reported only when a required field is asked
  // for.
  auto single = StructReader::open(empty, "Pos", one);
  EXPECT_EQ(single->required("x", read_u32).error(), "invalid length 0, expected struct Pos with 1 element");
}

}  // namespace
}  // namespace wrenmoor::json

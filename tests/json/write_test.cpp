/*
 * Checks the exact text that the JSON writer produces, from single numbers and strings up to whole
 * documents. The append functions add to the end of a string, and Writer builds nested output in a
 * string through chained calls. The same sample is written in both compact and pretty style, and
 * the last test sends parsed text back out and expects it unchanged.
 */
#include "json/write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wrenmoor::json {
namespace {

// Plain notation is used from 1e-6 up to 1e12, and an exponent at 1e-7 and at 1e13. Whole values
// keep ".0", so they read back as floats. NaN and the infinities become null, because JSON has no
// numbers for them.
TEST(JsonWrite, F32Forms) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.0f, "1.0"},
      {12.0f, "12.0"},
      {12.25f, "12.25"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},
      {20000.0f, "20000.0"},
      {-3.5f, "-3.5"},
      {1e-6f, "0.000001"},
      {1.5e-6f, "0.0000015"},
      {1e-7f, "1e-7"},
      {1.5e-7f, "1.5e-7"},
      {1e12f, "1000000000000.0"},
      {1e13f, "1e+13"},
      {3.4028235e38f, "3.4028235e+38"},
      {-1e20f, "-1e+20"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_f32(out, c.value);
    EXPECT_EQ(out, c.text) << c.text;
  }
}

TEST(JsonWrite, F64UsesItsOwnShortestDigits) {
  std::string out;
  append_f64(out, 0.1);
  out += ' ';
  append_f64(out, 1e100);
  out += ' ';
  // As a float this would shorten to 123456.79, so the full digits show that the double was not
  // narrowed.
  append_f64(out, 123456.789);
  EXPECT_EQ(out, "0.1 1e+100 123456.789");
}

TEST(JsonWrite, Escapes) {
  std::string out;
  append_escaped(out, "a\"b\\c/\b\f\n\r\t\x01\x1f\x7f Кириллица é");
  EXPECT_EQ(out, "\"a\\\"b\\\\c/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f Кириллица é\"");
}

// A sequence that is valid so far but cut short yields one replacement character. A byte that
// can't continue the sequence starts a new one: after 0xed, 0xa0 is not allowed, so the three
// surrogate bytes yield three.
TEST(JsonWrite, BrokenUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"caf\xe9 ok", "caf\uFFFD ok"},                   // a Latin-1 byte
      {"\xc3(", "\uFFFD("},                             // a lead byte without its continuation
      {"\xe2\x82", "\uFFFD"},                          // a cut sequence counts once
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},          // an encoded surrogate
      {"\xc0\xaf", "\uFFFD\uFFFD"},                    // an overlong form
      {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xef\xbf\xbf \xf0\x9f\x98\x80", "\uFFFF \U0001F600"},  // well-formed stays
  };
  for (const auto& c : cases) {
    std::string out;
    append_escaped(out, c.in);
    const std::string expected = "\"" + std::string(c.out) + "\"";
    EXPECT_EQ(out, expected) << c.out;
    // parse refuses ill-formed UTF-8, so this shows that no broken byte got through.
    EXPECT_TRUE(parse(out)) << c.out;
  }
}

// Inside an object each value follows its own key, while array elements take none, and each begin
// needs its matching end.
void write_sample(Writer& w) {
  w.begin_object()
      .key("name").string("Novel")
      .key("count").u64(3)
      .key("delta").i64(-4)
      .key("ratio").f32(0.5f)
      .key("ok").boolean(true)
      .key("none").null()
      .key("empty_object").begin_object().end_object()
      .key("empty_array").begin_array().end_array()
      .key("list").begin_array().u64(1).begin_object().key("a").string("b").end_object().end_array()
      .key("raw").raw(R"({"x":1})")
      .end_object();
}

TEST(JsonWrite, CompactAndPrettyGolden) {
  std::string compact;
  Writer c(compact);
  write_sample(c);
  EXPECT_EQ(compact,
            R"({"name":"Novel","count":3,"delta":-4,"ratio":0.5,"ok":true,"none":null,)"
            R"("empty_object":{},"empty_array":[],"list":[1,{"a":"b"}],"raw":{"x":1}})");

  std::string pretty;
  // Pretty style indents by two spaces a level and keeps empty containers on one line. Raw text is
  // copied as given, so it stays compact.
  Writer p(pretty, Style::Pretty);
  write_sample(p);
  EXPECT_EQ(pretty,
            "{\n"
            "  \"name\": \"Novel\",\n"
            "  \"count\": 3,\n"
            "  \"delta\": -4,\n"
            "  \"ratio\": 0.5,\n"
            "  \"ok\": true,\n"
            "  \"none\": null,\n"
            "  \"empty_object\": {},\n"
            "  \"empty_array\": [],\n"
            "  \"list\": [\n"
            "    1,\n"
            "    {\n"
            "      \"a\": \"b\"\n"
            "    }\n"
            "  ],\n"
            "  \"raw\": {\"x\":1}\n"
            "}");
}

TEST(JsonWrite, SharedForms) {
  std::string out;
  Writer w(out);
  w.begin_array()
      .uuid(Uuid{{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}})
      .timestamp(Timestamp{1714558830, 0})
      .date(Date{2025, 3, 9})
      .end_array();
  EXPECT_EQ(out, R"(["01234567-89ab-cdef-0123-456789abcdef","2024-05-01T10:20:30Z","2025-03-09"])");
}

// The text is already in the writer's own form, such as 2.5e+20 with its plus sign, so output can
// be compared to it directly. Going through pretty style and back must change nothing but white
// space.
TEST(JsonWrite, ParsedValueRoundTrips) {
  const std::string text =
      R"({"z":[1,-2,18446744073709551615,0.1,1e-7,2.5e+20,-0.0],"a":{"s":"q\"\n","t":true,"n":null},"e":{},"f":[]})";
  auto v = parse(text);
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(to_string(*v), text);
  EXPECT_EQ(to_string(Value::array(), Style::Pretty), "[]");
  auto again = parse(to_string(*v, Style::Pretty));
  ASSERT_TRUE(again);
  EXPECT_EQ(to_string(*again), text);
}

}  // namespace
}  // namespace wrenmoor::json

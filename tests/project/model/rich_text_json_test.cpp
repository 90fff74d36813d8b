/*
 * Tests how rich text content is written as JSON and read back. Values go through the writer and
 * are compared with exact text in both styles; tolerated input goes through the reader and the
 * writer again, so that its result can be stated in the writer's own form. A long table fixes the
 * message for each kind of malformed block, span, mark, picture and attribute. The last test
 * covers floats, whose text must read back to the same bits.
 */
#include <gtest/gtest.h>

#include "json/read.h"
#include "project/model/rich_text_json.h"
#include "test_support.h"

namespace wrenmoor {
namespace {

// Has no quotes of its own, unlike the constants of the same name in the other tests, so the
// surrounding JSON text has to supply them.
constexpr const char* kId = "00000000-0000-4000-0000-000000000001";

// Relies on the compact style being the default of test::written.
std::string compact(const RichDoc& doc) {
  return test::written([&](json::Writer& w) { write_content(w, doc); });
}

// Reads the content text and writes it back compactly.
std::string round_trip(std::string_view text) {
  // A refusal is returned as text rather than asserted, so a table case that should have been read
  // shows the reader's message in its mismatch.
  auto doc = content_from_value(test::parse(text));
  if (!doc) return "error: " + doc.error();
  return compact(*doc);
}

// Returns the marker "accepted" on success, which equals none of the expected messages, so input
// that is wrongly let through fails its comparison.
std::string refusal(std::string_view text) {
  auto doc = content_from_value(test::parse(text));
  return doc ? std::string("accepted") : doc.error();
}

TEST(ContentJson, WritesEveryKindCompactly) {
  RichDoc doc;
  ParaAttrs attrs;
  // Just three attributes are set, and just these appear in the text; the unset ones are left out,
  // which is why a block with no attributes writes an empty attrs object.
  attrs.style = "verse";
  attrs.line_height = 1.15f;
  attrs.indent_first = -12.0f;
  // The marks cover the different payloads: none for bold, an href for link, a number pt for font
  // size and an id for a comment anchor.
  Span marked{"Hi", {Mark::plain(MarkKind::Bold), Mark::link("#"), Mark::font_size(12), Mark::comment_anchor(test::id(1))},
              {}};
  // Sets the three members that a picture cannot do without when read; the remaining ones keep
  // their defaults and are not written.
  TextImage inline_picture;
  inline_picture.id = test::id(1);
  inline_picture.ratio = 2;
  inline_picture.width = 0.5f;
  // The second span has empty text and a picture. Its text member is written all the same, while
  // the empty mark list is left out.
  doc.blocks.push_back(Paragraph{attrs, {marked, Span{"", {}, inline_picture}}});
  doc.blocks.push_back(Heading{2, {}, {}});
  doc.blocks.push_back(BlockQuote{"pull", {}, {Span{"q", {}, {}}}});
  doc.blocks.push_back(ListOrdered{{ListItem{{Span{"a", {}, {}}}}}});
  doc.blocks.push_back(ListUnordered{});
  // An empty code block still writes its text, whereas the empty design of the divider below is
  // left out.
  doc.blocks.push_back(CodeBlock{""});
  doc.blocks.push_back(Divider{""});
  TextImage picture = inline_picture;
  // Close to 1 but not equal to it, so it has to be written and must not be rounded away.
  picture.opacity = 0.999f;
  picture.layout = ImageLayout::Wrap;
  picture.align = ImageAlign::Right;
  // Negative zero compares equal to zero, so x counts as default and is missing from the expected
  // text, while y at 0.25 is written.
  picture.x = -0.0f;
  picture.y = 0.25f;
  picture.whole = true;
  // In a block the picture's members stand directly beside type; in a span they are nested under
  // image. The expected text shows both forms.
  doc.blocks.push_back(ImageBlock{picture});
  const std::string id = kId;
  EXPECT_EQ(compact(doc),
            "{\"blocks\":[{\"type\":\"paragraph\",\"attrs\":{\"style\":\"verse\",\"line_height\":1.15,"
            "\"indent_first\":-12.0},\"spans\":[{\"text\":\"Hi\",\"marks\":[{\"type\":\"bold\"},{\"type\":\"link\","
            "\"href\":\"#\"},{\"type\":\"font_size\",\"pt\":12.0},{\"type\":\"comment\",\"id\":\"" + id +
            "\"}]},{\"text\":\"\",\"image\":{\"id\":\"" + id + "\",\"ratio\":2.0,\"width\":0.5}}]},"
            "{\"type\":\"heading\",\"level\":2,\"attrs\":{},\"spans\":[]},"
            "{\"type\":\"block_quote\",\"design\":\"pull\",\"attrs\":{},\"spans\":[{\"text\":\"q\"}]},"
            "{\"type\":\"list_ordered\",\"items\":[{\"spans\":[{\"text\":\"a\"}]}]},"
            "{\"type\":\"list_unordered\",\"items\":[]},{\"type\":\"code_block\",\"text\":\"\"},{\"type\":\"divider\"},"
            "{\"type\":\"image\",\"id\":\"" + id + "\",\"ratio\":2.0,\"width\":0.5,\"opacity\":0.999,\"layout\":\"wrap\","
            "\"align\":\"right\",\"y\":0.25,\"whole\":true}]}");
  EXPECT_EQ(compact(RichDoc{}), "{\"blocks\":[]}");
}

// Empty objects stay on one line as {} in the pretty style, while filled arrays and objects break
// after each member.
TEST(ContentJson, PrettyDiffersOnlyInWhiteSpace) {
  RichDoc doc;
  doc.blocks.push_back(Paragraph{{}, {Span{"a", {Mark::plain(MarkKind::Italic)}, {}}}});
  doc.blocks.push_back(Divider{"stars"});
  const std::string pretty = test::written([&](json::Writer& w) { write_content(w, doc); }, json::Style::Pretty);
  EXPECT_EQ(pretty,
            "{\n"
            "  \"blocks\": [\n"
            "    {\n"
            "      \"type\": \"paragraph\",\n"
            "      \"attrs\": {},\n"
            "      \"spans\": [\n"
            "        {\n"
            "          \"text\": \"a\",\n"
            "          \"marks\": [\n"
            "            {\n"
            "              \"type\": \"italic\"\n"
            "            }\n"
            "          ]\n"
            "        }\n"
            "      ]\n"
            "    },\n"
            "    {\n"
            "      \"type\": \"divider\",\n"
            "      \"design\": \"stars\"\n"
            "    }\n"
            "  ]\n"
            "}");
  // Parses the pretty text and prints it compactly without going through RichDoc. Equality shows
  // that both styles have the same members in the same order, which also requires the parsed value
  // to keep the order of its members.
  EXPECT_EQ(json::to_string(test::parse(pretty)), compact(doc));
}

// The reader takes more forms than the writer produces. Each case states what the input turns into
// once it is written again, so defaults, skipped members and normalized ids become visible in the
// output.
TEST(ContentJson, ReadsLenientFormsIntoTheWritersForm) {
  // Input is what the reader gets; output is the compact text of the value it made of it.
  struct Case {
    const char* input;
    const char* output;
  };
  const std::string id = kId;
  // Structs may be arrays with their members by position, and a tagged block or mark then has its
  // type first: ["heading",2] is a heading of level 2. In [5,"u"] the 5 is an index into the mark
  // kinds counted from bold as 0, which gives link. The list item [[["a"]]] unwraps to an item,
  // its span list and one span with the text a. Optional floats beyond the float range are treated
  // as absent, and 16777217 is rounded to 16777216 as the nearest float. Ids are accepted without
  // hyphens or in upper case and written hyphenated in lower case.
  const Case cases[] = {
      {"{}", "{\"blocks\":[]}"},
      {"[]", "{\"blocks\":[]}"},
      {"[[]]", "{\"blocks\":[]}"},
      {"{\"blocks\":[],\"extra\":1}", "{\"blocks\":[]}"},
      // type last, unknown and wrongly cased members skipped, repeated type: the last counts
      {"{\"blocks\":[{\"Spans\":5,\"spans\":[{\"text\":\"x\",\"marks\":[]}],\"type\":\"paragraph\"}]}",
       "{\"blocks\":[{\"type\":\"paragraph\",\"attrs\":{},\"spans\":[{\"text\":\"x\"}]}]}"},
      {"{\"blocks\":[{\"type\":\"divider\",\"type\":\"code_block\"}]}",
       "{\"blocks\":[{\"type\":\"code_block\",\"text\":\"\"}]}"},
      {"{\"blocks\":[[\"heading\",2]]}", "{\"blocks\":[{\"type\":\"heading\",\"level\":2,\"attrs\":{},\"spans\":[]}]}"},
      {"{\"blocks\":[{\"type\":\"block_quote\",\"design\":\"\"}]}",
       "{\"blocks\":[{\"type\":\"block_quote\",\"attrs\":{},\"spans\":[]}]}"},
      {"{\"blocks\":[{\"type\":\"list_unordered\",\"items\":[[[[\"a\"]]],{}]}]}",
       "{\"blocks\":[{\"type\":\"list_unordered\",\"items\":[{\"spans\":[{\"text\":\"a\"}]},{\"spans\":[]}]}]}"},
      // spans: missing text, null image, marks by number and in array form
      {"{\"blocks\":[{\"type\":\"paragraph\",\"spans\":[{\"image\":null},[\"t\",[[5,\"u\"],{\"href\":\"v\",\"type\":\"bold\"},"
       "{\"type\":\"font_size\",\"pt\":12}]]]}]}",
       "{\"blocks\":[{\"type\":\"paragraph\",\"attrs\":{},\"spans\":[{\"text\":\"\"},{\"text\":\"t\",\"marks\":["
       "{\"type\":\"link\",\"href\":\"u\"},{\"type\":\"bold\"},{\"type\":\"font_size\",\"pt\":12.0}]}]}]}"},
      // attributes: null absent, array form, out-of-range floats absent
      {"{\"blocks\":[{\"type\":\"paragraph\",\"attrs\":{\"line_height\":null,\"Style\":\"x\",\"space_after\":1e39}}]}",
       "{\"blocks\":[{\"type\":\"paragraph\",\"attrs\":{},\"spans\":[]}]}"},
      {"{\"blocks\":[{\"type\":\"paragraph\",\"attrs\":[\"title\",null,2]}]}",
       "{\"blocks\":[{\"type\":\"paragraph\",\"attrs\":{\"style\":\"title\",\"line_height\":2.0},\"spans\":[]}]}"},
      // pictures: integers, unit-variant objects, upper-case id, defaults out of range kept
      {"{\"blocks\":[{\"id\":\"00000000-0000-4000-0000-00000000000A\",\"ratio\":2,\"width\":1,\"opacity\":1e40,"
       "\"layout\":{\"page\":null},\"align\":{\"left\":{}},\"x\":-0.0,\"whole\":false,\"type\":\"image\"}]}",
       "{\"blocks\":[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-00000000000a\",\"ratio\":2.0,\"width\":1.0,"
       "\"layout\":\"page\",\"align\":\"left\"}]}"},
      {"[[[\"image\",\"00000000000040000000000000000001\",0.5,16777217]]]",
       "{\"blocks\":[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"ratio\":0.5,"
       "\"width\":16777216.0}]}"},
  };
  for (const auto& c : cases) EXPECT_EQ(round_trip(c.input), c.output) << c.input;
}

// Fixes both the wording and the precedence of errors. Values are checked in input order, and a
// missing member is reported just when no wrong value came before it.
TEST(ContentJson, Refusals) {
  // Plain pointers are enough here, because the literals live for the whole program and too_big
  // outlives the table.
  struct Case {
    const char* input;
    const char* error;
  };
  // Must stay alive as long as the cases below, which keep the pointer from c_str(). It is built
  // from a parsed 1e39, so the printed form of the number is the JSON library's own.
  const std::string too_big = json::invalid_value(test::parse("1e39"), "f32");
  // Lengths inside tagged values do not count the tag: ["paragraph",{},[],1] has four elements and
  // reports 3 where 2 are expected, and ["heading"] reports 0 because level is missing at once.
  // Block types must be strings, so 0 is refused, whereas marks also take an index: 11 is out of
  // range for 11 kinds, and -1 and 1.0 are not identifiers at all. A layout may be an object with
  // a single key whose value is null, so {} and {"wrap":1} fail for different reasons. Null is
  // refused for design, attrs, marks and opacity.
  const Case cases[] = {
      {"5", "invalid type: integer `5`, expected struct RichDoc"},
      {"[[],[]]", "invalid length 2, expected fewer elements in array"},
      {"{\"blocks\":{}}", "invalid type: map, expected a sequence"},
      {"[[\"paragraph\"]]", "invalid type: string \"paragraph\", expected internally tagged enum Block"},
      {"[[{}]]", "missing field `type`"},
      {"[[[]]]", "missing field `type`"},
      {"[[{\"type\":0}]]", "invalid type: integer `0`, expected variant identifier"},
      {"[[{\"type\":\"Paragraph\"}]]",
       "unknown variant `Paragraph`, expected one of `paragraph`, `heading`, `block_quote`, `list_ordered`, "
       "`list_unordered`, `code_block`, `divider`, `image`"},
      {"[[{\"type\":\"heading\"}]]", "missing field `level`"},
      // a wrong value is reported before a missing member, the first in the input first
      {"[[{\"type\":\"heading\",\"attrs\":5}]]", "invalid type: integer `5`, expected struct ParaAttrs"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":5,\"text\":1}]}]]", "invalid type: integer `5`, expected a sequence"},
      {"[[[\"image\",5]]]", "invalid type: integer `5`, expected a formatted UUID string"},
      {"[[[\"heading\"]]]", "invalid length 0, expected struct variant Block::Heading with 3 elements"},
      {"[[{\"type\":\"heading\",\"level\":300}]]", "invalid value: integer `300`, expected u8"},
      {"[[{\"type\":\"heading\",\"level\":1.5}]]", "invalid type: floating point `1.5`, expected u8"},
      {"[[{\"type\":\"divider\",\"design\":null}]]", "invalid type: null, expected a string"},
      {"[[{\"type\":\"paragraph\",\"attrs\":null}]]", "invalid type: null, expected struct ParaAttrs"},
      {"[[[\"paragraph\",{},[],1]]]", "invalid length 3, expected 2 elements in sequence"},
      {"[[[\"code_block\",\"x\",1]]]", "invalid length 2, expected 1 element in sequence"},
      {"[[{\"type\":\"list_ordered\",\"items\":[5]}]]", "invalid type: integer `5`, expected struct ListItem"},
      {"[[{\"type\":\"image\",\"width\":1}]]", "missing field `id`"},
      {"[[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"width\":1}]]", "missing field `ratio`"},
      {"[[[\"image\",\"00000000-0000-4000-0000-000000000001\",1]]]",
       "invalid length 2, expected struct TextImage with 9 elements"},
      {"[[{\"type\":\"image\",\"id\":5,\"ratio\":1,\"width\":1}]]",
       "invalid type: integer `5`, expected a formatted UUID string"},
      {"[[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"ratio\":1,\"width\":1,\"opacity\":null}]]",
       "invalid type: null, expected f32"},
      {"[[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"ratio\":1e39,\"width\":1}]]",
       too_big.c_str()},
      {"[[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"ratio\":1,\"width\":1,\"whole\":1}]]",
       "invalid type: integer `1`, expected a boolean"},
      {"[[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"ratio\":1,\"width\":1,\"layout\":5}]]",
       "invalid type: integer `5`, expected string or map"},
      {"[[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"ratio\":1,\"width\":1,\"layout\":{}}]]",
       "invalid value: map, expected map with a single key"},
      {"[[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"ratio\":1,\"width\":1,"
       "\"layout\":{\"wrap\":1}}]]",
       "invalid type: integer `1`, expected unit"},
      {"[[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"ratio\":1,\"width\":1,\"layout\":\"Wrap\"}]]",
       "unknown variant `Wrap`, expected one of `line`, `wrap`, `behind`, `front`, `page`"},
      {"[[{\"type\":\"image\",\"id\":\"00000000-0000-4000-0000-000000000001\",\"ratio\":1,\"width\":1,\"align\":\"top\"}]]",
       "unknown variant `top`, expected one of `left`, `center`, `right`"},
      // spans and marks
      {"[[{\"type\":\"paragraph\",\"spans\":{}}]]", "invalid type: map, expected a sequence"},
      {"[[{\"type\":\"paragraph\",\"spans\":[5]}]]", "invalid type: integer `5`, expected struct Span"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"text\":null}]}]]", "invalid type: null, expected a string"},
      {"[[{\"type\":\"paragraph\",\"spans\":[[\"a\",[],null,1]]}]]", "invalid length 4, expected 3 elements in sequence"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":null}]}]]", "invalid type: null, expected a sequence"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[\"bold\"]}]}]]",
       "invalid type: string \"bold\", expected internally tagged enum Mark"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{}]}]}]]", "missing field `type`"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[[]]}]}]]", "missing field `type`"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":11}]}]}]]",
       "invalid value: integer `11`, expected variant index 0 <= i < 11"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":-1}]}]}]]",
       "invalid type: integer `-1`, expected variant identifier"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":1.0}]}]}]]",
       "invalid type: floating point `1.0`, expected variant identifier"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":\"Bold\"}]}]}]]",
       "unknown variant `Bold`, expected one of `bold`, `italic`, `underline`, `strikethrough`, `code_span`, `link`, "
       "`font_family`, `font_size`, `color`, `highlight`, `comment`"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":\"link\"}]}]}]]", "missing field `href`"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[[\"highlight\"]]}]}]]",
       "invalid length 0, expected struct variant Mark::Highlight with 1 element"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[[\"color\",\"#fff\",1]]}]}]]",
       "invalid length 2, expected 1 element in sequence"},
      // the member's wrong value comes before the surplus element
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[[\"link\",5,\"b\"]]}]}]]",
       "invalid type: integer `5`, expected a string"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[[\"bold\",1]]}]}]]",
       "invalid length 1, expected 0 elements in sequence"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":\"font_size\",\"pt\":\"12\"}]}]}]]",
       "invalid type: string \"12\", expected f32"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":\"font_size\",\"pt\":1e39}]}]}]]",
       too_big.c_str()},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":\"color\",\"hex\":5}]}]}]]",
       "invalid type: integer `5`, expected a string"},
      {"[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":\"comment\",\"id\":7}]}]}]]",
       "invalid type: integer `7`, expected a formatted UUID string"},
      {"[[{\"type\":\"paragraph\",\"attrs\":{\"align\":1}}]]", "invalid type: integer `1`, expected a string"},
      {"[[{\"type\":\"paragraph\",\"attrs\":{\"indent_left\":\"1\"}}]]", "invalid type: string \"1\", expected f32"},
      {"[[{\"type\":\"paragraph\",\"attrs\":[null,null,null,null,null,null,null,null,null]}]]",
       "invalid length 9, expected 8 elements in sequence"},
  };
  // The input is streamed into the failure message, because the expected text alone is shared by
  // several cases and would not identify the one that failed.
  for (const auto& c : cases) EXPECT_EQ(refusal(c.input), c.error) << c.input;
  // Just the prefix is compared, which leaves the detail after it free. An id of the wrong JSON
  // type gets a different message, as the case with 7 in the table shows.
  EXPECT_TRUE(refusal("[[{\"type\":\"paragraph\",\"spans\":[{\"marks\":[{\"type\":\"comment\",\"id\":\"x\"}]}]}]]")
                  .starts_with("UUID parsing failed: "));
}

// Shortest means the fewest digits that still give the same float: 1.15f is written as 1.15 and
// not with the digits of its exact binary value.
TEST(ContentJson, FloatsWriteShortestAndNonFiniteAsNull) {
  struct Case {
    float value;
    const char* text;
  };
  // The cases lie on both sides of the change of notation: 0.000001 is written out and 1.5e-7 has
  // an exponent, as does 1e+13. Whole numbers keep a .0 so that they still read as floating point.
  // Infinity and NaN have no JSON number and become null.
  const Case cases[] = {{12.0f, "12.0"},     {1.15f, "1.15"},     {0.5f, "0.5"},         {0.000001f, "0.000001"},
                        {1e13f, "1e+13"},     {1.5e-7f, "1.5e-7"}, {-0.0f, "-0.0"},       {0.0f, "0.0"},
                        {16777216.0f, "16777216.0"}, {INFINITY, "null"}, {NAN, "null"}};
  for (const auto& c : cases) {
    ParaAttrs attrs;
    // An optional member is written whenever it is set, even to zero. That is why -0.0 appears
    // here, although a picture's x of -0.0 is left out as a default.
    attrs.space_before = c.value;
    // write_attrs_field writes the name attrs together with its object, so an enclosing object has
    // to be open.
    const std::string out = test::written([&](json::Writer& w) {
      w.begin_object();
      write_attrs_field(w, attrs);
      w.end_object();
    });
    EXPECT_EQ(out, std::string("{\"attrs\":{\"space_before\":") + c.text + "}}") << c.text;
    // What was written reads back as the same value, a non-finite one as absent.
    auto back = para_attrs_from_content(test::parse(out)["attrs"]);
    // Stops before the result is dereferenced; null for a non-finite value is an absent attribute
    // and not a refusal.
    ASSERT_TRUE(back);
    if (std::isfinite(c.value)) {
      // Compares bit patterns, because -0.0 == 0.0 is true and a lost sign would go unnoticed with
      // an ordinary comparison.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(*back->space_before), std::bit_cast<std::uint32_t>(c.value));
    } else {
      EXPECT_FALSE(back->space_before);
    }
  }
}

}  // namespace
}  // namespace wrenmoor

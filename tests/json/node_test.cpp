/*
 * Checks that a Document's view, the Value tree from parse and the result of reference_parse agree
 * on the same text. The sample texts go through each parser; expect_same_view then walks two views
 * in step, while same_tree compares finished trees by exact type. Refused texts must give equal
 * error messages, and repeated member names must be listed in the same order. The last test runs
 * one record reader over both kinds of input, so readers need not know which one they were given.
 */
#include "json/node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "json/document_state.h"
#include "json/read.h"

namespace wrenmoor::json {
namespace {

// Equal values of equal types, float signs included (json::Value's == calls
// 5 and 5.0 equal, and 0.0 and -0.0).
bool same_tree(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::value_t::object: {
      const auto& x = a.get_ref<const Value::object_t&>();
      const auto& y = b.get_ref<const Value::object_t&>();
      // Must come before the loop, which indexes y by x's length.
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        // Members are compared by position, not looked up by name, so {"a":1,"b":2} and
        // {"b":2,"a":1} count as different trees.
        const auto& [xk, xv] = x.begin()[static_cast<std::ptrdiff_t>(i)];
        const auto& [yk, yv] = y.begin()[static_cast<std::ptrdiff_t>(i)];
        if (xk != yk || !same_tree(xv, yv)) return false;
      }
      return true;
    }
    case Value::value_t::array:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_tree(a[i], b[i])) return false;
      return true;
    case Value::value_t::number_float:
      return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
    default: return a == b;
  }
}

// A document's view reads as the tree of the same text does, through every
// part of the view.
void expect_same_view(const Node& doc, const Node& tree, const std::string& where) {
  // Calls nest, so a failure deep in the text prints the whole chain of paths that led to it, such
  // as "/b" and then "/b/1".
  SCOPED_TRACE(where);
  // An ASSERT leaves only the current call. After a mismatch in one child, the caller still goes
  // on to its siblings.
  ASSERT_EQ(doc.type(), tree.type());
  ASSERT_EQ(doc.size(), tree.size());
  switch (tree.type()) {
    case Value::value_t::object: {
      // The tree's names in order; the document has to yield the same names in the same order.
      std::vector<std::string> keys;
      for (const auto& [key, value] : tree.members()) keys.emplace_back(key);
      std::size_t i = 0;
      for (const auto& [key, value] : doc.members()) {
        ASSERT_LT(i, keys.size());
        EXPECT_EQ(key, keys[i]);
        const auto found = doc.find(key);
        ASSERT_TRUE(found);
        // Lookup and iteration must reach the same member, not just equal ones. In
        // {"a":1,"b":2,"a":3} a lookup that stopped at the first "a" would land on 1 instead of 3.
        EXPECT_TRUE(found->same_place(value)) << key;
        expect_same_view(value, *tree.find(key), where + "/" + std::string(key));
        ++i;
      }
      // Catches a document that yields too few members; the ASSERT_LT in the loop catches one that
      // yields too many.
      EXPECT_EQ(i, keys.size());
      EXPECT_FALSE(doc.find("no such member"));
      break;
    }
    case Value::value_t::array: {
      std::size_t i = 0;
      for (const Node element : doc.elements()) {
        expect_same_view(element, tree[i], where + "/" + std::to_string(i));
        // Indexing must arrive at the same element that iteration gave, as find must for members.
        EXPECT_TRUE(doc[i].same_place(element));
        ++i;
      }
      EXPECT_EQ(i, tree.size());
      break;
    }
    case Value::value_t::string: EXPECT_EQ(doc.get_string(), tree.get_string()); break;
    case Value::value_t::boolean: EXPECT_EQ(doc.get_bool(), tree.get_bool()); break;
    case Value::value_t::number_unsigned: EXPECT_EQ(doc.get_u64(), tree.get_u64()); break;
    case Value::value_t::number_integer: EXPECT_EQ(doc.get_i64(), tree.get_i64()); break;
    case Value::value_t::number_float:
      EXPECT_EQ(doc.get_f64(), tree.get_f64());
      // EXPECT_EQ passes for 0.0 against -0.0, so the sign needs a check of its own.
      EXPECT_EQ(std::signbit(doc.get_f64()), std::signbit(tree.get_f64()));
      break;
    // Null carries nothing beyond its type, which was compared at the top.
    default: break;
  }
  EXPECT_EQ(describe(doc), describe(tree));
}

// Builds k0 to k39 and then repeats k3 twice and k39 once, with a further repeat inside k39's new
// value. The result has 41 distinct names, and k3 ends as [3] in fourth place. The loop's trailing
// comma is what lets the raw string carry on the same object.
std::string long_object_with_repeats() {
  std::string text = "{";
  for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  return text + R"("k3":"again","k39":{"x":1,"x":[2]},"k40":null,"k3":[3]})";
}

// Texts that the first test requires to parse. The list is built on the first call and shared by
// reference, so a test that adds to it takes a copy.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> all = {
      R"({"a":1,"b":2,"a":3})",
      R"({"a":{"x":1,"x":2},"b":[{"y":1},{"y":2,"y":{"z":[]}}],"a":{"q":true,"q":false}})",
      long_object_with_repeats(),
      R"([5,-3,0,18446744073709551615,9223372036854775808,-9223372036854775808,1.0,1e3,-0.0,-0e1,1e-400,-1e-400,0.1,12.5])",
      R"(["\u00e9\ud83d\ude00\n\t\"\\\/", "", "\u0000x", "caf\u00e9 ☕"])",
      R"({"~a/b":1,"":2,"ü":{"":[]}})",
      R"([[],{},[[{}]],null,true,false])",
      R"("a string")", "42", "-7", "2.5", "null", "true",
      R"({"date":"2024-05-01","id":"4f3c-0a1b","text":"won 3-0 today"})",
      R"({"n": -0, "m": [1, -0], "s": "x, -0 y"})",  // bare -0: the reference parser
      R"([123456789012345678901234567890, -123456789012345678901234567890])",
      "\xEF\xBB\xBF{\"bom\":1}",
      std::string(256, '[') + std::string(256, ']'),
      "  {\n  \"pretty\": [\n    1,\n    2\n  ]\n}\n",
  };
  return all;
}

TEST(JsonDocument, ReadsAsTheTreeOfTheSameText) {
  for (const std::string& text : texts()) {
    auto tree = parse(text);
    ASSERT_TRUE(tree) << text << ": " << tree.error();
    auto document = Document::parse(text);
    ASSERT_TRUE(document) << text;
    expect_same_view(document->root(), *tree, text.substr(0, 40));
    // The root converts to a Value here. same_tree then catches a change of number type, such as
    // 1.0 becoming 1, that plain == would let through.
    const Value& converted = document->root();
    EXPECT_TRUE(same_tree(converted, *tree)) << text;

    std::string padded = text;
    // The bytes after the text are 'x' rather than zeros or blanks, so a parser that took them for
    // input would show it: "42" would be read as "42x".
    padded.append(Document::kPadding, 'x');
    auto from_padded = Document::parse_padded(std::string_view(padded).substr(0, text.size()));
    ASSERT_TRUE(from_padded);
    expect_same_view(from_padded->root(), *tree, "padded " + text.substr(0, 40));
  }
}

TEST(JsonDocument, ParseAgreesWithTheReferenceParser) {
  std::vector<std::string> all = texts();
  // Each of these breaks one rule, such as a trailing comma, a lone surrogate, a leading zero or a
  // raw control byte. The loop asks only that the parsers agree, so a text added here need not be
  // invalid.
  for (const char* bad : {"", " ", "{", "[1,]", "{\"a\" 1}", "{\"a\":1,}", "\"\\ud800\"", "\"\\udc00x\"",
                          "[1e400]", "[-]", "01", "[1] 2", "\"\xff\"", "\"a\x01\"", "{\"a\":tru}", "[.5]",
                          "[1.]", "[+1]", "\"\\x\"", "nul", "[\"\\u12\"]"})
    all.emplace_back(bad);
  // One level deeper than the 256 brackets in texts(), so the parsers have to agree on both sides
  // of that depth.
  all.push_back(std::string(257, '[') + std::string(257, ']'));
  for (const std::string& text : all) {
    std::vector<DuplicateMember> expected_duplicates;
    auto expected = reference_parse(text, &expected_duplicates);
    auto parsed = parse_noting_duplicates(text);
    // The verdicts are compared first, because the error is read only after a refusal and the
    // value only after a success.
    ASSERT_EQ(parsed.has_value(), expected.has_value()) << text;
    if (!expected) {
      EXPECT_EQ(parsed.error(), expected.error()) << text;
      EXPECT_EQ(Document::parse(text).error(), expected.error()) << text;
      continue;
    }
    EXPECT_TRUE(same_tree(parsed->value, *expected)) << text;
    // A document lists the same repeated names without a tree being built.
    std::vector<DuplicateMember> document_duplicates;
    ASSERT_TRUE(Document::parse_noting_duplicates(text, document_duplicates)) << text;
    // Both lists are held against the reference entry by entry, so the order of the repeats
    // matters as well as their number.
    for (const auto* duplicates : {&parsed->duplicates, &document_duplicates}) {
      ASSERT_EQ(duplicates->size(), expected_duplicates.size()) << text;
      for (std::size_t i = 0; i < expected_duplicates.size(); ++i) {
        EXPECT_EQ((*duplicates)[i].object_pointer, expected_duplicates[i].object_pointer) << text;
        EXPECT_EQ((*duplicates)[i].name, expected_duplicates[i].name) << text;
      }
    }
  }
}

TEST(JsonDocument, RecordReadersGiveTheSameRefusalsOnBothViews) {
  constexpr std::string_view kFields[] = {"name", "count"};
  // Takes a Node, to which a Value converts, so the same lambda serves the tree and the document.
  const auto read = [&](const Node& v) -> Result<std::string> {
    auto r = StructReader::open(v, "Probe", kFields);
    if (!r) return std::unexpected(r.error());
    // count is asked for before name although kFields lists it second. {"count":-1} is wrong in
    // both fields, so it shows whether the two views report the same refusal first.
    auto count = r->optional("count", read_u32, std::uint32_t{0});
    if (!count) return std::unexpected(count.error());
    auto name = r->required("name", read_string);
    if (!name) return std::unexpected(name.error());
    if (auto done = r->finish(); !done) return std::unexpected(done.error());
    return *name + "/" + std::to_string(*count);
  };
  // A reader written against json::Value reads a document's value too.
  const auto read_tree = [](const Value& v) -> Result<std::string> {
    // A missing name becomes a null Value, which read_string refuses with a message instead of
    // at() failing.
    return read_string(v.contains("name") ? v.at("name") : Value());
  };
  for (const char* text : {R"({"name":"a","count":2,"name":"b"})", R"({"count":-1})", R"({"name":5})",
                           R"(["x",3])", R"(["x",3,4])", R"([])", R"("plain")"}) {
    auto tree = parse(text);
    auto document = Document::parse(text);
    ASSERT_TRUE(tree && document) << text;
    auto from_tree = read(*tree);
    auto from_document = read(document->root());
    // Comparing whole results covers both outcomes: the joined text on success, the exact message
    // on refusal.
    EXPECT_EQ(from_document, from_tree) << text;
    if (tree->is_object()) {
      EXPECT_EQ(read_tree(document->root()), read_tree(*tree)) << text;
    }
  }
}

}  // namespace
}  // namespace wrenmoor::json

#pragma once
// The stored rich-text form: blocks holding spans of marked text, with
// paragraph attributes and pictures placed in the text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/uuid.h"

namespace wrenmoor {

enum class ImageLayout { Line, Wrap, Behind, Front, Page };
enum class ImageAlign { Left, Center, Right };

// A picture in the text; `id` names an asset of the project.
struct TextImage {
  Uuid id;
  float ratio = 1.0f;
  float width = 1.0f;
  float opacity = 1.0f;
  ImageLayout layout = ImageLayout::Line;
  ImageAlign align = ImageAlign::Center;
  float x = 0.0f;
  float y = 0.0f;
  bool whole = false;
  bool operator==(const TextImage&) const = default;
};

enum class MarkKind {
  Bold, Italic, Underline, Strikethrough, CodeSpan, Link, FontFamily, FontSize, Color, Highlight, Comment,
};

// One character format. `text` carries href, family or hex; `pt` the font
// size; `comment` the comment id. Members a kind does not use stay default.
struct Mark {
  MarkKind kind = MarkKind::Bold;
  std::string text;
  float pt = 0.0f;
  Uuid comment;

  static Mark plain(MarkKind k) { return {k, {}, 0.0f, {}}; }
  static Mark link(std::string href) { return {MarkKind::Link, std::move(href), 0.0f, {}}; }
  static Mark font_family(std::string f) { return {MarkKind::FontFamily, std::move(f), 0.0f, {}}; }
  static Mark font_size(float pt) { return {MarkKind::FontSize, {}, pt, {}}; }
  static Mark color(std::string hex) { return {MarkKind::Color, std::move(hex), 0.0f, {}}; }
  static Mark highlight(std::string hex) { return {MarkKind::Highlight, std::move(hex), 0.0f, {}}; }
  static Mark comment_anchor(Uuid id) { return {MarkKind::Comment, {}, 0.0f, id}; }
  bool operator==(const Mark&) const = default;
};

struct Span {
  std::string text;
  std::vector<Mark> marks;
  std::optional<TextImage> image;
  bool operator==(const Span&) const = default;
};

struct ParaAttrs {
  std::optional<std::string> style;
  std::optional<std::string> align;
  std::optional<float> line_height;
  std::optional<float> space_before;
  std::optional<float> space_after;
  std::optional<float> indent_left;
  std::optional<float> indent_right;
  std::optional<float> indent_first;
  bool operator==(const ParaAttrs&) const = default;
};

// An optional attribute's text, or an empty text, as a view of the stored
// text itself (a view of value_or("") would outlive the copy it returns).
inline std::string_view view_or_empty(const std::optional<std::string>& text) {
  return text ? std::string_view(*text) : std::string_view();
}

struct ListItem {
  std::vector<Span> spans;
  bool operator==(const ListItem&) const = default;
};

struct Paragraph {
  ParaAttrs attrs;
  std::vector<Span> spans;
  bool operator==(const Paragraph&) const = default;
};
struct Heading {
  std::uint8_t level = 1;
  ParaAttrs attrs;
  std::vector<Span> spans;
  bool operator==(const Heading&) const = default;
};
struct BlockQuote {
  std::string design;
  ParaAttrs attrs;
  std::vector<Span> spans;
  bool operator==(const BlockQuote&) const = default;
};
struct ListOrdered {
  std::vector<ListItem> items;
  bool operator==(const ListOrdered&) const = default;
};
struct ListUnordered {
  std::vector<ListItem> items;
  bool operator==(const ListUnordered&) const = default;
};
struct CodeBlock {
  std::string text;
  bool operator==(const CodeBlock&) const = default;
};
struct Divider {
  std::string design;
  bool operator==(const Divider&) const = default;
};
struct ImageBlock {
  TextImage image;
  bool operator==(const ImageBlock&) const = default;
};

// The alternatives stand in the order of the kinds' numbers.
using Block = std::variant<Paragraph, Heading, BlockQuote, ListOrdered, ListUnordered, CodeBlock, Divider, ImageBlock>;

struct RichDoc {
  std::vector<Block> blocks;
  bool operator==(const RichDoc&) const = default;
};

}  // namespace wrenmoor

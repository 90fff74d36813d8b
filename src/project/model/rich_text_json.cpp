#include "project/model/rich_text_json.h"

#include <array>
#include <cmath>

#include "project/model/json_support.h"

namespace wrenmoor {

using json::Node;
using model_json::Members;
using model_json::Result;

namespace {

constexpr std::array<std::string_view, 8> kBlockTypes = {
    "paragraph", "heading", "block_quote", "list_ordered", "list_unordered", "code_block", "divider", "image"};
constexpr std::array<std::string_view, 11> kMarkTypes = {"bold",      "italic",      "underline", "strikethrough",
                                                          "code_span", "link",        "font_family", "font_size",
                                                          "color",     "highlight",   "comment"};
constexpr std::array<std::string_view, 5> kLayouts = {"line", "wrap", "behind", "front", "page"};
constexpr std::array<std::string_view, 3> kAligns = {"left", "center", "right"};
// The member a mark kind carries, or empty for none.
constexpr std::array<std::string_view, 11> kMarkMembers = {"", "", "", "", "", "href", "family", "pt", "hex", "hex", "id"};
constexpr std::array<std::string_view, 11> kMarkVariantNames = {
    "Bold", "Italic", "Underline", "Strikethrough", "CodeSpan", "Link", "FontFamily", "FontSize", "Color", "Highlight", "Comment"};

// ---- writing ----

void write_span(json::Writer& w, const Span& span) {
  w.begin_object();
  w.key("text").string(span.text);
  if (!span.marks.empty()) {
    w.key("marks").begin_array();
    for (const Mark& m : span.marks) write_mark(w, m);
    w.end_array();
  }
  if (span.image) {
    w.key("image").begin_object();
    write_text_image_members(w, *span.image);
    w.end_object();
  }
  w.end_object();
}

void write_items(json::Writer& w, const std::vector<ListItem>& items) {
  w.key("items").begin_array();
  for (const ListItem& item : items) {
    w.begin_object();
    write_spans_field(w, item.spans);
    w.end_object();
  }
  w.end_array();
}

struct BlockWriter {
  json::Writer& w;
  void operator()(const Paragraph& b) const {
    write_attrs_field(w, b.attrs);
    write_spans_field(w, b.spans);
  }
  void operator()(const Heading& b) const {
    w.key("level").u64(b.level);
    write_attrs_field(w, b.attrs);
    write_spans_field(w, b.spans);
  }
  void operator()(const BlockQuote& b) const {
    if (!b.design.empty()) w.key("design").string(b.design);
    write_attrs_field(w, b.attrs);
    write_spans_field(w, b.spans);
  }
  void operator()(const ListOrdered& b) const { write_items(w, b.items); }
  void operator()(const ListUnordered& b) const { write_items(w, b.items); }
  void operator()(const CodeBlock& b) const { w.key("text").string(b.text); }
  void operator()(const Divider& b) const {
    if (!b.design.empty()) w.key("design").string(b.design);
  }
  void operator()(const ImageBlock& b) const { write_text_image_members(w, b.image); }
};

}  // namespace

void write_text_image_members(json::Writer& w, const TextImage& image) {
  w.key("id").uuid(image.id);
  w.key("ratio").f32(image.ratio);
  w.key("width").f32(image.width);
  if (!(image.opacity == 1.0f)) w.key("opacity").f32(image.opacity);
  if (image.layout != ImageLayout::Line) w.key("layout").string(kLayouts[static_cast<std::size_t>(image.layout)]);
  if (image.align != ImageAlign::Center) w.key("align").string(kAligns[static_cast<std::size_t>(image.align)]);
  if (!(image.x == 0.0f)) w.key("x").f32(image.x);
  if (!(image.y == 0.0f)) w.key("y").f32(image.y);
  if (image.whole) w.key("whole").boolean(true);
}

void write_mark(json::Writer& w, const Mark& mark) {
  const auto index = static_cast<std::size_t>(mark.kind);
  w.begin_object();
  w.key("type").string(kMarkTypes[index]);
  switch (mark.kind) {
    case MarkKind::Link:
    case MarkKind::FontFamily:
    case MarkKind::Color:
    case MarkKind::Highlight: w.key(kMarkMembers[index]).string(mark.text); break;
    case MarkKind::FontSize: w.key("pt").f32(mark.pt); break;
    case MarkKind::Comment: w.key("id").uuid(mark.comment); break;
    default: break;
  }
  w.end_object();
}

void write_spans_field(json::Writer& w, const std::vector<Span>& spans) {
  w.key("spans").begin_array();
  for (const Span& s : spans) write_span(w, s);
  w.end_array();
}

void write_attrs_field(json::Writer& w, const ParaAttrs& a) {
  w.key("attrs").begin_object();
  if (a.style) w.key("style").string(*a.style);
  if (a.align) w.key("align").string(*a.align);
  const std::pair<std::string_view, const std::optional<float>*> numbers[] = {
      {"line_height", &a.line_height}, {"space_before", &a.space_before}, {"space_after", &a.space_after},
      {"indent_left", &a.indent_left}, {"indent_right", &a.indent_right}, {"indent_first", &a.indent_first}};
  for (const auto& [name, value] : numbers) {
    if (*value) w.key(name).f32(**value);
  }
  w.end_object();
}

void write_content(json::Writer& w, const RichDoc& content) {
  w.begin_object();
  w.key("blocks").begin_array();
  for (const Block& block : content.blocks) {
    w.begin_object();
    w.key("type").string(kBlockTypes[block.index()]);
    std::visit(BlockWriter{w}, block);
    w.end_object();
  }
  w.end_array();
  w.end_object();
}

void write_content_field(json::Writer& w, const RichDoc& content) {
  w.key("content");
  write_content(w, content);
}

// ---- reading ----

namespace {

Result<std::string> read_text(const Node& v) { return json::read_string(v); }

// A unit variant given as its name or as {"name": null or {}}.
template <std::size_t N>
Result<std::size_t> read_unit_enum(const Node& v, const std::array<std::string_view, N>& names) {
  if (v.is_object()) {
    if (v.size() != 1) return std::unexpected(json::invalid_value(v, "map with a single key"));
    // The key is the variant's name.
    const auto [key, unit] = *v.members().begin();
    std::size_t index = N;
    for (std::size_t i = 0; i < N; ++i) {
      if (names[i] == key) index = i;
    }
    if (index == N) return std::unexpected(json::unknown_variant(key, names));
    if (!unit.is_null() && !(unit.is_object() && unit.empty()))
      return std::unexpected(json::invalid_type(unit, "unit"));
    return index;
  }
  if (!v.is_string()) return std::unexpected(json::invalid_type(v, "string or map"));
  const std::string_view text = v.get_string();
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return i;
  }
  return std::unexpected(json::unknown_variant(text, names));
}

// A float with a default: beyond the f32 range it keeps the default.
auto finite_or(float fallback) {
  return [fallback](const Node& v) -> Result<float> {
    auto f = json::read_f32(v);
    if (f && !std::isfinite(*f)) return fallback;
    return f;
  };
}

template <std::size_t N, class E>
auto unit_enum(const std::array<std::string_view, N>& names) {
  return [&names](const Node& v) -> Result<E> {
    auto index = read_unit_enum(v, names);
    if (!index) return std::unexpected(std::move(index.error()));
    return static_cast<E>(*index);
  };
}

Result<TextImage> read_text_image(const Members& m) {
  TextImage image;
  model_json::FirstRefusal in(m.record());
  const bool has_id = in.take(m.get("id", 0), json::read_uuid, image.id);
  const bool has_ratio = in.take(m.get("ratio", 1), model_json::read_finite_f32, image.ratio);
  const bool has_width = in.take(m.get("width", 2), model_json::read_finite_f32, image.width);
  in.take(m.get("opacity", 3), finite_or(image.opacity), image.opacity);
  in.take(m.get("layout", 4), unit_enum<5, ImageLayout>(kLayouts), image.layout);
  in.take(m.get("align", 5), unit_enum<3, ImageAlign>(kAligns), image.align);
  in.take(m.get("x", 6), finite_or(image.x), image.x);
  in.take(m.get("y", 7), finite_or(image.y), image.y);
  in.take(m.get("whole", 8), json::read_bool, image.whole);
  WM_CHECK(in.result());
  if (m.is_array() && m.count() < 3)
    return std::unexpected(json::invalid_length(m.count(), "struct TextImage with 9 elements"));
  if (!has_id) return std::unexpected(json::missing_field("id"));
  if (!has_ratio) return std::unexpected(json::missing_field("ratio"));
  if (!has_width) return std::unexpected(json::missing_field("width"));
  WM_CHECK(m.at_most(9));
  return image;
}

// The kind named by a type value: a text, or for marks also its number.
template <std::size_t N>
Result<std::size_t> read_type(const Node& v, const std::array<std::string_view, N>& names, bool allow_index) {
  if (v.is_string()) {
    const std::string_view text = v.get_string();
    for (std::size_t i = 0; i < N; ++i) {
      if (names[i] == text) return i;
    }
    return std::unexpected(json::unknown_variant(text, names));
  }
  if (allow_index && v.is_number_unsigned()) {
    const auto index = v.get_u64();
    if (index < N) return static_cast<std::size_t>(index);
    return std::unexpected(json::invalid_value(v, "variant index 0 <= i < " + std::to_string(N)));
  }
  return std::unexpected(json::invalid_type(v, "variant identifier"));
}

Result<ListItem> read_list_item(const Node& v) {
  auto record = Members::of_record(v, "struct ListItem");
  if (!record) return std::unexpected(std::move(record.error()));
  const Members& m = *record;
  ListItem item;
  model_json::FirstRefusal in(m.record());
  in.take(m.get("spans", 0), spans_from_content, item.spans);
  WM_CHECK(in.result());
  WM_CHECK(m.at_most(1));
  return item;
}

Result<std::uint8_t> read_level(const Node& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned() && v.get_u64() <= 255) return static_cast<std::uint8_t>(v.get_u64());
    return std::unexpected(json::invalid_value(v, "u8"));
  }
  return std::unexpected(json::invalid_type(v, "u8"));
}

// Reads the members of a kind whose members all have defaults.
template <class B, class... Readers>
Result<Block> simple_block(const Members& m, std::size_t members, Readers&&... readers) {
  B block;
  model_json::FirstRefusal in(m.record());
  (readers(in, block), ...);
  WM_CHECK(in.result());
  WM_CHECK(m.at_most(members));
  return block;
}

Result<Block> read_block_members(std::size_t kind, const Members& m) {
  const auto attrs = [&m](std::size_t at) {
    return [&m, at](model_json::FirstRefusal& in, auto& b) { in.take(m.get("attrs", at), para_attrs_from_content, b.attrs); };
  };
  const auto spans = [&m](std::size_t at) {
    return [&m, at](model_json::FirstRefusal& in, auto& b) { in.take(m.get("spans", at), spans_from_content, b.spans); };
  };
  const auto design = [&m](model_json::FirstRefusal& in, auto& b) { in.take(m.get("design", 0), read_text, b.design); };
  const auto items = [&m](model_json::FirstRefusal& in, auto& b) {
    in.take(m.get("items", 0), [](const Node& x) { return json::read_vector(x, read_list_item); }, b.items);
  };
  switch (kind) {
    case 0: return simple_block<Paragraph>(m, 2, attrs(0), spans(1));
    case 1: {
      Heading h;
      model_json::FirstRefusal in(m.record());
      const bool has_level = in.take(m.get("level", 0), read_level, h.level);
      attrs(1)(in, h);
      spans(2)(in, h);
      WM_CHECK(in.result());
      if (!has_level) {
        if (m.is_array()) return std::unexpected(json::invalid_length(0, "struct variant Block::Heading with 3 elements"));
        return std::unexpected(json::missing_field("level"));
      }
      WM_CHECK(m.at_most(3));
      return h;
    }
    case 2: return simple_block<BlockQuote>(m, 3, design, attrs(1), spans(2));
    case 3: return simple_block<ListOrdered>(m, 1, items);
    case 4: return simple_block<ListUnordered>(m, 1, items);
    case 5:
      return simple_block<CodeBlock>(
          m, 1, [&m](model_json::FirstRefusal& in, CodeBlock& b) { in.take(m.get("text", 0), read_text, b.text); });
    case 6: return simple_block<Divider>(m, 1, design);
    default: {
      ImageBlock b;
      WM_TRY(b.image, read_text_image(m));
      return b;
    }
  }
}

}  // namespace

json::Result<TextImage> text_image_from_content(const Node& v) {
  auto record = Members::of_record(v, "struct TextImage");
  if (!record) return std::unexpected(std::move(record.error()));
  return read_text_image(*record);
}

json::Result<Mark> mark_from_content(const Node& v) {
  std::optional<Node> type;
  auto record = Members::of_tagged(v, "internally tagged enum Mark", type);
  if (!record) return std::unexpected(std::move(record.error()));
  const Members& m = *record;
  if (!type) return std::unexpected(json::missing_field("type"));
  std::size_t index = 0;
  WM_TRY(index, read_type(*type, kMarkTypes, true));
  Mark mark;
  mark.kind = static_cast<MarkKind>(index);
  const std::string_view name = kMarkMembers[index];
  if (name.empty()) {
    WM_CHECK(m.at_most(0));
    return mark;
  }
  const std::optional<Node> member = m.get(name, 0);
  if (!member) {
    if (m.is_array()) {
      return std::unexpected(json::invalid_length(
          0, "struct variant Mark::" + std::string(kMarkVariantNames[index]) + " with 1 element"));
    }
    return std::unexpected(json::missing_field(name));
  }
  // The member's value is judged before any surplus element.
  switch (mark.kind) {
    case MarkKind::FontSize: WM_TRY(mark.pt, model_json::read_finite_f32(*member)); break;
    case MarkKind::Comment: WM_TRY(mark.comment, json::read_uuid(*member)); break;
    default: WM_TRY(mark.text, json::read_string(*member)); break;
  }
  WM_CHECK(m.at_most(1));
  return mark;
}

json::Result<std::vector<Mark>> marks_from_content(const Node& v) { return json::read_vector(v, mark_from_content); }

namespace {

Result<Span> span_from_content(const Node& v) {
  auto record = Members::of_record(v, "struct Span");
  if (!record) return std::unexpected(std::move(record.error()));
  const Members& m = *record;
  Span span;
  model_json::FirstRefusal in(m.record());
  in.take(m.get("text", 0), read_text, span.text);
  in.take(m.get("marks", 1), marks_from_content, span.marks);
  in.take(m.get("image", 2), [](const Node& x) { return json::read_optional(x, text_image_from_content); }, span.image);
  WM_CHECK(in.result());
  WM_CHECK(m.at_most(3));
  return span;
}

}  // namespace

json::Result<std::vector<Span>> spans_from_content(const Node& v) { return json::read_vector(v, span_from_content); }

json::Result<ParaAttrs> para_attrs_from_content(const Node& v) {
  auto record = Members::of_record(v, "struct ParaAttrs");
  if (!record) return std::unexpected(std::move(record.error()));
  const Members& m = *record;
  ParaAttrs a;
  model_json::FirstRefusal in(m.record());
  const auto optional_text = [](const Node& x) { return json::read_optional(x, read_text); };
  // A number beyond the f32 range would be written as null: keep it absent.
  const auto optional_float = [](const Node& x) -> Result<std::optional<float>> {
    auto f = json::read_optional(x, json::read_f32);
    if (f && *f && !std::isfinite(**f)) return std::optional<float>{};
    return f;
  };
  in.take(m.get("style", 0), optional_text, a.style);
  in.take(m.get("align", 1), optional_text, a.align);
  const std::pair<std::string_view, std::optional<float>*> numbers[] = {
      {"line_height", &a.line_height}, {"space_before", &a.space_before}, {"space_after", &a.space_after},
      {"indent_left", &a.indent_left}, {"indent_right", &a.indent_right}, {"indent_first", &a.indent_first}};
  std::size_t position = 2;
  for (const auto& [name, out] : numbers) in.take(m.get(name, position++), optional_float, *out);
  WM_CHECK(in.result());
  WM_CHECK(m.at_most(8));
  return a;
}

json::Result<Block> block_from_value(const Node& v) {
  std::optional<Node> type;
  auto record = Members::of_tagged(v, "internally tagged enum Block", type);
  if (!record) return std::unexpected(std::move(record.error()));
  const Members& m = *record;
  if (!type) return std::unexpected(json::missing_field("type"));
  std::size_t kind = 0;
  WM_TRY(kind, read_type(*type, kBlockTypes, false));
  return read_block_members(kind, m);
}

json::Result<std::vector<Block>> blocks_from_value(const Node& v) { return json::read_vector(v, block_from_value); }

json::Result<RichDoc> content_from_value(const Node& v) {
  RichDoc doc;
  if (v.is_object()) {
    if (const auto blocks = v.find("blocks")) WM_TRY(doc.blocks, blocks_from_value(*blocks));
    return doc;
  }
  if (v.is_array()) {
    if (v.size() > 1) return std::unexpected(json::invalid_length(v.size(), "fewer elements in array"));
    if (v.size() == 1) WM_TRY(doc.blocks, blocks_from_value(v[0]));
    return doc;
  }
  return std::unexpected(json::invalid_type(v, "struct RichDoc"));
}

}  // namespace wrenmoor

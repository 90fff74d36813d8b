#pragma once
// The JSON form of content: blocks, spans, marks, paragraph attributes and
// pictures. One writer serves compact and pretty output (the style is the
// writer's); one reader serves every input.
#include "json/read.h"
#include "json/value.h"
#include "json/write.h"
#include "project/model/rich_text.h"

namespace wrenmoor {

// The member "content" holding {"blocks":[...]}.
void write_content_field(json::Writer& w, const RichDoc& content);
// The content object alone.
void write_content(json::Writer& w, const RichDoc& content);
void write_spans_field(json::Writer& w, const std::vector<Span>& spans);
void write_attrs_field(json::Writer& w, const ParaAttrs& attrs);
void write_mark(json::Writer& w, const Mark& mark);
// The picture's members into an object the caller has opened.
void write_text_image_members(json::Writer& w, const TextImage& image);

json::Result<RichDoc> content_from_value(const json::Node& v);
json::Result<std::vector<Block>> blocks_from_value(const json::Node& v);
json::Result<Block> block_from_value(const json::Node& v);
json::Result<TextImage> text_image_from_content(const json::Node& v);
json::Result<std::vector<Span>> spans_from_content(const json::Node& v);
json::Result<ParaAttrs> para_attrs_from_content(const json::Node& v);
json::Result<std::vector<Mark>> marks_from_content(const json::Node& v);
json::Result<Mark> mark_from_content(const json::Node& v);

}  // namespace wrenmoor

#pragma once
// The stored JSON form of a document record.
#include "json/read.h"
#include "json/value.h"
#include "json/write.h"
#include "project/model/document.h"

namespace wrenmoor {

// The record as stored: optional members only when set (the writer's style
// decides compact or pretty).
void write_document(json::Writer& w, const Document& document);
json::Result<Document> document_from_value(const json::Node& v);

}  // namespace wrenmoor

// Feeds bytes to the document-record reader (rich content included). Whatever
// reads must write again and read back to the same record, in both styles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/value.h"
#include "json/write.h"
#include "project/model/document_json.h"

namespace {

void expect_round_trip(const wrenmoor::Document& document, wrenmoor::json::Style style) {
  std::string out;
  wrenmoor::json::Writer writer(out, style);
  wrenmoor::write_document(writer, document);
  auto value = wrenmoor::json::parse(out);
  if (!value) std::abort();
  auto reread = wrenmoor::document_from_value(*value);
  if (!reread || *reread != document) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = wrenmoor::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value) return 0;
  auto document = wrenmoor::document_from_value(*value);
  if (!document) return 0;
  expect_round_trip(*document, wrenmoor::json::Style::Compact);
  expect_round_trip(*document, wrenmoor::json::Style::Pretty);
  return 0;
}

#pragma once
// The PDF file around the pages' content: objects numbered by position and
// written front to back, each offset recorded for the cross-reference table,
// then the trailer. Content streams are copied as they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compile/pdf/encoding.h"
#include "json/time.h"

namespace wrenmoor {

class EmbeddedFonts;

// One object: a dictionary, or a stream whose dictionary holds these
// entries after its /Length.
struct PdfObject {
  std::string body;
  std::optional<std::string> stream;
};

// The buffer of one file being written.
class PdfFileWriter {
 public:
  PdfFileWriter();  // the header
  // The next object; its number is one more than the last.
  void object(std::string_view body);
  void stream(std::string_view entries, std::string_view data);
  void add(const PdfObject& object);
  int next_number() const { return static_cast<int>(offsets_.size()) + 1; }
  // The cross-reference table and the trailer naming the catalog (1) and
  // the information dictionary.
  std::string finish(int info);

 private:
  void begin_object();
  std::string out_;
  std::vector<std::size_t> offsets_;
};

struct PdfDocument {
  std::string_view title;
  std::optional<std::string_view> author;  // none or empty: no /Author
  FontFamily family;
  double width;
  double height;
  const std::vector<std::string>* pages;  // at least one
  const EmbeddedFonts* fonts = nullptr;   // embedded subsets, or the standard fonts
  Timestamp created;
};

// The information dictionary: producer, title, author and creation time.
std::string pdf_info_dictionary(const PdfDocument& document);

// The whole file.
std::string assemble_pdf(const PdfDocument& document);

}  // namespace wrenmoor

#pragma once
// Reading back the PDFs the writer makes: the cross-reference table must
// point at every object and every stream's /Length must hold; the pages'
// content streams, in order, for looking at what was drawn; small blocks.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "compile/pdf/layout.h"

namespace wrenmoor::pdf_test {

inline void expect_sound_structure(const std::string& pdf) {
  ASSERT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
  ASSERT_TRUE(pdf.ends_with("%%EOF\n"));
  const std::size_t startxref = pdf.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
  ASSERT_EQ(pdf.substr(xref, 7), "xref\n0 ");
  const std::size_t count = std::stoul(pdf.substr(xref + 7));
  const std::size_t entries = pdf.find('\n', xref + 7) + 1 + 20;  // past the free entry
  for (std::size_t n = 1; n < count; ++n) {
    const std::string entry = pdf.substr(entries + (n - 1) * 20, 20);
    ASSERT_EQ(entry.substr(10), " 00000 n \n") << n;
    const std::size_t offset = std::stoul(entry.substr(0, 10));
    ASSERT_EQ(pdf.substr(offset, std::to_string(n).size() + 7), std::to_string(n) + " 0 obj\n") << n;
    const std::size_t end = pdf.find("\nendobj\n", offset);
    const std::size_t stream = pdf.find(">>\nstream\n", offset);
    if (stream != std::string::npos && stream < end) {
      const std::size_t length_at = pdf.find("/Length ", offset);
      const std::size_t length = std::stoul(pdf.substr(length_at + 8));
      EXPECT_EQ(pdf.substr(stream + 10 + length, 11), "\nendstream\n") << "object " << n;
    }
  }
  EXPECT_NE(pdf.find("trailer\n<< /Size " + std::to_string(count) + " /Root 1 0 R"), std::string::npos);
}

// The content streams of a file set in the standard fonts (no other streams).
inline std::vector<std::string> page_contents(const std::string& pdf) {
  std::vector<std::string> pages;
  for (std::size_t at = pdf.find(">>\nstream\n"); at != std::string::npos; at = pdf.find(">>\nstream\n", at + 1)) {
    const std::size_t begin = at + 10;
    pages.push_back(pdf.substr(begin, pdf.find("\nendstream\n", begin) - begin));
  }
  return pages;
}

// A block of 10-point text on 20-point lines, one line per entry.
inline PdfBlock lines_block(const std::vector<std::string>& lines, PdfFonts& fonts, bool keep_with_next = false) {
  PdfBlock block;
  block.size = 10;
  block.line_height = 20;
  block.keep_with_next = keep_with_next;
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  block.runs = {{text, {}}};
  paragraph_items(block, fonts);
  return block;
}

// "f0", "f1", ...
inline std::vector<std::string> filler(std::size_t lines) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines; ++i) out.push_back("f" + std::to_string(i));
  return out;
}

inline std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace wrenmoor::pdf_test

#pragma once
// A block quote in its quote style, as Word draws it: a one-row table with
// borders, shading and cell margins, the quote mark as a picture in it.
#include <string>

#include "compile/docx/builder.h"
#include "compile/settings.h"
#include "project/model/rich_text.h"
#include "quotes/styles.h"

namespace wrenmoor {

// One table cell of a styled quote; lengths in points.
struct QuoteCell {
  std::string borders;  // XML
  std::string content;  // XML
  float top = 0, right = 0, bottom = 0, left = 0;
  float width = 0;
  bool centred_vertically = false;
};

std::string docx_quote_cell(const QuoteStyle& row, const QuoteCell& cell);

// Appends a spacer paragraph (taking a pending page break), the table and a
// second spacer to the body.
void append_docx_quote_table(DocxBuilder& builder, const BlockQuote& quote, const CompileSettings& settings);

// The width of the text column in points.
float docx_text_width(const CompileSettings& settings);

}  // namespace wrenmoor

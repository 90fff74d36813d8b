#include "compile/pdf/assemble.h"

#include <ctime>

#include <fmt/format.h>

#include "compile/pdf/embedded_fonts.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kHeader = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";

struct Faces {
  std::string_view regular, bold, italic, bold_italic;
};

Faces standard_faces(FontFamily family) {
  switch (family) {
    case FontFamily::Courier: return {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    case FontFamily::Helvetica:
      return {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"};
    case FontFamily::Times: break;
  }
  return {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
}

std::string creation_date(Timestamp created) {
  const std::time_t seconds = static_cast<std::time_t>(created.seconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                     utc.tm_min, utc.tm_sec);
}

std::string page_references(int first, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    fmt::format_to(std::back_inserter(out), "{} 0 R", first + 2 * static_cast<int>(i));
  }
  return out;
}

// The standard fonts: catalog, pages, the seven fonts (3 to 9), the
// information (10), then each page and its content.
std::string assemble_standard(const PdfDocument& d) {
  const std::vector<std::string>& pages = *d.pages;
  PdfFileWriter file;
  file.object("<< /Type /Catalog /Pages 2 0 R >>");
  file.object(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", page_references(11, pages.size()), pages.size()));
  const Faces faces = standard_faces(d.family);
  for (const std::string_view name : {faces.regular, faces.bold, faces.italic, faces.bold_italic,
                                      std::string_view("Courier"), std::string_view("Helvetica-Bold"),
                                      std::string_view("Helvetica-BoldOblique")}) {
    file.object(fmt::format("<< /Type /Font /Subtype /Type1 /BaseFont /{} /Encoding /WinAnsiEncoding >>", name));
  }
  file.object(pdf_info_dictionary(d));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    file.object(fmt::format(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {:.2f} {:.2f}] /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 "
        "0 R /F4 6 0 R /F5 7 0 R /F6 8 0 R /F7 9 0 R >> >> /Contents {} 0 R >>",
        d.width, d.height, file.next_number() + 1));
    file.stream("", pages[i]);
  }
  return file.finish(10);
}

// Embedded fonts: catalog, pages, the shared resources (3), the
// information (4), each page and its content, then the fonts.
std::string assemble_embedded(const PdfDocument& d) {
  const std::vector<std::string>& pages = *d.pages;
  const int first_font = 5 + 2 * static_cast<int>(pages.size());
  PdfFileWriter file;
  file.object("<< /Type /Catalog /Pages 2 0 R >>");
  file.object(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", page_references(5, pages.size()), pages.size()));
  file.object(fmt::format("<< /Font << {} >> >>", d.fonts->resource_entries(first_font)));
  file.object(pdf_info_dictionary(d));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    file.object(fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {:.2f} {:.2f}] /Resources 3 0 R "
                            "/Contents {} 0 R >>",
                            d.width, d.height, file.next_number() + 1));
    file.stream("", pages[i]);
  }
  for (const PdfObject& object : d.fonts->objects(first_font)) file.add(object);
  return file.finish(4);
}

}  // namespace

PdfFileWriter::PdfFileWriter() : out_(kHeader) {}

void PdfFileWriter::begin_object() {
  offsets_.push_back(out_.size());
  fmt::format_to(std::back_inserter(out_), "{} 0 obj\n", offsets_.size());
}

void PdfFileWriter::object(std::string_view body) {
  begin_object();
  out_ += body;
  out_ += "\nendobj\n";
}

void PdfFileWriter::stream(std::string_view entries, std::string_view data) {
  begin_object();
  fmt::format_to(std::back_inserter(out_), "<< /Length {}{} >>\nstream\n", data.size(), entries);
  out_ += data;
  out_ += "\nendstream\nendobj\n";
}

void PdfFileWriter::add(const PdfObject& object) {
  if (object.stream) {
    stream(object.body, *object.stream);
  } else {
    this->object(object.body);
  }
}

std::string PdfFileWriter::finish(int info) {
  const std::size_t xref = out_.size();
  fmt::format_to(std::back_inserter(out_), "xref\n0 {}\n0000000000 65535 f \n", offsets_.size() + 1);
  for (const std::size_t offset : offsets_) fmt::format_to(std::back_inserter(out_), "{:010} 00000 n \n", offset);
  fmt::format_to(std::back_inserter(out_), "trailer\n<< /Size {} /Root 1 0 R /Info {} 0 R >>\nstartxref\n{}\n%%EOF\n",
                 offsets_.size() + 1, info, xref);
  return std::move(out_);
}

std::string pdf_info_dictionary(const PdfDocument& d) {
  std::string out = "<< /Producer (Wrenmoor) /Title ";
  out += pdf_text_string(d.title);
  if (d.author && !d.author->empty()) {
    out += " /Author ";
    out += pdf_text_string(*d.author);
  }
  fmt::format_to(std::back_inserter(out), " /CreationDate (D:{}Z) >>", creation_date(d.created));
  return out;
}

std::string assemble_pdf(const PdfDocument& document) {
  return document.fonts ? assemble_embedded(document) : assemble_standard(document);
}

}  // namespace wrenmoor

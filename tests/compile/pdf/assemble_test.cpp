#include "compile/pdf/assemble.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pdf_check.h"

namespace wrenmoor {
namespace {

constexpr Timestamp kNewYear2026{1767225600, 0};  // 2026-01-01T00:00:00Z

std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(WRENMOOR_TEST_FIXTURES) + "/compile/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PdfAssembly, TheSmallExampleByteForByte) {
  const std::vector<std::string> pages = {""};
  const std::string pdf = assemble_pdf({"", std::nullopt, FontFamily::Times, 612, 792, &pages, nullptr, kNewYear2026});
  EXPECT_EQ(pdf, read_fixture("pdf_small_example.pdf"));
  ASSERT_EQ(pdf.size(), 1499u);
  EXPECT_EQ(pdf.substr(0, 15), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  const std::size_t starts[] = {15, 64, 122, 221, 319, 419, 523, 618, 720, 829, 916, 1110};
  for (std::size_t n = 1; n <= 12; ++n) {
    EXPECT_EQ(pdf.substr(starts[n - 1], std::to_string(n).size() + 6), std::to_string(n) + " 0 obj") << n;
  }
  EXPECT_EQ(pdf.substr(829, 87),
            "10 0 obj\n<< /Producer (Wrenmoor) /Title () /CreationDate (D:20260101000000Z) >>\nendobj\n");
  EXPECT_EQ(pdf.substr(1110, 50), "12 0 obj\n<< /Length 0 >>\nstream\n\nendstream\nendobj\n");
  EXPECT_EQ(pdf.substr(1160, 12), "xref\n0 13\n00");
  EXPECT_TRUE(pdf.ends_with("trailer\n<< /Size 13 /Root 1 0 R /Info 10 0 R >>\nstartxref\n1160\n%%EOF\n"));
}

TEST(PdfAssembly, PagesTitlesAndAuthors) {
  const std::vector<std::string> pages(10, "BT ET\n");
  const std::string pdf = assemble_pdf({"(Night) \\ Day\n", std::string_view("   "), FontFamily::Helvetica, 595.28,
                                        841.89, &pages, nullptr, kNewYear2026});
  pdf_test::expect_sound_structure(pdf);
  EXPECT_NE(pdf.find("/Kids [11 0 R 13 0 R 15 0 R 17 0 R 19 0 R 21 0 R 23 0 R 25 0 R 27 0 R 29 0 R] /Count 10"),
            std::string::npos);
  EXPECT_NE(pdf.find("29 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89]"), std::string::npos);
  EXPECT_NE(pdf.find("/Contents 30 0 R >>"), std::string::npos);
  EXPECT_NE(pdf.find("30 0 obj\n<< /Length 6 >>\nstream\nBT ET\n\nendstream"), std::string::npos);
  EXPECT_NE(pdf.find("xref\n0 31\n"), std::string::npos);
  EXPECT_NE(pdf.find("/BaseFont /Helvetica-BoldOblique /Encoding /WinAnsiEncoding"), std::string::npos);
  // UTF-16 text strings, the line feed dropped; an author of spaces is kept.
  EXPECT_NE(pdf.find("/Title <FEFF0028004E006900670068007400290020005C0020004400610079> "
                     "/Author <FEFF002000200020> /CreationDate"),
            std::string::npos);
  const std::string unnamed = assemble_pdf({"x", std::string_view(""), FontFamily::Times, 612, 792, &pages, nullptr,
                                            kNewYear2026});
  EXPECT_EQ(unnamed.find("/Author"), std::string::npos);
}

}  // namespace
}  // namespace wrenmoor

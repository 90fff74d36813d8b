#pragma once
// Bytes in the Windows code pages that RTF files and older Scrivener
// projects declare, decoded to UTF-8. Windows-1252 has its own table (it is
// the default and by far the most common); every other page goes through
// ICU, one converter per page, opened when first needed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct UConverter;

namespace wrenmoor::rtf {

inline constexpr int kWindows1252 = 1252;
inline constexpr int kUtf8CodePage = 65001;

// The character a Windows-1252 byte stands for, as the Encoding Standard maps
// it (the five unassigned bytes as the code points of the same value).
char32_t windows_1252_char(std::uint8_t byte);
void append_windows_1252(std::string& out, std::string_view bytes);

// The code page an RTF font charset (\fcharsetN) names; 0 for the charsets
// that mean the document's own (ANSI, default, symbol) and unknown ones.
int code_page_of_charset(int charset);

// Text of a file written by some version of Scrivener: a byte-order mark
// chooses UTF-8 or UTF-16; otherwise valid UTF-8 is taken as it is and
// anything else as Windows-1252.
std::string decode_text_file(std::string_view bytes);

class CodePageDecoder {
 public:
  CodePageDecoder() = default;
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;
  ~CodePageDecoder();

  // Appends the bytes decoded in `code_page`; a page ICU does not know is
  // read as Windows-1252, and bytes a page cannot map become U+FFFD.
  void append(std::string& out, std::string_view bytes, int code_page);
  // True when the bytes end inside a character of a multi-byte page (a lead
  // byte waiting for its trail byte).
  bool ends_inside_character(std::string_view bytes, int code_page);
  bool is_multi_byte(int code_page);

 private:
  // nullptr for Windows-1252, UTF-8 and pages ICU cannot open.
  UConverter* converter(int code_page);

  struct Open {
    int code_page;
    UConverter* converter;
  };
  std::vector<Open> open_;
};

}  // namespace wrenmoor::rtf

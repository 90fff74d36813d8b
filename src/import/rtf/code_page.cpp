/*
 * Turns bytes of a declared or guessed encoding into UTF-8. Windows-1252 and UTF-16 are decoded by
 * hand, other code pages by ICU converters that CodePageDecoder opens once and keeps until it is
 * destroyed. Where a page is unknown or a conversion fails, the bytes are read as Windows-1252,
 * which has a character for each byte value, so decoding always gives some text. Converters hold
 * state between calls, so one decoder must not be used by two threads at once.
 */
#include "import/rtf/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <array>
#include <string>

#include "json/utf8.h"

namespace wrenmoor::rtf {
namespace {

// Indexed by the byte minus 0x80: byte 0x80 is entry 0, U+20AC. Outside 0x80 to 0x9F the byte
// value is the code point itself.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool is_ascii(std::string_view bytes) {
  for (const char c : bytes) {
    // The cast matters where char is signed: 0xE9 would be negative there and pass for ASCII.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// UTF-16 code units of either byte order, unpaired surrogates as U+FFFD.
void append_utf16(std::string& out, std::string_view bytes, bool big_endian) {
  const auto unit = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  };
  // An odd byte at the end has no partner and is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    // The second half of a pair takes bytes i + 2 and i + 3, so both must exist.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // For D83D DE00: 0x3D shifted by 10 is 0xF400, plus 0x200 and 0x10000 gives U+1F600.
        append_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    append_utf8(out, u);  // a lone surrogate becomes U+FFFD there
  }
}

}  // namespace

char32_t windows_1252_char(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kWindows1252High[byte - 0x80];
  return byte;
}

void append_windows_1252(std::string& out, std::string_view bytes) {
  for (const char c : bytes) append_utf8(out, windows_1252_char(static_cast<std::uint8_t>(c)));
}

int code_page_of_charset(int charset) {
  switch (charset) {
    case 77: return 10000;   // Mac Roman
    case 128: return 932;    // Shift-JIS
    case 129: return 949;    // Hangul
    case 134: return 936;    // GB 2312
    case 136: return 950;    // Big5
    case 161: return 1253;   // Greek
    case 162: return 1254;   // Turkish
    case 163: return 1258;   // Vietnamese
    case 177: return 1255;   // Hebrew
    case 178: return 1256;   // Arabic
    case 186: return 1257;   // Baltic
    case 204: return 1251;   // Cyrillic
    case 222: return 874;    // Thai
    case 238: return 1250;   // Central European
    case 254: return 437;    // PC 437
    case 255: return 850;    // OEM
    default: return 0;
  }
}

std::string decode_text_file(std::string_view bytes) {
  std::string out;
  // This mark is only cut off; the validity test below still decides how the rest is read.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    const bool big_endian = bytes[0] == '\xFE';
    append_utf16(out, bytes.substr(2), big_endian);
    return out;
  }
  if (is_ascii(bytes) || is_valid_utf8(bytes)) return std::string(bytes);
  append_windows_1252(out, bytes);
  return out;
}

CodePageDecoder::~CodePageDecoder() {
  for (const Open& open : open_) {
    // Pages ICU could not open are kept as null entries, with nothing to close.
    if (open.converter) ucnv_close(open.converter);
  }
}

UConverter* CodePageDecoder::converter(int code_page) {
  if (code_page == kWindows1252 || code_page == kUtf8CodePage || code_page <= 0) return nullptr;
  for (const Open& open : open_) {
    if (open.code_page == code_page) return open.converter;
  }
  UConverter* found = nullptr;
  const std::string number = std::to_string(code_page);
  // For page 932 the names tried are "windows-932", "cp932" and "ibm-932", and the first that
  // opens wins.
  for (const std::string& name : {"windows-" + number, "cp" + number, "ibm-" + number}) {
    UErrorCode status = U_ZERO_ERROR;
    found = ucnv_open(name.c_str(), &status);
    if (U_SUCCESS(status) && found) break;
    if (found) ucnv_close(found);
    found = nullptr;
  }
  // A failure is remembered as well, so an unknown page is not looked up again for each run of
  // text.
  open_.push_back({code_page, found});
  return found;
}

bool CodePageDecoder::is_multi_byte(int code_page) {
  UConverter* c = converter(code_page);
  return c && ucnv_getMaxCharSize(c) > 1;
}

void CodePageDecoder::append(std::string& out, std::string_view bytes, int code_page) {
  if (bytes.empty()) return;
  if (is_ascii(bytes)) {
    out.append(bytes);
    return;
  }
  // Invalid UTF-8 falls through: converter() gives null for this page, and the bytes are read as
  // Windows-1252.
  if (code_page == kUtf8CodePage && is_valid_utf8(bytes)) {
    out.append(bytes);
    return;
  }
  UConverter* c = converter(code_page);
  if (!c) {
    append_windows_1252(out, bytes);
    return;
  }
  ucnv_resetToUnicode(c);
  // One unit for each byte and one for the terminator. If a text needed more, ICU would report the
  // overflow as a failure, and the fallback below would take over.
  std::u16string units(bytes.size() + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = ucnv_toUChars(c, units.data(), static_cast<std::int32_t>(units.size()), bytes.data(),
                                            static_cast<std::int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) {
    append_windows_1252(out, bytes);
    return;
  }
  units.resize(static_cast<std::size_t>(length));
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // The ++i also consumes the low surrogate, so the loop does not meet it again.
      u = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    // ICU marks an unmappable byte with the substitute control character.
    append_utf8(out, u == 0x1A ? 0xFFFD : u);
  }
}

// Feeds the bytes without the flush flag, so that ICU holds back an incomplete character instead
// of reporting an error, then asks whether something is held. In page 932 the byte 0x82 alone
// gives true, 0x82 0xA0 gives false.
bool CodePageDecoder::ends_inside_character(std::string_view bytes, int code_page) {
  UConverter* c = converter(code_page);
  if (!c || bytes.empty() || ucnv_getMaxCharSize(c) < 2) return false;
  ucnv_resetToUnicode(c);
  std::u16string units(bytes.size() + 1, u'\0');
  char16_t* target = units.data();
  const char* source = bytes.data();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(c, &target, units.data() + units.size(), &source, bytes.data() + bytes.size(), nullptr, false,
                 &status);
  const bool waiting = U_SUCCESS(status) && ucnv_toUCountPending(c, &status) > 0;
  // Drops the held byte, which the caller will pass again together with its trail byte.
  ucnv_resetToUnicode(c);
  return waiting;
}

}  // namespace wrenmoor::rtf

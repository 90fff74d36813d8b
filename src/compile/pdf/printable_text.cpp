/*
 * Composes the text first, then copies it without ignorable characters, passing stretches of ASCII
 * through whole. Pure ASCII skips both steps, and text that cannot be composed goes on as it came.
 */
#include "compile/pdf/printable_text.h"

#include <algorithm>

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include "compile/pdf/fonts.h"
#include "json/utf8.h"

namespace wrenmoor {

namespace {

bool is_ascii(std::string_view text) {
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass as
  // ASCII.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string composed(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(text);
  const icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
  if (nfc->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return std::string(text);
  // ICU calls do nothing when handed a failed status, so a failed check must be cleared before
  // normalizing.
  status = U_ZERO_ERROR;
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
  nfc->normalizeUTF8(0, piece, sink, nullptr, status);
  return U_SUCCESS(status) ? out : std::string(text);
}

}  // namespace

std::string printable_text(std::string_view text) {
  // ASCII is composed and holds no ignorable character.
  if (is_ascii(text)) return std::string(text);
  const std::string nfc = composed(text);
  std::string out;
  out.reserve(nfc.size());
  const std::string_view view(nfc);
  // Joiners steer the shaping of joining scripts (a Persian word's break
  // in joining); they stay where such a script is shaped.
  bool shaped = false;
  for (std::size_t i = 0; i < view.size() && !shaped;) shaped = needs_shaping(next_code_point(view, i).value_or(0));
  for (std::size_t i = 0; i < view.size();) {
    // ASCII holds no ignorable character.
    const std::size_t ascii = i;
    while (i < view.size() && static_cast<unsigned char>(view[i]) < 0x80) ++i;
    out.append(view.substr(ascii, i - ascii));
    if (i == view.size()) break;
    const std::size_t at = i;
    const auto c = next_code_point(view, i);
    // A soft hyphen in "co-op" is dropped here, while bytes that do not decode are copied
    // unchanged.
    if (c && !(shaped && is_joiner(*c)) &&
        u_hasBinaryProperty(static_cast<UChar32>(*c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
      continue;
    }
    out.append(view.substr(at, i - at));
  }
  return out;
}

}  // namespace wrenmoor

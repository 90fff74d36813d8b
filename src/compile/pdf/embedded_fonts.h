#pragma once
// Real fonts embedded in a PDF as subsets: each face used becomes a Type0
// font (Identity-H, two-byte codes) over a CIDFontType2 holding only the
// glyphs the text needs, with a ToUnicode map so the text can be copied and
// searched. Codes are numbered per face in order of first use: one per
// character where text is set glyph by glyph, one per shaped glyph and its
// share of its cluster's text where scripts join or reorder. A character no
// installed font has prints as "?" and is reported.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compile/pdf/encoding.h"
#include "compile/pdf/fonts.h"

namespace wrenmoor {

struct PdfObject;
class EmbeddedFace;

class EmbeddedFonts {
 public:
  // The faces for the family; none when its first face cannot be read.
  static std::unique_ptr<EmbeddedFonts> open(FontFamily family);
  ~EmbeddedFonts();

  Glyph glyph(char32_t c, std::uint8_t slot);
  // The face of the slot's chain that draws the character, or none.
  EmbeddedFace* face_for(char32_t c, std::uint8_t slot);
  // Shapes chars[start, start + length) in the face of its first character
  // that one has (the rest of `chars` is context), in visual order.
  void shape(std::u32string_view chars, std::size_t start, std::size_t length, bool rtl, std::uint8_t slot,
             std::vector<Glyph>& out);
  // The characters no installed font draws, printed as "?".
  const std::set<char32_t>& missing() const { return missing_; }
  float units(std::uint8_t font, std::uint16_t code) const;
  bool is_space(std::uint8_t font, std::uint16_t code) const;

  // The resources' font entries ("/F1 12 0 R ...") and the objects of every
  // face used, numbered from `first`, in resource order.
  std::string resource_entries(int first) const;
  std::vector<PdfObject> objects(int first) const;
  std::size_t faces_used() const { return used_.size(); }
  static constexpr int kObjectsPerFace = 6;

 private:
  EmbeddedFonts();
  EmbeddedFace* face(const std::string& file);
  std::uint8_t resource_of(EmbeddedFace* face);

  // Per slot (1 to 7) the faces tried in order, by file.
  std::vector<std::vector<std::string>> chains_;
  std::unordered_map<std::string, std::unique_ptr<EmbeddedFace>> faces_;  // loaded, or null when unreadable
  std::vector<EmbeddedFace*> used_;                                       // resource n is used_[n - 1]
  std::vector<std::unordered_map<char32_t, Glyph>> cache_;                // per slot
  std::set<char32_t> missing_;
};

}  // namespace wrenmoor

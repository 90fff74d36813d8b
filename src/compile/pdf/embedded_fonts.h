#pragma once
// Real fonts embedded in a PDF as subsets: each face used becomes a Type0
// font (Identity-H, two-byte codes) over a CIDFontType2 holding only the
// glyphs the text needs, with a ToUnicode map so the text can be copied and
// searched. Codes are numbered per face in order of first use, one per
// character, so even a character no font has (drawn as the empty box)
// keeps its meaning for copying.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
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

  // Per slot (1 to 7) the faces tried in order, by file.
  std::vector<std::vector<std::string>> chains_;
  std::unordered_map<std::string, std::unique_ptr<EmbeddedFace>> faces_;  // loaded, or null when unreadable
  std::vector<EmbeddedFace*> used_;                                       // resource n is used_[n - 1]
  std::vector<std::unordered_map<char32_t, Glyph>> cache_;                // per slot
};

}  // namespace wrenmoor

/*
 * Chooses a font file for each character, hands out two-byte codes for the glyphs drawn, and
 * writes the faces used as subset fonts. glyph() serves single characters and shape() whole runs;
 * both search a slot's chain of files, loading faces as the search reaches them, and a face gets
 * its resource number at first use. Each face keeps its glyphs, texts and widths in lists indexed
 * by code. The text must be fully set before objects() is called, because the subset, the widths
 * and the ToUnicode map are built from those lists as they then stand.
 */
#include "compile/pdf/embedded_fonts.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <span>

#include <fmt/format.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include "base/log.h"
#include "compile/pdf/assemble.h"
#include "storage/zip/writer.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kLogTarget = "wrenmoor_lib::compile::pdf";

const std::filesystem::path kLiberation = "/usr/share/fonts/truetype/liberation2";
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
// Chinese, Japanese and Korean, which neither of the others draws.
const std::filesystem::path kDroidFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

constexpr std::array<std::string_view, 4> kStyles = {"Regular", "Bold", "Italic", "BoldItalic"};
constexpr std::array<std::string_view, 4> kDejaVuSerif = {"DejaVuSerif", "DejaVuSerif-Bold", "DejaVuSerif-Italic",
                                                          "DejaVuSerif-BoldItalic"};
constexpr std::array<std::string_view, 4> kDejaVuSans = {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique",
                                                         "DejaVuSans-BoldOblique"};
constexpr std::array<std::string_view, 4> kDejaVuMono = {"DejaVuSansMono", "DejaVuSansMono-Bold",
                                                         "DejaVuSansMono-Oblique", "DejaVuSansMono-BoldOblique"};

// Scripts Liberation and DejaVu lack (Noto, serif faces for the serif
// family where Noto has them), and last symbols and emoji in outline
// (Symbola, whose few ideographs would clash with Droid's).
const std::filesystem::path kNoto = "/usr/share/fonts/truetype/noto";
const std::filesystem::path kSymbola = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";
constexpr std::array<std::string_view, 19> kNotoScripts = {
    "Arabic",  "Hebrew",    "Devanagari", "Bengali", "Gurmukhi", "Gujarati", "Oriya",
    "Tamil",   "Telugu",    "Kannada",    "Malayalam", "Sinhala", "Thai",    "Lao",
    "Khmer",   "Myanmar",   "Ethiopic",   "Armenian", "Georgian"};

// Adds at most one file per script, and only files that exist, so a missing Noto font just
// shortens the chain. Styles 2 and 3, the italics, take the upright Regular and Bold. For serif
// style 1, Thai tries NotoSerifThai-Bold.ttf, then NotoSansThai-Bold.ttf.
void add_noto(std::vector<std::string>& files, bool serif, int style) {
  const bool bold = style == 1 || style == 3;
  for (const std::string_view script : kNotoScripts) {
    // Naskh is Arabic's book face; the others have serif faces of their own.
    const std::string_view kind = !serif ? "Sans" : script == "Arabic" ? "Naskh" : "Serif";
    for (const std::string_view k : {kind, std::string_view("Sans")}) {
      const std::filesystem::path file = kNoto / fmt::format("Noto{}{}-{}.ttf", k, script, bold ? "Bold" : "Regular");
      if (std::filesystem::exists(file)) {
        files.push_back(file);
        break;
      }
    }
  }
}

// The faces a slot tries, in order: the Liberation face that matches the
// standard font's metrics, DejaVu's of the same style, Noto's for other
// scripts, DejaVu Sans (which covers the most), Droid Sans Fallback, then
// Symbola.
std::vector<std::string> chain(std::string_view liberation, int style, const std::array<std::string_view, 4>& dejavu) {
  // These two go in without an existence check: face() remembers an unreadable file as null and
  // face_for() passes over it. The Liberation file has to stay first, since open() tests the front
  // of slot 1 and glyph() falls back to it.
  std::vector<std::string> files = {(kLiberation / fmt::format("Liberation{}-{}.ttf", liberation, kStyles[style])),
                                    (kDejaVu / fmt::format("{}.ttf", dejavu[style]))};
  add_noto(files, liberation == "Serif", style);
  const std::string sans = kDejaVu / fmt::format("{}.ttf", kDejaVuSans[style]);
  // With the sans family files[1] already is this file, and a second entry would only repeat a
  // failed lookup.
  if (files[1] != sans) files.push_back(sans);
  files.push_back(kDroidFallback);
  files.push_back(kSymbola);
  return files;
}

// Returns one chain per slot, indexed by slot number. Slots 1 to 4 take styles 0 to 3 of the
// family, while 5 (Mono regular), 6 (Sans bold) and 7 (Sans bold italic) are the same for each
// family.
std::vector<std::vector<std::string>> chains_of(FontFamily family) {
  std::string_view liberation = "Serif";
  const std::array<std::string_view, 4>* dejavu = &kDejaVuSerif;
  if (family == FontFamily::Helvetica) {
    liberation = "Sans";
    dejavu = &kDejaVuSans;
  } else if (family == FontFamily::Courier) {
    liberation = "Mono";
    dejavu = &kDejaVuMono;
  }
  // Slot 0 is unused; 1 to 4 the family's faces, 5 code, 6 and 7 sans.
  return {{},
          chain(liberation, 0, *dejavu),
          chain(liberation, 1, *dejavu),
          chain(liberation, 2, *dejavu),
          chain(liberation, 3, *dejavu),
          chain("Mono", 0, kDejaVuMono),
          chain("Sans", 1, kDejaVuSans),
          chain("Sans", 3, kDejaVuSans)};
}

// Font tables are big-endian, so the high byte comes first: FF 38 reads as 0xFF38, which is -200.
// The unsigned casts keep a byte above 0x7F from spreading its sign over the other half. A field
// past the end of a short table reads as 0.
std::int16_t read_i16(std::span<const char> data, std::size_t at) {
  if (at + 2 > data.size()) return 0;
  return static_cast<std::int16_t>((static_cast<unsigned char>(data[at]) << 8) | static_cast<unsigned char>(data[at + 1]));
}

// The span only borrows the blob's memory, so it must be read or copied before hb_blob_destroy.
std::span<const char> table_bytes(hb_blob_t* blob) {
  unsigned int length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  return {data, length};
}

// ToUnicode texts are UTF-16, so a character from U+10000 up becomes a surrogate pair: U+1F600
// leaves v = 0xF600, whose top bits give D83D and low ten bits DE00.
std::string utf16_hex(char32_t c) {
  if (c >= 0x10000) {
    const char32_t v = c - 0x10000;
    return fmt::format("{:04X}{:04X}", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
  }
  return fmt::format("{:04X}", static_cast<unsigned>(c));
}

// Three decimals with trailing zeros cut: 500 gives "500.000", then "500.", then "500". The
// stripping stops at the point, so zeros of the whole part survive.
std::string shortest(double value) {
  std::string out = fmt::format("{:.3f}", value);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace

// One font file and the characters set in it.
class EmbeddedFace {
 public:
  static std::unique_ptr<EmbeddedFace> load(const std::string& file) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) return nullptr;
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    // HarfBuzz returns a face even for data that is no font, but one without glyphs, so the glyph
    // count is the real test.
    if (hb_face_get_glyph_count(face) == 0) {
      hb_face_destroy(face);
      return nullptr;
    }
    return std::unique_ptr<EmbeddedFace>(new EmbeddedFace(face));
  }
  ~EmbeddedFace() {
    hb_font_destroy(font_);
    hb_face_destroy(face_);
  }
  EmbeddedFace(const EmbeddedFace&) = delete;
  EmbeddedFace& operator=(const EmbeddedFace&) = delete;

  bool has(char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font_, c, &glyph);
  }

  // The code of the character, given one at its first use (the box when
  // the face lacks it); 0, the box, when the face's codes run out.
  std::uint16_t code(char32_t c) {
    if (auto found = code_of_.find(c); found != code_of_.end()) return found->second;
    if (glyphs_.size() > 0xFFFF) return 0;
    hb_codepoint_t glyph = 0;
    hb_font_get_nominal_glyph(font_, c, &glyph);
    // A code is the index of its entry in glyphs_, texts_ and units_, so the three must grow
    // together. The constructor has taken code 0, so the first one given out is 1.
    const auto code = static_cast<std::uint16_t>(glyphs_.size());
    glyphs_.push_back(glyph);
    texts_.emplace_back(1, c);
    units_.push_back(advance(glyph));
    code_of_.emplace(c, code);
    return code;
  }

  // Shapes chars[start, start + length) with the rest of `chars` as context:
  // the glyphs in visual order, each a code at its shaped advance standing
  // for a share of its cluster's text, shared out in reading order (a glyph
  // without text would read as a gap). Right to left, a share of several
  // characters is kept as drawn, reversed, like the glyphs around it.
  void shape(std::u32string_view chars, std::size_t start, std::size_t length, bool rtl, std::vector<Glyph>& out,
             std::uint8_t resource_number) {
    // The whole text goes in with the run marked off, so letters at the run's edges can take the
    // shape their neighbours call for. Cluster values are therefore indexes into `chars`, not into
    // the run, and can go straight to substr() below.
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(chars.data()), static_cast<int>(chars.size()),
                        static_cast<unsigned>(start), static_cast<int>(length));
    hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Marks join their letter's cluster, so a letter and its points copy
    // as one.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font_, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    const std::size_t end = start + length;
    for (unsigned int first = 0; first < count;) {
      unsigned int last = first + 1;
      while (last < count && info[last].cluster == info[first].cluster) ++last;
      // The cluster's characters run to the next cluster in reading order.
      const std::size_t from = info[first].cluster;
      // The last cluster in reading order runs to the end of the run. All glyphs are searched
      // because right to left the next cluster lies earlier in the buffer: in a run from 0 to 6
      // with clusters 4, 2, 0, the one at 2 ends at 4.
      std::size_t to = end;
      for (unsigned int j = 0; j < count; ++j) {
        if (info[j].cluster > from && info[j].cluster < to) to = info[j].cluster;
      }
      const std::size_t k = to - from, g = last - first;
      for (unsigned int i = first; i < last; ++i) {
        const std::size_t r = rtl ? last - 1 - i : i - first;  // place in reading order
        std::size_t a = from, b = from;
        // With enough characters each glyph gets some: 3 characters over 2 glyphs give r = 0 the
        // first and r = 1 the other two. With fewer characters than glyphs, the first k glyphs
        // take one each and the rest keep an empty text, which to_unicode() skips.
        if (k >= g) {
          a = from + r * k / g;
          b = from + (r + 1) * k / g;
        } else if (r < k) {
          a = from + r;
          b = a + 1;
        }
        std::u32string text(chars.substr(a, b - a));
        if (rtl) std::reverse(text.begin(), text.end());
        // A new font's scale is its units per em, so advances come in font units and are turned
        // into thousandths of an em: 1024 at 2048 per em becomes 500.
        const float units = static_cast<float>(position[i].x_advance) * 1000.0f / static_cast<float>(upem_);
        out.push_back({resource_number, shaped_code(info[i].codepoint, text, units), units, false});
      }
      first = last;
    }
    hb_buffer_destroy(buffer);
  }
  float units(std::uint16_t code) const { return code < units_.size() ? units_[code] : 0.0f; }
  // A PDF font has one width and one ToUnicode text per code, so the same glyph needs a new code
  // when its text or its shaped advance differs. The lookup is kept apart from that of code(),
  // whose entries use the plain advance.
  std::uint16_t shaped_code(hb_codepoint_t glyph, const std::u32string& text, float units) {
    auto key = std::make_tuple(glyph, text, units);
    if (auto found = shaped_.find(key); found != shaped_.end()) return found->second;
    if (glyphs_.size() > 0xFFFF) return 0;
    const auto code = static_cast<std::uint16_t>(glyphs_.size());
    glyphs_.push_back(glyph);
    texts_.push_back(text);
    units_.push_back(units);
    shaped_.emplace(std::move(key), code);
    return code;
  }
  std::optional<std::uint16_t> known_code(char32_t c) const {
    const auto found = code_of_.find(c);
    return found == code_of_.end() ? std::nullopt : std::optional(found->second);
  }

  int resource = 0;  // "/F{resource}" once used

  // The object numbers in the dictionaries follow the order of the push_backs: first + 1 is the
  // CID font, + 2 the descriptor, + 3 the font file, + 4 ToUnicode, + 5 the glyph map. Moving an
  // object, or adding one without raising kObjectsPerFace, breaks the references.
  std::vector<PdfObject> objects(int first) const {
    const Subset subset = make_subset();
    const std::string name = fmt::format("{}+{}", subset_tag(), postscript_name());
    std::vector<PdfObject> out;
    // Type0 font, CID font, descriptor, font file, ToUnicode, CID-to-glyph map.
    out.push_back({fmt::format("<< /Type /Font /Subtype /Type0 /BaseFont /{} /Encoding /Identity-H /DescendantFonts "
                               "[{} 0 R] /ToUnicode {} 0 R >>",
                               name, first + 1, first + 4),
                   std::nullopt});
    // Identity-H makes each two-byte code its own CID, so /W starts at 0 and lists the widths in
    // code order.
    out.push_back({fmt::format("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /{} /CIDSystemInfo << /Registry "
                               "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor {} 0 R /W [0 [{}]] "
                               "/CIDToGIDMap {} 0 R >>",
                               name, first + 2, widths(), first + 5),
                   std::nullopt});
    out.push_back({descriptor(name, first + 3), std::nullopt});
    out.push_back(flate(subset.file, fmt::format(" /Length1 {}", subset.file.size())));
    out.push_back(flate(to_unicode(), ""));
    std::string map;
    map.reserve(2 * glyphs_.size());
    // Two bytes per code, high byte first. The map is needed because codes follow first use while
    // the subset numbers its glyphs its own way.
    for (const hb_codepoint_t glyph : subset.new_glyphs) {
      map += static_cast<char>(glyph >> 8);
      map += static_cast<char>(glyph & 0xFF);
    }
    out.push_back(flate(map, ""));
    return out;
  }

 private:
  // Code 0 is reserved for glyph 0, the box, so it can be the answer when codes run out. upem_ has
  // to be set before advance() divides by it.
  explicit EmbeddedFace(hb_face_t* face) : face_(face), font_(hb_font_create(face)) {
    upem_ = hb_face_get_upem(face);
    glyphs_.push_back(0);
    texts_.emplace_back(1, U'\0');
    units_.push_back(advance(0));
  }

  float advance(hb_codepoint_t glyph) const {
    return static_cast<float>(hb_font_get_glyph_h_advance(font_, glyph)) * 1000.0f / static_cast<float>(upem_);
  }

  struct Subset {
    std::string file;
    std::vector<hb_codepoint_t> new_glyphs;  // per code
  };

  // Only the glyphs used, without hinting or layout tables (the text is
  // placed glyph by glyph). Should the subsetter fail, the whole font is
  // embedded with its own glyph numbers.
  Subset make_subset() const {
    Subset out;
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_subset_plan_t* plan = nullptr;
    if (input) {
      hb_set_t* glyph_set = hb_subset_input_glyph_set(input);
      for (const hb_codepoint_t g : glyphs_) hb_set_add(glyph_set, g);
      // The box stays visible where a character has no glyph.
      hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
      hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
      for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                                 HB_TAG('k', 'e', 'r', 'n'), HB_TAG('h', 'd', 'm', 'x'), HB_TAG('L', 'T', 'S', 'H'),
                                 HB_TAG('V', 'D', 'M', 'X'), HB_TAG('g', 'a', 's', 'p'), HB_TAG('D', 'S', 'I', 'G')}) {
        hb_set_add(drop, tag);
      }
      plan = hb_subset_plan_create_or_fail(face_, input);
    }
    hb_face_t* subset = plan ? hb_subset_plan_execute_or_fail(plan) : nullptr;
    if (subset) {
      // The map belongs to the plan, so the plan is destroyed only after it has been read.
      const hb_map_t* old_to_new = hb_subset_plan_old_to_new_glyph_mapping(plan);
      for (const hb_codepoint_t g : glyphs_) {
        const hb_codepoint_t mapped = hb_map_get(old_to_new, g);
        out.new_glyphs.push_back(mapped == HB_MAP_VALUE_INVALID ? 0 : mapped);
      }
      hb_blob_t* blob = hb_face_reference_blob(subset);
      const auto bytes = table_bytes(blob);
      out.file.assign(bytes.data(), bytes.size());
      hb_blob_destroy(blob);
      hb_face_destroy(subset);
    } else {
      log::target(kLogTarget).warn("could not subset {}; embedding it whole", postscript_name());
      out.new_glyphs = glyphs_;
      hb_blob_t* blob = hb_face_reference_blob(face_);
      const auto bytes = table_bytes(blob);
      out.file.assign(bytes.data(), bytes.size());
      hb_blob_destroy(blob);
    }
    if (plan) hb_subset_plan_destroy(plan);
    if (input) hb_subset_input_destroy(input);
    return out;
  }

  // Keeps only letters, digits and hyphens, which a PDF name can hold without escaping. A font
  // without a usable name leaves the result empty and is called "Font".
  std::string postscript_name() const {
    char buffer[128] = {};
    unsigned int size = sizeof buffer;
    hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer);
    std::string name;
    for (const char c : std::string_view(buffer)) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') name += c;
    }
    return name.empty() ? std::string("Font") : name;
  }

  // Six capital letters that name this subset, from its characters.
  std::string subset_tag() const {
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::u32string& text : texts_) {
      for (const char32_t c : text) hash = (hash ^ c) * 1099511628211ull;
    }
    // The resource number parts faces that carry the same texts, so resource_of() must have
    // numbered the face first. Each step of the loop below takes one base-26 digit: remainder 0 is
    // A, 25 is Z.
    hash ^= static_cast<std::uint64_t>(resource);
    std::string tag;
    for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
    return tag;
  }

  std::string widths() const {
    std::string out;
    for (std::size_t i = 0; i < units_.size(); ++i) {
      if (i > 0) out += ' ';
      out += shortest(units_[i]);
    }
    return out;
  }

  std::string descriptor(const std::string& name, int file) const {
    const auto scaled = [&](double v) { return static_cast<long>(std::lround(v * 1000.0 / upem_)); };
    hb_blob_t* head = hb_face_reference_table(face_, HB_TAG('h', 'e', 'a', 'd'));
    const auto h = table_bytes(head);
    const long x_min = scaled(read_i16(h, 36)), y_min = scaled(read_i16(h, 38)), x_max = scaled(read_i16(h, 40)),
               y_max = scaled(read_i16(h, 42));
    hb_blob_destroy(head);
    hb_position_t ascent = 0, descent = 0, cap_height = 0;
    hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascent);
    hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descent);
    if (!hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap_height)) cap_height = ascent;
    const float angle = hb_style_get_value(font_, HB_STYLE_TAG_SLANT_ANGLE);
    const float weight = hb_style_get_value(font_, HB_STYLE_TAG_WEIGHT);
    hb_blob_t* post = hb_face_reference_table(face_, HB_TAG('p', 'o', 's', 't'));
    const auto p = table_bytes(post);
    // Bytes 12 to 15 of the post table are nonzero for a fixed-pitch font; their order doesn't
    // matter for that test. A table too short counts as proportional.
    const bool fixed_pitch = p.size() >= 16 && (p[12] | p[13] | p[14] | p[15]) != 0;
    hb_blob_destroy(post);
    const bool serif = name.find("Serif") != std::string::npos && name.find("Sans") == std::string::npos;
    // Nonsymbolic, plus fixed pitch, serif and italic as they apply.
    const int flags = 32 | (fixed_pitch ? 1 : 0) | (serif ? 2 : 0) | (angle != 0 ? 64 : 0);
    return fmt::format(
        "<< /Type /FontDescriptor /FontName /{} /Flags {} /FontBBox [{} {} {} {}] /ItalicAngle {} /Ascent {} "
        "/Descent {} /CapHeight {} /StemV {} /FontFile2 {} 0 R >>",
        name, flags, x_min, y_min, x_max, y_max, shortest(angle), scaled(ascent), scaled(descent), scaled(cap_height),
        weight >= 600 ? 140 : 80, file);
  }

  std::string to_unicode() const {
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Code 0 is the box; every other code stands for its text. A glyph
    // that only completes its cluster stands for nothing.
    std::vector<std::size_t> mapped;
    for (std::size_t code = 1; code < texts_.size(); ++code) {
      if (!texts_[code].empty()) mapped.push_back(code);
    }
    // A bfchar block may hold at most 100 entries, so 250 codes become blocks of 100, 100 and 50.
    for (std::size_t start = 0; start < mapped.size(); start += 100) {
      const std::size_t end = std::min(mapped.size(), start + 100);
      fmt::format_to(std::back_inserter(out), "{} beginbfchar\n", end - start);
      for (std::size_t i = start; i < end; ++i) {
        fmt::format_to(std::back_inserter(out), "<{:04X}> <", mapped[i]);
        for (const char32_t c : texts_[mapped[i]]) out += utf16_hex(c);
        out += ">\n";
      }
      out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
  }

  // A stream object carries just its extra dictionary entries and the packed bytes, where the
  // other objects carry a whole dictionary and no stream.
  static PdfObject flate(const std::string& data, std::string_view entries) {
    zip::Compressor compressor;
    std::string packed;
    compressor.zlib({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, packed);
    return {fmt::format(" /Filter /FlateDecode{}", entries), std::move(packed)};
  }

  hb_face_t* face_;
  hb_font_t* font_;
  unsigned int upem_ = 1000;
  std::vector<hb_codepoint_t> glyphs_;  // per code, in the whole font
  std::vector<std::u32string> texts_;   // per code
  std::map<std::tuple<hb_codepoint_t, std::u32string, float>, std::uint16_t> shaped_;
  std::vector<float> units_;            // per code
  std::unordered_map<char32_t, std::uint16_t> code_of_;
};

EmbeddedFonts::EmbeddedFonts() = default;
EmbeddedFonts::~EmbeddedFonts() = default;

std::unique_ptr<EmbeddedFonts> EmbeddedFonts::open(FontFamily family) {
  std::unique_ptr<EmbeddedFonts> fonts(new EmbeddedFonts());
  fonts->chains_ = chains_of(family);
  // One cache per slot, the unused slot 0 included, so a slot number indexes both vectors
  // directly. Slots must stay within 0 to 7.
  fonts->cache_.resize(fonts->chains_.size());
  // Only the first face of slot 1 is tested, and once loaded it stays in faces_. glyph() relies on
  // it as the last resort.
  if (!fonts->face(fonts->chains_[1].front())) {
    log::target(kLogTarget).warn("cannot read {}; the PDF uses the standard fonts", fonts->chains_[1].front());
    return nullptr;
  }
  return fonts;
}

// Loads a file once and keeps the result, null included, so an unreadable font isn't tried again
// for each character. Faces sit behind unique_ptr, so the pointers handed out stay valid as the
// map grows.
EmbeddedFace* EmbeddedFonts::face(const std::string& file) {
  auto found = faces_.find(file);
  if (found == faces_.end()) found = faces_.emplace(file, EmbeddedFace::load(file)).first;
  return found->second.get();
}

// The first face in chain order wins, so the order set in chain() decides which design a character
// gets.
EmbeddedFace* EmbeddedFonts::face_for(char32_t c, std::uint8_t slot) {
  for (const std::string& file : chains_[slot]) {
    EmbeddedFace* candidate = face(file);
    if (candidate && candidate->has(c)) return candidate;
  }
  return nullptr;
}

// Numbers start at 1 so that 0 can mean not used yet. The number is also the position in used_
// plus one, so used_ must only be appended to.
std::uint8_t EmbeddedFonts::resource_of(EmbeddedFace* face) {
  if (face->resource == 0) {
    used_.push_back(face);
    face->resource = static_cast<int>(used_.size());
  }
  return static_cast<std::uint8_t>(face->resource);
}

Glyph EmbeddedFonts::glyph(char32_t c, std::uint8_t slot) {
  auto& cache = cache_[slot];
  if (auto found = cache.find(c); found != cache.end()) return found->second;
  EmbeddedFace* chosen = face_for(c, slot);
  if (!chosen && c != U'?') {
    // No installed font draws it: it prints as "?", and the writer is told.
    missing_.insert(c);
    // The recursion goes one level deep, since "?" itself never enters this branch. The result is
    // cached under the original character, so later uses skip the chain.
    const Glyph glyph = this->glyph(U'?', slot);
    cache.emplace(c, glyph);
    return glyph;
  }
  if (!chosen) {
    // Only the family's first face is sure to load; the others fall back to it.
    chosen = face(chains_[1].front());
  }
  const std::uint8_t resource = resource_of(chosen);
  const std::uint16_t code = chosen->code(c);
  const Glyph glyph{resource, code, chosen->units(code), false};
  cache.emplace(c, glyph);
  return glyph;
}

void EmbeddedFonts::shape(std::u32string_view chars, std::size_t start, std::size_t length, bool rtl,
                          std::uint8_t slot, std::vector<Glyph>& out) {
  // The face of the run's first character that one has: marks and joiners
  // stay in their letter's face.
  EmbeddedFace* chosen = nullptr;
  for (std::size_t i = start; i < start + length && !chosen; ++i) chosen = face_for(chars[i], slot);
  // No face has any character of the run, so there is nothing to shape with; glyph() settles each
  // one by itself.
  if (!chosen) {
    for (std::size_t i = start; i < start + length; ++i) out.push_back(glyph(chars[i], slot));
    return;
  }
  chosen->shape(chars, start, length, rtl, out, resource_of(chosen));
}

float EmbeddedFonts::units(std::uint8_t font, std::uint16_t code) const {
  return font >= 1 && font <= used_.size() ? used_[font - 1]->units(code) : 0.0f;
}

bool EmbeddedFonts::is_space(std::uint8_t font, std::uint16_t code) const {
  if (font < 1 || font > used_.size()) return false;
  // An empty optional equals no code, so a face in which code() never met a space answers false.
  return used_[font - 1]->known_code(U' ') == code;
}

// Faces lie kObjectsPerFace numbers apart: with first = 12 and two faces this gives "/F1 12 0 R
// /F2 18 0 R". objects() must get the same first, or the entries point at the wrong objects.
std::string EmbeddedFonts::resource_entries(int first) const {
  std::string out;
  for (std::size_t i = 0; i < used_.size(); ++i) {
    if (i > 0) out += ' ';
    fmt::format_to(std::back_inserter(out), "/F{} {} 0 R", i + 1, first + kObjectsPerFace * static_cast<int>(i));
  }
  return out;
}

std::vector<PdfObject> EmbeddedFonts::objects(int first) const {
  std::vector<PdfObject> out;
  for (std::size_t i = 0; i < used_.size(); ++i) {
    for (PdfObject& object : used_[i]->objects(first + kObjectsPerFace * static_cast<int>(i))) {
      out.push_back(std::move(object));
    }
  }
  return out;
}

}  // namespace wrenmoor

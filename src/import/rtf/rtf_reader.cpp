/*
 * Reads RTF in one pass into blocks of marked spans and a list of comments. Braces push and pop a
 * Group, which holds the formatting and the destination of the text inside it. Escaped bytes wait
 * in hex_ until they can be decoded, decoded text waits in pending_, and flush() sends it where
 * the open group points; end_paragraph() then makes a block or list item of the spans. A step that
 * changes formatting, groups or destination must first call take_hex() and then flush(), or
 * earlier text would take on the new state. Inline annotations and footnotes are read by a second
 * Reader over their own text.
 */
#include "import/rtf/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/ascii.h"
#include "import/rtf/code_page.h"
#include "json/utf8.h"
#include "project/model/plain_text.h"
#include "project/model/word_count.h"

namespace wrenmoor::rtf {
namespace {

// Deeper groups are only counted, so that their braces still pair: each
// level copies the group state, and hostile files nest millions deep. Their
// text still comes in, flattened into the deepest group kept.
constexpr std::size_t kMaxDepth = 1024;
// Spans, list items and blocks of one document. Beyond this the text still
// comes in, as one paragraph with line breaks, so that a file cannot turn
// each of its bytes into a block.
constexpr std::size_t kMaxPieces = 1'000'000;
// Letters after this many no longer belong to the control word and are read as text.
constexpr std::size_t kMaxWordLength = 32;

// Where a group's text goes: Normal becomes spans, ListText, FieldInstruction and Footnote gather
// in strings of their own, and Skipped and FontTable drop it.
enum class Destination : std::uint8_t { Normal, Skipped, ListText, FieldInstruction, Footnote, FontTable };
enum class Align : std::uint8_t { None, Center, Right, Justify };

// The state a brace pair limits. An opening brace copies it and a closing brace throws the copy
// away, which is how formatting set inside a group ends with it.
struct Group {
  std::int32_t link = -1;          // index of a field's target
  std::int32_t pending_link = -1;  // from a field instruction, waiting for the field's result
  std::uint32_t uc = 1;
  // A number from the font table; negative means that the document's default font decides the code
  // page.
  std::int32_t font = -1;
  Align alignment = Align::None;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool in_list = false;
  Destination destination = Destination::Normal;
};

// What a field's result text becomes.
struct Target {
  enum class Kind : std::uint8_t { Web, Comment, Footnote };
  Kind kind = Kind::Web;
  std::string text;   // the address, or the footnote's text
  std::size_t comment = 0;  // index into the comments
};

// Bits, so that styles combine in one number: bold and italic together are 3.
constexpr std::uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrikethrough = 8;

// The marks of a run, compared before a Mark list is built.
struct MarkKey {
  std::uint8_t styles = 0;
  std::int32_t link = -1;
  std::int32_t anchor = -1;  // an inline annotation's comment on this word
  bool operator==(const MarkKey&) const = default;
};

// The control words the reader acts on, as values a switch can take. Several spellings may share
// one value.
enum class Word : std::uint8_t {
  Par, Line, Pard, Plain, Ql, Qc, Qr, Qj, Ls, B, I, Ulnone, Strike, Tab, Emdash, Endash, Bullet, Lquote,
  Rquote, Ldblquote, Rdblquote, Uc, U, ListText, Fldinst, Fldrslt, Footnote, Ansicpg, Ansi, Mac, Pc, Pca, F,
  Deff, Fcharset, Cpg, Bin, Scrv, End,
};

// The match is case-sensitive. Words with the same effect share an entry's value: "row", "sect"
// and "page" end a paragraph as "par" does, and "cell" is a tab between the cells of a row. The
// keys may be views because they point at string literals.
const std::unordered_map<std::string_view, Word>& word_table() {
  static const std::unordered_map<std::string_view, Word> table = {
      {"par", Word::Par}, {"row", Word::Par}, {"sect", Word::Par}, {"page", Word::Par},
      {"line", Word::Line}, {"pard", Word::Pard}, {"plain", Word::Plain}, {"ql", Word::Ql},
      {"qc", Word::Qc}, {"qr", Word::Qr}, {"qj", Word::Qj}, {"ls", Word::Ls}, {"b", Word::B},
      {"i", Word::I}, {"ulnone", Word::Ulnone}, {"strike", Word::Strike}, {"striked", Word::Strike},
      {"tab", Word::Tab}, {"cell", Word::Tab}, {"emdash", Word::Emdash}, {"endash", Word::Endash},
      {"bullet", Word::Bullet}, {"lquote", Word::Lquote}, {"rquote", Word::Rquote},
      {"ldblquote", Word::Ldblquote}, {"rdblquote", Word::Rdblquote}, {"uc", Word::Uc}, {"u", Word::U},
      {"pntext", Word::ListText}, {"listtext", Word::ListText}, {"fldinst", Word::Fldinst},
      {"fldrslt", Word::Fldrslt}, {"footnote", Word::Footnote}, {"ansicpg", Word::Ansicpg},
      {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"pc", Word::Pc}, {"pca", Word::Pca}, {"f", Word::F},
      {"deff", Word::Deff}, {"fcharset", Word::Fcharset}, {"cpg", Word::Cpg}, {"bin", Word::Bin},
      {"Scrv", Word::Scrv}, {"end", Word::End},
  };
  return table;
}

// Words that start a group without prose. They count only as the first word after the brace.
// "fonttbl" is among them, but become_destination() gives it a state of its own, so that its code
// pages are still learned.
bool is_skipped_destination(std::string_view word) {
  static const std::unordered_set<std::string_view> skipped = {
      "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
      "headerf", "footer", "footerl", "footerr", "footerf", "listtable", "listoverridetable", "rsidtbl",
      "generator", "xe", "tc", "themedata", "colorschememapping", "latentstyles", "datastore", "pgdsctbl",
      "expandedcolortbl", "filetbl", "revtbl", "userprops", "nonshppict", "shp", "shpinst", "bkmkstart",
      "bkmkend", "pn", "fldtype", "xmlnstbl"};
  return skipped.contains(word);
}

// The bytes that end a text run.
constexpr std::array<bool, 256> kRunEnd = [] {
  std::array<bool, 256> t{};
  // Line breaks end a run too, because a raw line break in RTF is not text and run() has to drop
  // it.
  t['\\'] = t['{'] = t['}'] = t['\n'] = t['\r'] = true;
  return t;
}();

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything but a hex digit; callers test for that before they combine two digits.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A formatting word is on unless its number is 0: "\b" and "\b1" switch bold on, "\b0" switches it
// off.
bool on(const std::optional<std::int32_t>& parameter) { return !parameter || *parameter != 0; }

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The words of the text joined by single blanks.
std::string collapse_white_space(std::string_view text) {
  std::string out;
  bool gap = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const auto c = next_code_point(text, i);
    if (c && is_white_space(*c)) {
      // A gap is noted only after some text and written only before more, so neither end gets a
      // blank: "  a \n b " becomes "a b".
      gap = !out.empty();
      continue;
    }
    if (gap) out.push_back(' ');
    gap = false;
    out.append(text.substr(start, i - start));
  }
  return out;
}

// Scrivener 3 marks its named styles in the text itself ("<$Scr_Ps::0>",
// "<!$Scr_Cs::1>"); the tags are not prose.
std::size_t style_tag_length(std::string_view text, std::size_t at) {
  std::string_view rest = text.substr(at);
  std::size_t n = rest.starts_with("<$Scr_") ? 6 : rest.starts_with("<!$Scr_") ? 7 : 0;
  if (n == 0) return 0;
  rest.remove_prefix(n);
  // Passing this test also means that four characters are there, so the subtraction in the loop
  // below cannot wrap.
  if (!rest.starts_with("Ps::") && !rest.starts_with("Cs::")) return 0;
  n += 4;
  std::size_t digits = 0;
  while (digits < rest.size() - 4 && is_digit(rest[4 + digits])) ++digits;
  if (digits == 0 || 4 + digits >= rest.size() || rest[4 + digits] != '>') return 0;
  // For "<$Scr_Ps::0>" this is 6 + 4, one digit and the closing bracket: 12.
  return n + digits + 1;
}

void append_without_style_tags(std::string& out, std::string_view text) {
  // Text without the tags' common part is copied in one go; only the rest is walked byte by byte.
  if (text.find("$Scr_") == std::string_view::npos) {
    out.append(text);
    return;
  }
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (const std::size_t n = style_tag_length(text, i); n > 0) {
        i += n;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
}

// Reads one input once: run() moves the results out. The input and the notes are not copied and
// have to outlive the Reader.
class Reader {
 public:
  // `notes` may be null; links to comments and footnotes then find no target, and their text stays
  // ordinary text.
  Reader(std::string_view input, const LinkedNotes* notes) : in_(input), notes_(notes) {}

  // For the text inside Scrivener's markup: the outer file's code pages.
  Reader(std::string_view input, const Reader& outer)
      : in_(input),
        markup_(false),
        ansi_code_page_(outer.ansi_code_page_),
        default_font_(outer.default_font_),
        fonts_(outer.fonts_) {
    // The inner text starts in the font around it, so that its escaped bytes decode in the same
    // code page; bold, alignment and the rest start afresh. With markup_ off, markup inside markup
    // is skipped, which limits the nesting of readers to one level.
    stack_.front().font = outer.top().font;
  }

  // Each branch moves pos_ forward by at least one byte, so the loop ends on any input. The end of
  // the input counts as the end of the last paragraph, even with groups still open.
  RtfContent run() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '\\') {
        backslash();
      } else if (c == '{') {
        ++pos_;
        open_group();
      } else if (c == '}') {
        ++pos_;
        close_group();
      } else if (c == '\n' || c == '\r') {
        ++pos_;  // raw line breaks are not text; pending escaped bytes stay pending across them
      } else {
        text_run();
      }
    }
    finish();
    return {std::move(blocks_), std::move(comments_)};
  }

 private:
  Group& top() { return stack_.back(); }
  const Group& top() const { return stack_.back(); }
  // Past the depth limit there is no Group to hold a destination, so a skipped stretch there
  // overrides the top group's own.
  Destination destination() const { return overflow_skipped_from_ > 0 ? Destination::Skipped : top().destination; }
  bool discarding() const {
    const Destination d = destination();
    return d == Destination::Skipped || d == Destination::FontTable;
  }

  // The group's font decides, then the default font, then the document's page. With "\f2" defined
  // as charset 204 this gives 1251. A font whose charset maps to 0 falls through to the document's
  // page.
  int code_page() const {
    const std::int32_t font = top().font >= 0 ? top().font : default_font_;
    if (font >= 0) {
      if (auto it = fonts_.find(font); it != fonts_.end() && it->second > 0) return it->second;
    }
    return ansi_code_page_;
  }

  // --- tokens ---

  void backslash() {
    if (pos_ + 1 >= in_.size()) {
      pos_ = in_.size();  // a lone backslash at the very end
      return;
    }
    if (is_letter(in_[pos_ + 1])) {
      control_word();
    } else {
      control_symbol(in_[pos_ + 1]);
    }
  }

  // Reads a name, an optional signed number and one blank: "\b0 text" gives the name "b", the
  // number 0 and leaves "text".
  void control_word() {
    const std::size_t start = pos_ + 1;
    std::size_t end = start;
    while (end < in_.size() && end - start < kMaxWordLength && is_letter(in_[end])) ++end;
    const std::string_view name = in_.substr(start, end - start);
    pos_ = end;
    std::optional<std::int32_t> parameter;
    if (pos_ < in_.size()) {
      const bool negative = in_[pos_] == '-';
      if (negative) ++pos_;
      const std::size_t digits_start = pos_;
      // The cap keeps the sum below well inside 64 bits; digits beyond it are read as text.
      const std::size_t max_digits = negative ? 10 : 11;
      while (pos_ < in_.size() && pos_ - digits_start < max_digits && is_digit(in_[pos_])) ++pos_;
      if (pos_ > digits_start) {
        std::int64_t value = 0;
        for (std::size_t k = digits_start; k < pos_; ++k) value = value * 10 + (in_[k] - '0');
        if (negative) value = -value;
        // A number outside 32 bits counts as none at all.
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
          parameter = static_cast<std::int32_t>(value);
        }
      }
      // Just one blank belongs to the word. A second one is text, so "\b  x" keeps a blank before
      // the "x".
      if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    }
    word(name, parameter);
  }

  void control_symbol(char symbol) {
    // Escaped bytes are gathered and not decoded one by one, since a double-byte character may be
    // written as two escapes, as in "\'82\'a0".
    if (symbol == '\'') {
      group_start_ = false;
      int high = -1, low = -1;
      if (pos_ + 3 < in_.size() && (high = hex_value(in_[pos_ + 2])) >= 0 && (low = hex_value(in_[pos_ + 3])) >= 0) {
        pos_ += 4;
        if (skip_ > 0) {
          --skip_;
        } else {
          hex_.push_back(static_cast<char>(high * 16 + low));
        }
      } else {
        // Without two hex digits just the backslash and the quote are dropped.
        pos_ += 2;
      }
      return;
    }
    // Has to be tried while pos_ still points at the backslash, as the markup is matched from
    // there.
    if ((symbol == '{' || symbol == '\\') && !discarding() && escaped_scrivener_markup(symbol)) {
      group_start_ = false;
      return;
    }
    take_hex();
    pos_ += 2;
    if (symbol == '*') {
      // group_start_ stays set, so the word after "\*" still counts as the first of its group and
      // word() can make the group a destination.
      if (group_start_) ignorable_ = true;
      return;
    }
    group_start_ = false;
    switch (symbol) {
      // A backslash before a raw line break means the same as "\par". The text before it has to be
      // flushed first, or it would land in the next paragraph.
      case '\n':
      case '\r':
        if (destination() == Destination::Normal) {
          flush();
          end_paragraph();
        }
        return;
      // An optional hyphen is only a hint for breaking lines and leaves no character.
      case '-': return;
      case '_': symbol_character(0x2011); return;
      case '~': symbol_character(0xA0); return;
      // Brings in the escaped "\{", "\}" and "\\" as the characters themselves.
      default: symbol_character(static_cast<unsigned char>(symbol)); return;
    }
  }

  void symbol_character(char32_t c) {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    append_utf8(pending_, c);
  }

  void text_run() {
    const std::size_t start = pos_;
    while (pos_ < in_.size() && !kRunEnd[static_cast<unsigned char>(in_[pos_])]) ++pos_;
    std::string_view run = in_.substr(start, pos_ - start);
    group_start_ = false;
    if (!hex_.empty()) {
      // A trail byte of a double-byte character may follow its escaped lead byte unescaped.
      if (decoder_.ends_inside_character(hex_, code_page())) {
        // In Shift-JIS "\'83A" is one character: 0x83 waits in hex_, and the "A" (0x41) is its
        // trail byte, not a letter.
        hex_.push_back(run.front());
        run.remove_prefix(1);
      }
      take_hex();
    }
    if (discarding()) {
      skip_ = 0;
      return;
    }
    // Declared out here because `run` may become a view of it and is used to the end of the
    // method.
    std::string decoded;
    // Raw bytes that are valid UTF-8 are taken as they are, whatever code page is declared.
    if (!is_ascii(run) && !is_valid_utf8(run)) {
      decoder_.append(decoded, run, code_page());
      run = decoded;
    }
    while (skip_ > 0 && !run.empty()) {
      std::size_t i = 0;
      (void)next_code_point(run, i);
      run.remove_prefix(i);
      --skip_;
    }
    append_without_style_tags(pending_, run);
  }

  // Takes one control word through a fixed order of tests: binary data, destinations, skipped
  // groups, the font table, and last the words that change state or add text.
  void word(std::string_view name, const std::optional<std::int32_t>& parameter) {
    take_hex();
    flush();
    const auto known = word_table().find(name);
    const bool is_u = known != word_table().end() && known->second == Word::U;
    if (!is_u) high_surrogate_.reset();
    // Comes before the tests for skipped groups: the data may hold braces and backslashes, which
    // would upset the pairing of groups if they were read as RTF.
    if (known != word_table().end() && known->second == Word::Bin) {
      group_start_ = false;
      skip_binary(parameter);
      return;
    }
    if (group_start_) {
      group_start_ = false;
      // A group marked with "\*" is skipped unless its word is one that become_destination()
      // keeps.
      if (ignorable_ || is_skipped_destination(name)) {
        if (overflow_ == 0) {
          become_destination(name);
        } else if (overflow_skipped_from_ == 0) {
          // Beyond the depth limit every destination is skipped whole.
          overflow_skipped_from_ = overflow_;
        }
        return;
      }
    }
    if (destination() == Destination::Skipped) return;
    if (known == word_table().end()) {
      // "ul" with any suffix is an underline style, except the colour "ulc…".
      if (destination() != Destination::FontTable && name.starts_with("ul") && !name.starts_with("ulc")) {
        top().underline = on(parameter);
      }
      return;
    }
    // Inside the font table "\f2" starts a definition and does not choose a font, so these words
    // must not reach apply().
    if (destination() == Destination::FontTable) {
      font_table_word(known->second, parameter);
      return;
    }
    apply(known->second, parameter);
  }

  // Sets the destination of the group just opened. Field instructions and list markers are kept
  // even when "\*" says that they may be ignored, since links and list kinds come from them.
  void become_destination(std::string_view name) {
    Group& g = top();
    if (name == "fldinst") {
      g.destination = Destination::FieldInstruction;
      field_instruction_.clear();
    } else if (name == "listtext") {
      g.destination = Destination::ListText;
    } else if (name == "fonttbl") {
      g.destination = Destination::FontTable;
    } else {
      g.destination = Destination::Skipped;
    }
  }

  // "\f2" names the entry and a later "\fcharset204" stores page 1251 for it. "\cpg" gives the
  // page directly; when an entry has both, the later one stays.
  void font_table_word(Word word, const std::optional<std::int32_t>& parameter) {
    if (word == Word::F) {
      defining_font_ = parameter.value_or(-1);
    } else if ((word == Word::Fcharset || word == Word::Cpg) && parameter && defining_font_ >= 0) {
      fonts_[defining_font_] = word == Word::Cpg ? *parameter : code_page_of_charset(*parameter);
    }
  }

  // Acts on a known word in the open group. word() has already flushed, so a change here touches
  // only the text that follows.
  void apply(Word word, const std::optional<std::int32_t>& parameter) {
    if (overflow_ > 0 && flattened(word)) return;
    Group& g = top();
    const Destination d = g.destination;
    switch (word) {
      case Word::Par:
        if (d == Destination::Normal) end_paragraph();
        else if (d == Destination::Footnote) footnote_.push_back(' ');
        return;
      // There is no line break within a paragraph here: in normal text it ends the paragraph,
      // elsewhere it becomes a blank.
      case Word::Line:
        if (d == Destination::Normal) end_paragraph();
        else pending_.push_back(' ');
        return;
      case Word::Pard:
        // Resets the paragraph's properties only; bold, font and link are character state and
        // stay.
        g.alignment = Align::None;
        g.in_list = false;
        return;
      case Word::Plain: g.bold = g.italic = g.underline = g.strikethrough = false; return;
      case Word::Ql: g.alignment = Align::None; return;
      case Word::Qc: g.alignment = Align::Center; return;
      case Word::Qr: g.alignment = Align::Right; return;
      case Word::Qj: g.alignment = Align::Justify; return;
      case Word::Ls: g.in_list = true; return;
      case Word::B: g.bold = on(parameter); return;
      case Word::I: g.italic = on(parameter); return;
      case Word::Ulnone: g.underline = false; return;
      case Word::Strike: g.strikethrough = on(parameter); return;
      case Word::Tab: pending_.push_back('\t'); return;
      case Word::Emdash: append_utf8(pending_, 0x2014); return;
      case Word::Endash: append_utf8(pending_, 0x2013); return;
      case Word::Bullet: append_utf8(pending_, 0x2022); return;
      case Word::Lquote: append_utf8(pending_, 0x2018); return;
      case Word::Rquote: append_utf8(pending_, 0x2019); return;
      case Word::Ldblquote: append_utf8(pending_, 0x201C); return;
      case Word::Rdblquote: append_utf8(pending_, 0x201D); return;
      // Without a number the count is 1, and a negative one counts as 0.
      case Word::Uc: g.uc = !parameter ? 1 : static_cast<std::uint32_t>(std::max(*parameter, 0)); return;
      case Word::U: unicode(parameter); return;
      case Word::ListText: g.destination = Destination::ListText; return;
      // For an instruction written without "\*"; the form with it goes through
      // become_destination().
      case Word::Fldinst:
        g.destination = Destination::FieldInstruction;
        field_instruction_.clear();
        return;
      case Word::Fldrslt:
        // Only a group inside another can be a field's result.
        if (stack_.size() >= 2 && stack_[stack_.size() - 2].pending_link >= 0) {
          g.link = stack_[stack_.size() - 2].pending_link;
        }
        return;
      case Word::Footnote:
        // Inside a footnote the word changes nothing, so the text gathered so far is not cleared.
        if (d == Destination::Normal) {
          g.destination = Destination::Footnote;
          footnote_.clear();
        }
        return;
      case Word::Ansicpg:
        // Pages that are not positive are ignored, and the document's page stays as it was.
        if (parameter && *parameter > 0) ansi_code_page_ = *parameter;
        return;
      case Word::Ansi: ansi_code_page_ = kWindows1252; return;
      case Word::Mac: ansi_code_page_ = 10000; return;
      case Word::Pc: ansi_code_page_ = 437; return;
      case Word::Pca: ansi_code_page_ = 850; return;
      case Word::F: g.font = parameter.value_or(-1); return;
      case Word::Deff: default_font_ = parameter.value_or(-1); return;
      case Word::Scrv: scrivener_markup(); return;
      case Word::End: scrivener_end(); return;
      case Word::Fcharset:
      case Word::Cpg:
      case Word::Bin: return;
    }
  }

  // Beyond the depth limit no group of its own holds a field, a footnote or
  // a list marker: a field's instruction is skipped, the rest is read as
  // text. True when the word is done with.
  bool flattened(Word word) {
    switch (word) {
      case Word::Fldinst:
        // The first skipped level is kept, because it covers whatever is nested deeper.
        if (overflow_skipped_from_ == 0) overflow_skipped_from_ = overflow_;
        return true;
      case Word::Fldrslt:
      case Word::Footnote:
      case Word::ListText: return true;
      default: return false;
    }
  }

  // Adds one UTF-16 unit; characters above U+FFFF come as two of these words in a row.
  void unicode(const std::optional<std::int32_t>& parameter) {
    if (!parameter) return;
    // RTF writes units above 32767 as negative numbers: -10179 becomes 0xD83D and -8704 becomes
    // 0xDE00, which together make U+1F600.
    const auto unit = static_cast<char16_t>(static_cast<std::uint32_t>(*parameter) & 0xFFFF);
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high_surrogate_ && low) {
      append_utf8(pending_, 0x10000 + ((static_cast<char32_t>(*high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00));
      high_surrogate_.reset();
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      high_surrogate_ = unit;
    } else {
      // A low surrogate with no high one before it is dropped.
      if (!low) append_utf8(pending_, unit);
      high_surrogate_.reset();
    }
    // Set after each unit, since each half of a pair has its own fallback text.
    skip_ = top().uc;
  }

  // \binN: N bytes of binary data, never RTF.
  void skip_binary(const std::optional<std::int32_t>& parameter) {
    if (!parameter || *parameter <= 0) return;
    // The count comes from the file, so it is cut to what is left of the input.
    pos_ += std::min(static_cast<std::size_t>(*parameter), in_.size() - pos_);
  }

  // --- groups ---

  void open_group() {
    take_hex();
    flush();
    // An opening brace ends a fallback count, so the new group's text is not eaten.
    skip_ = 0;
    ignorable_ = false;
    group_start_ = true;
    if (overflow_ > 0 || stack_.size() >= kMaxDepth) {
      // Flattened groups write their formatting into the deepest real group, so its state is saved
      // once, before the first of them.
      if (overflow_ == 0) before_overflow_ = top();
      ++overflow_;
      return;
    }
    Group child = top();
    // The child inherits the link, which keeps nested groups of a field's result linked, but not
    // the waiting target. That one stays with the field's own group, so a footnote held there is
    // added once.
    child.pending_link = -1;
    stack_.push_back(child);
  }

  // Flushes while the group is still open, so that its last text gets its formatting, then hands
  // what a closed field or footnote has gathered to the parent.
  void close_group() {
    take_hex();
    flush();
    // A fallback count never reaches past the group of its \u.
    skip_ = 0;
    ignorable_ = false;
    group_start_ = false;
    if (overflow_ > 0) {
      // Leaving the level that began the skipping makes text count again from here on.
      if (overflow_skipped_from_ == overflow_) overflow_skipped_from_ = 0;
      // What the flattened groups changed ends with the last of them.
      if (--overflow_ == 0) top() = before_overflow_;
      return;
    }
    // A closing brace too many is ignored. The bottom group is never popped, so top() is always
    // valid.
    if (stack_.size() == 1) return;
    const Group child = stack_.back();
    stack_.pop_back();
    Group& parent = top();
    // Groups nested in an instruction inherit its destination. Only the outermost of them, whose
    // parent is something else, ends the instruction.
    if (child.destination == Destination::FieldInstruction && parent.destination != Destination::FieldInstruction) {
      parent.pending_link = field_target();
    } else if (child.destination == Destination::Footnote && parent.destination != Destination::Footnote) {
      const std::string text = collapse_white_space(footnote_);
      footnote_.clear();
      // The note is written with the formatting of the text around it, not with that of the
      // footnote's group.
      if (parent.destination == Destination::Normal && !text.empty()) add_footnote(text, parent);
    }
    // A field anchoring a Scrivener footnote: its text follows the field's result.
    if (child.pending_link >= 0 && targets_[child.pending_link].kind == Target::Kind::Footnote &&
        parent.destination == Destination::Normal) {
      add_footnote(targets_[child.pending_link].text, parent);
    }
  }

  // The target of a HYPERLINK field: a web address, or a Scrivener comment
  // or footnote; -1 for every other field.
  std::int32_t field_target() {
    std::string instruction = std::move(field_instruction_);
    // A moved-from string may still hold text, so it is cleared before the next field uses it.
    field_instruction_.clear();
    std::string_view text = trim_white_space(instruction);
    if (!text.starts_with("HYPERLINK")) return -1;
    // Cuts off "HYPERLINK", nine characters; what follows is the target, usually in quotes.
    text = trim_white_space(text.substr(9));
    while (!text.empty() && text.front() == '"') text.remove_prefix(1);
    // The target ends at the next quote, which drops switches written after it; without a quote it
    // is the whole rest.
    const std::string_view target = trim_white_space(text.substr(0, text.find('"')));
    // Only the comparison is in lower case; the address is stored as it was written.
    const std::string lower = ascii_lowercase(target);
    if (lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:")) {
      targets_.push_back({Target::Kind::Web, std::string(target), 0});
      return static_cast<std::int32_t>(targets_.size() - 1);
    }
    if (lower.starts_with("scrivcmt://") || lower.starts_with("scrivfnt://")) {
      // Both schemes are eleven characters long with their slashes; what follows is the note's id.
      return note_target(target.substr(11), lower.starts_with("scrivfnt://"));
    }
    return -1;
  }

  // Finds or creates the target for a linked note. An unknown id or an empty footnote gives -1,
  // and the field's text then stays without a link.
  std::int32_t note_target(std::string_view id, bool footnote_scheme) {
    if (!notes_) return -1;
    const std::string key = ascii_uppercase(id);
    // Fields that name the same note share one target, so the note becomes one comment however
    // often it is linked.
    if (auto seen = note_targets_.find(key); seen != note_targets_.end()) return seen->second;
    const auto found = notes_->find(key);
    if (found == notes_->end()) return -1;
    const LinkedNote& note = found->second;
    Target target;
    // Either sign is enough: the note's own flag or the scheme of the link.
    if (note.footnote || footnote_scheme) {
      target = {Target::Kind::Footnote, collapse_white_space(note.text), 0};
      if (target.text.empty()) return -1;
    } else {
      const Timestamp created = note.created.value_or(Timestamp::now());
      comments_.push_back(Comment{Uuid::new_v4(), note.text, false, created, created});
      // An index and not a pointer, because comments_ grows and may move its elements.
      target = {Target::Kind::Comment, {}, comments_.size() - 1};
    }
    targets_.push_back(std::move(target));
    const auto index = static_cast<std::int32_t>(targets_.size() - 1);
    note_targets_.emplace(key, index);
    return index;
  }

  // --- Scrivener's inline annotations and footnotes ---

  // After the control word "Scrv": "_annot … \text=… \end_Scrv_annot",
  // "_fn=… \end_Scrv_fn" or the preserve-formatting start "_ps=…".
  void scrivener_markup() {
    // control_word() stops at the underscore, which is no letter, so the rest of the marker starts
    // right at pos_.
    const std::string_view rest = in_.substr(pos_);
    if (rest.starts_with("_annot")) {
      markup_span(Markup::Annotation, pos_ + 6, "\\end_Scrv_annot", {});
    } else if (rest.starts_with("_fn")) {
      markup_span(Markup::Footnote, pos_ + 3, "\\end_Scrv_fn", {});
    } else if (rest.starts_with("_ps=")) {
      // The style's name, up to the end of its group.
      drop_through(Markup::Preserve, pos_ + 4, "}", false);
    }
  }

  // After the control word "end": "_Scrv_ps}" ends a preserve-formatting
  // block; its brace belongs to the marker, not to a group.
  void scrivener_end() {
    if (!in_.substr(pos_).starts_with("_Scrv_ps")) return;
    // Eight is the length of "_Scrv_ps".
    pos_ += 8;
    if (pos_ < in_.size() && in_[pos_] == '}') ++pos_;
  }

  // Scrivener 3 writes the same markup as escaped text:
  // "\{\\Scrv_annot … \\text=… \\end_Scrv_annot\}", "\{\\Scrv_fn=…
  // \\end_Scrv_fn\}", and "\{\\Scrv_ps=…\}" … "\\end_Scrv_ps\}" around text
  // that keeps its formatting. At pos_, the backslash before `symbol`;
  // true when markup was taken.
  bool escaped_scrivener_markup(char symbol) {
    const std::string_view rest = in_.substr(pos_ + 2);
    if (symbol == '\\') {
      if (!rest.starts_with(R"(end_Scrv_ps\})")) return false;
      take_hex();
      // Two for the backslash and its symbol, 13 for the rest of the marker matched above.
      pos_ += 2 + 13;
      return true;
    }
    if (symbol != '{' || !rest.starts_with(R"(\\Scrv_)")) return false;
    // The text before the markup has to be in spans_ now: an annotation looks there for the word
    // it belongs to.
    take_hex();
    flush();
    // Seven is the length of the escaped "\\Scrv_" after the opening brace.
    const std::size_t after = pos_ + 2 + 7;
    const std::string_view kind = in_.substr(after);
    if (kind.starts_with("annot")) return markup_span(Markup::EscapedAnnotation, after + 5, R"(\\end_Scrv_annot)", R"(\})");
    // Skips only "fn" and leaves the "=", which markup_span() takes off for both spellings.
    if (kind.starts_with("fn=")) return markup_span(Markup::EscapedFootnote, after + 2, R"(\\end_Scrv_fn)", R"(\})");
    if (kind.starts_with("ps=")) return drop_through(Markup::EscapedPreserve, after + 3, R"(\})", true);
    return false;
  }

  enum class Markup : std::uint8_t { Annotation, Footnote, Preserve, EscapedAnnotation, EscapedFootnote, EscapedPreserve };

  // Finds `terminator` from `from`. Once one is missing it is missing for
  // the rest of the input: remembering that keeps a file of unterminated
  // markup linear. Unterminated markup is read as ordinary text.
  std::size_t find_terminator(Markup markup, std::size_t from, std::string_view terminator) {
    // One flag for each kind of markup, since each looks for its own terminator. A later search
    // starts further on, so a terminator once missing cannot turn up again.
    bool& missing = missing_terminator_[static_cast<std::size_t>(markup)];
    if (missing) return std::string_view::npos;
    const std::size_t end = in_.find(terminator, from);
    if (end == std::string_view::npos) missing = true;
    return end;
  }

  // Skips from `from` past `terminator` (or up to it, leaving it to be read).
  bool drop_through(Markup markup, std::size_t from, std::string_view terminator, bool consume) {
    const std::size_t end = find_terminator(markup, from, terminator);
    if (end == std::string_view::npos) return false;
    // Left unread, the closing brace goes through close_group() and ends its own group.
    pos_ = end + (consume ? terminator.size() : 0);
    return true;
  }

  // An annotation or footnote from `body_start` to `terminator` (and the
  // `closing` right after it, when there): its text becomes a comment on the
  // word before it, or a footnote.
  bool markup_span(Markup markup, std::size_t body_start, std::string_view terminator, std::string_view closing) {
    const std::size_t end = find_terminator(markup, body_start, terminator);
    if (end == std::string_view::npos) return false;
    std::string_view body = in_.substr(body_start, end - body_start);
    // Moves past the markup before the body is used, so it is consumed even when the text turns
    // out to be empty.
    pos_ = end + terminator.size();
    if (!closing.empty() && in_.substr(pos_).starts_with(closing)) pos_ += closing.size();
    const bool annotation = markup == Markup::Annotation || markup == Markup::EscapedAnnotation;
    // In an inner reader, or in a group whose text is not prose, the markup is skipped without
    // leaving a comment or footnote.
    if (markup_ && destination() == Destination::Normal) {
      std::string_view text_part = body;
      if (annotation) {
        // The colour comes first: "\color={\R=1\G=0\B=0} \text=…".
        if (const std::size_t t = text_part.find("\\text="); t != std::string_view::npos) text_part.remove_prefix(t + 6);
      } else if (text_part.starts_with('=')) {
        text_part.remove_prefix(1);
      }
      RtfContent inner = Reader(text_part, *this).run();
      // The body may hold several paragraphs and its own formatting; what counts is its words, on
      // one line.
      const std::string text = collapse_white_space(blocks_to_plain_text(inner.blocks));
      if (!text.empty() && annotation) {
        const Timestamp now = Timestamp::now();
        comments_.push_back(Comment{Uuid::new_v4(), text, false, now, now});
        anchor_on_word_before(static_cast<std::int32_t>(comments_.size() - 1));
      } else if (!text.empty()) {
        add_footnote(text, top());
      }
    }
    // Runs in each case, also for skipped markup, because later braces pair with those inside the
    // body. It comes after the note is added, so the note still sees the group it stands in.
    keep_braces_paired(body);
    return true;
  }

  // The markup was read as a whole, but a group it opens or closes around
  // the text ("{\cf2 fix}{\cf3 this") is still one of the file's.
  void keep_braces_paired(std::string_view body) {
    std::size_t depth = 0, closes = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
      if (body[i] == '\\') {
        // Steps over the character after a backslash, so escaped braces are not counted.
        ++i;
      } else if (body[i] == '{') {
        ++depth;
      } else if (body[i] == '}') {
        if (depth > 0) --depth;
        else ++closes;
      }
    }
    // Closing comes first, as in the body itself: in "fix}{\cf3 this" the unpaired closing brace
    // stands before the unpaired opening one.
    for (; closes > 0; --closes) close_group();
    for (; depth > 0; --depth) open_group();
  }

  // The annotation's comment goes on the word before it in the paragraph;
  // with none there, on the next word that comes.
  void anchor_on_word_before(std::int32_t comment) {
    // spans_ holds just the current paragraph, so a comment never goes back to an earlier one.
    for (std::size_t i = spans_.size(); i-- > 0;) {
      const std::string& text = spans_[i].text;
      std::size_t end = text.size();
      while (end > 0 && is_ascii_space(text[end - 1])) --end;
      // A span of nothing but white space holds no word; the one before it is tried.
      if (end == 0) continue;
      std::size_t begin = end;
      while (begin > 0 && !is_ascii_space(text[begin - 1])) --begin;
      MarkKey anchored = keys_[i];
      anchored.anchor = comment;
      // For "the fix " the word runs from 4 to 7, which gives the pieces "the ", "fix" and " ".
      split_span(i, begin, end, anchored);
      return;
    }
    pending_anchor_ = comment;
  }

  // Replaces span i by its pieces before `begin`, from there to `end` (with
  // the key `middle`) and after `end`, leaving out empty pieces.
  void split_span(std::size_t i, std::size_t begin, std::size_t end, const MarkKey& middle) {
    const std::string text = std::move(spans_[i].text);
    // Text and key are taken out before the erase below, which makes references to this span
    // invalid.
    const MarkKey key = keys_[i];
    std::vector<std::pair<std::string, MarkKey>> pieces;
    if (begin > 0) pieces.emplace_back(text.substr(0, begin), key);
    // The caller has found a word here, so this piece is never empty.
    pieces.emplace_back(text.substr(begin, end - begin), middle);
    if (end < text.size()) pieces.emplace_back(text.substr(end), key);
    spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(i));
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
    std::size_t at = i;
    for (auto& [piece, piece_key] : pieces) {
      spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at), Span{std::move(piece), marks_of(piece_key), {}});
      // spans_ and keys_ change in step, because key i describes span i.
      keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), piece_key);
      ++at;
    }
    // One span gave way to pieces.size() of them, so the count grows by one less.
    pieces_ += pieces.size() - 1;
  }

  // --- building ---

  void take_hex() {
    if (hex_.empty()) return;
    if (!discarding()) decoder_.append(pending_, hex_, code_page());
    // Cleared in dropped text as well, or the bytes would turn up in the next text that counts.
    hex_.clear();
  }

  // Sends the waiting text to the current destination, with the formatting of this moment.
  void flush() {
    if (pending_.empty()) return;
    switch (destination()) {
      case Destination::Normal: add_text(pending_, key_of(top())); break;
      case Destination::ListText: list_text_ += pending_; break;
      case Destination::FieldInstruction: field_instruction_ += pending_; break;
      case Destination::Footnote: footnote_ += pending_; break;
      case Destination::Skipped:
      case Destination::FontTable: break;
    }
    pending_.clear();
  }

  // Reduces a group's state to what shows on a span, so that neighbouring runs with the same look
  // can be joined by a cheap comparison.
  MarkKey key_of(const Group& g) const {
    MarkKey key;
    if (g.bold) key.styles |= kBold;
    if (g.italic) key.styles |= kItalic;
    if (g.underline) key.styles |= kUnderline;
    if (g.strikethrough) key.styles |= kStrikethrough;
    // A footnote's anchor text carries no mark of its own.
    if (g.link >= 0 && targets_[static_cast<std::size_t>(g.link)].kind != Target::Kind::Footnote) key.link = g.link;
    return key;
  }

  // Expands a key into marks, in a fixed order so that equal keys give equal lists. The indexes in
  // the key have to be valid in targets_ and comments_.
  std::vector<Mark> marks_of(const MarkKey& key) const {
    std::vector<Mark> marks;
    if (key.styles & kBold) marks.push_back(Mark::plain(MarkKind::Bold));
    if (key.styles & kItalic) marks.push_back(Mark::plain(MarkKind::Italic));
    if (key.styles & kUnderline) marks.push_back(Mark::plain(MarkKind::Underline));
    if (key.styles & kStrikethrough) marks.push_back(Mark::plain(MarkKind::Strikethrough));
    if (key.link >= 0) {
      const Target& target = targets_[static_cast<std::size_t>(key.link)];
      if (target.kind == Target::Kind::Web) marks.push_back(Mark::link(target.text));
      if (target.kind == Target::Kind::Comment) marks.push_back(Mark::comment_anchor(comments_[target.comment].id));
    }
    if (key.anchor >= 0) marks.push_back(Mark::comment_anchor(comments_[static_cast<std::size_t>(key.anchor)].id));
    return marks;
  }

  // Puts the note into the running text, in italics and square brackets after a blank, with the
  // other styles and the link of the given group.
  void add_footnote(std::string_view text, const Group& g) {
    MarkKey key = key_of(g);
    key.styles |= kItalic;
    add_text(" [" + std::string(text) + "]", key);
  }

  // Adds text to the paragraph and hands a waiting annotation to the first word in it. For " one
  // two" the pieces are " ", "one" with the comment, and " two".
  void add_text(std::string_view text, const MarkKey& key) {
    if (pending_anchor_ >= 0) {
      std::size_t begin = 0;
      while (begin < text.size() && is_ascii_space(text[begin])) ++begin;
      // Text of white space alone leaves the comment waiting for the next call.
      if (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && !is_ascii_space(text[end])) ++end;
        MarkKey anchored = key;
        // Taken and reset in one step, so that the comment is put on one word only.
        anchored.anchor = std::exchange(pending_anchor_, -1);
        add_piece(text.substr(0, begin), key);
        add_piece(text.substr(begin, end - begin), anchored);
        add_piece(text.substr(end), key);
        return;
      }
    }
    add_piece(text, key);
  }

  void add_piece(std::string_view text, const MarkKey& key) {
    if (text.empty()) return;
    // Past the limit marks are no longer told apart.
    if (!spans_.empty() && (keys_.back() == key || pieces_ >= kMaxPieces)) {
      spans_.back().text += text;
      return;
    }
    spans_.push_back(Span{std::string(text), marks_of(key), {}});
    keys_.push_back(key);
    ++pieces_;
  }

  // Items gather in list_ until something else follows, so that neighbouring items make one block;
  // this ends that list, if there is one.
  void push_pending_list() {
    if (!list_) return;
    if (list_ordered_) {
      blocks_.emplace_back(ListOrdered{std::move(*list_)});
    } else {
      blocks_.emplace_back(ListUnordered{std::move(*list_)});
    }
    list_.reset();
    ++pieces_;
  }

  // Turns the gathered spans into a list item or a paragraph. Properties are read from the group
  // open now, so what holds at the end of a paragraph counts for the whole of it.
  void end_paragraph(bool last = false) {
    // `last` lets finish() through past the limit; otherwise the text joined by line feeds would
    // never become a block.
    if (pieces_ >= kMaxPieces && !last) {
      if (!spans_.empty()) spans_.back().text.push_back('\n');
      list_text_.clear();
      return;
    }
    std::vector<Span> spans = std::move(spans_);
    // Moved-from containers may still hold something, so they are cleared before the next
    // paragraph.
    spans_.clear();
    keys_.clear();
    const std::string list_text = std::move(list_text_);
    list_text_.clear();
    const Group& g = top();
    const std::string_view marker = trim_white_space(list_text);
    if (g.in_list || !marker.empty()) {
      // A marker such as "1." or "a)" makes the list ordered. A bullet sign does not, nor does a
      // list paragraph without a marker.
      const bool ordered = !marker.empty() && (is_letter(marker.front()) || is_digit(marker.front()));
      // A change between numbered and bulleted items starts a new list.
      if (list_ && list_ordered_ != ordered) push_pending_list();
      if (!list_) {
        list_.emplace();
        list_ordered_ = ordered;
      }
      list_->push_back(ListItem{std::move(spans)});
    } else {
      // The list goes out before the paragraph, which keeps the blocks in the order of the file.
      push_pending_list();
      Paragraph paragraph;
      switch (g.alignment) {
        case Align::Center: paragraph.attrs.align = "center"; break;
        case Align::Right: paragraph.attrs.align = "right"; break;
        case Align::Justify: paragraph.attrs.align = "justify"; break;
        case Align::None: break;
      }
      paragraph.spans = std::move(spans);
      blocks_.emplace_back(std::move(paragraph));
    }
    ++pieces_;
  }

  static bool is_blank_paragraph(const Block& block) {
    const auto* paragraph = std::get_if<Paragraph>(&block);
    if (!paragraph) return false;
    return std::all_of(paragraph->spans.begin(), paragraph->spans.end(), [](const Span& s) {
      // A picture counts as content even though its span may have no text.
      return !s.image && trim_white_space(s.text).empty();
    });
  }

  // Ends the last paragraph, which need not have a "\par" after it, then the open list. Blank
  // paragraphs are cut afterwards, from the end only; those between other blocks stay.
  void finish() {
    take_hex();
    flush();
    if (!spans_.empty() || !list_text_.empty()) end_paragraph(true);
    push_pending_list();
    while (!blocks_.empty() && is_blank_paragraph(blocks_.back())) blocks_.pop_back();
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  const LinkedNotes* notes_ = nullptr;
  bool markup_ = true;

  std::vector<Group> stack_{Group{}};
  std::size_t overflow_ = 0;               // groups open beyond the depth limit
  std::size_t overflow_skipped_from_ = 0;  // the first of them that is a destination, 1-based
  Group before_overflow_;
  std::string pending_;
  std::string hex_;  // escaped bytes not yet decoded: a character may take two
  std::uint32_t skip_ = 0;
  std::optional<char16_t> high_surrogate_;
  // Set by "\*" and cleared at each brace.
  bool ignorable_ = false;
  // True from an opening brace to the first thing read in the group, with "\*" and raw line breaks
  // not counted.
  bool group_start_ = false;

  int ansi_code_page_ = kWindows1252;
  std::int32_t default_font_ = -1;
  // The font table entry being read, which receives the next charset or code page.
  std::int32_t defining_font_ = -1;
  std::unordered_map<std::int32_t, int> fonts_;  // font number to code page
  CodePageDecoder decoder_;

  std::vector<Block> blocks_;
  std::vector<Span> spans_;
  std::vector<MarkKey> keys_;  // one per span of the paragraph
  // Spans, list items and blocks made so far, compared with kMaxPieces; it never goes down.
  std::size_t pieces_ = 0;
  std::string list_text_;
  std::string field_instruction_;
  std::string footnote_;
  std::optional<std::vector<ListItem>> list_;
  bool list_ordered_ = false;

  std::vector<Target> targets_;
  // Upper-case note id to its index in targets_.
  std::unordered_map<std::string, std::int32_t> note_targets_;
  std::vector<Comment> comments_;
  // The comment waiting for the next word, or -1.
  std::int32_t pending_anchor_ = -1;
  // Indexed by Markup, so its size has to match the number of values there.
  std::array<bool, 6> missing_terminator_{};
};

}  // namespace

RtfContent read_rtf(std::string_view bytes, const LinkedNotes* notes) { return Reader(bytes, notes).run(); }

std::vector<Block> rtf_to_blocks(std::string_view bytes) { return read_rtf(bytes).blocks; }

std::string rtf_to_plain_text(std::string_view bytes) {
  std::string text = blocks_to_plain_text(rtf_to_blocks(bytes));
  const std::string_view trimmed = trim_white_space(text);
  // Returns before the pointer arithmetic below, which needs a view that points into `text`. For "
  // a \n" the trimmed part starts at 2 and is 1 long, so 3 characters are kept: "  a".
  if (trimmed.empty()) return {};
  // Only the end is trimmed: leading white space is the writer's.
  text.resize(static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
  return text;
}

}  // namespace wrenmoor::rtf

#include "vocabulary_project.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>
#include <unordered_set>

#include <unicode/uchar.h>

#include "json/utf8.h"
#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "sample_project.h"
#include "writing/spelling/builtin_dictionaries.h"

namespace wrenmoor::bench {

namespace {

constexpr std::array<std::string_view, 60> kCommonWords = {
    "the",   "of",    "and",  "a",     "to",    "in",    "he",    "was",   "that",  "it",    "his",   "her",
    "with",  "she",   "as",   "had",   "for",   "at",    "on",    "not",   "be",    "but",   "by",    "from",
    "they",  "you",   "all",  "were",  "which", "there", "this",  "one",   "said",  "have",  "we",    "him",
    "what",  "so",    "when", "would", "into",  "no",    "out",   "could", "them",  "been",  "if",    "up",
    "then",  "more",  "some", "now",   "only",  "like",  "over",  "time",  "very",  "night", "eyes",  "door"};

struct Vocabulary {
  std::vector<std::string> words;  // by rank
  std::vector<bool> possessive;    // the word list allows "’s"
  std::vector<double> cumulative;  // Zipf weights
};

Vocabulary load_vocabulary(const VocabularyShape& shape, std::mt19937& random) {
  const std::string_view dic = builtin_dictionary_texts(SpellLanguage::En).dic;
  std::vector<std::pair<std::string, bool>> stems;
  std::size_t line_start = dic.find('\n') + 1;
  while (line_start < dic.size()) {
    std::size_t line_end = dic.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = dic.size();
    std::string_view line = dic.substr(line_start, line_end - line_start);
    line_start = line_end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t slash = line.find('/');
    const std::string_view stem = line.substr(0, slash);
    const std::string_view flags = slash == std::string_view::npos ? "" : line.substr(slash + 1);
    if (stem.size() < 2 || stem.size() > 14) continue;
    if (!std::all_of(stem.begin(), stem.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
    if (stem == shape.marker || stem == "lamplight") continue;
    stems.emplace_back(std::string(stem), flags.find('M') != std::string_view::npos);
  }
  std::shuffle(stems.begin(), stems.end(), random);
  stems.resize(std::min<std::size_t>(stems.size(), 40'000));
  Vocabulary v;
  for (std::string_view common : kCommonWords) {
    v.words.emplace_back(common);
    v.possessive.push_back(false);
  }
  const std::unordered_set<std::string_view> common(kCommonWords.begin(), kCommonWords.end());
  for (auto& [stem, possessive] : stems) {
    if (common.contains(stem)) continue;
    v.words.push_back(std::move(stem));
    v.possessive.push_back(possessive);
  }
  double sum = 0;
  for (std::size_t rank = 0; rank < v.words.size(); ++rank) {
    sum += 1.0 / static_cast<double>(rank + 1);
    v.cumulative.push_back(sum);
  }
  return v;
}

class Writer {
 public:
  Writer(const Vocabulary& vocabulary, std::uint32_t seed) : v_(vocabulary), random_(seed) {}

  std::uint32_t next(std::uint32_t bound) { return static_cast<std::uint32_t>(random_() % bound); }

  Uuid id() { return seeded_id(random_); }

  // One word: mostly as listed, sometimes possessive, about 3 % mistyped.
  std::string word() {
    std::uniform_real_distribution<double> pick(0.0, v_.cumulative.back());
    const auto found = static_cast<std::size_t>(
        std::lower_bound(v_.cumulative.begin(), v_.cumulative.end(), pick(random_)) - v_.cumulative.begin());
    const std::size_t rank = std::min(found, v_.words.size() - 1);
    std::string w = v_.words[rank];
    if (next(100) < 3 && w.size() >= 4) return mistyped(std::move(w));
    if (v_.possessive[rank] && next(25) == 0) w += "\xE2\x80\x99s";
    return w;
  }

  // A sentence of `words` words (the marker among them `markers` times).
  std::string sentence(int words, int markers, const std::string& marker) {
    std::string s;
    const bool spoken = next(6) == 0;
    if (spoken) s += "\xE2\x80\x9C";
    for (int i = 0; i < words; ++i) {
      if (i > 0) s += next(10) == 0 ? ", " : " ";
      std::string w = markers > 0 && next(static_cast<std::uint32_t>(words - i)) < static_cast<std::uint32_t>(markers)
                          ? (--markers, marker)
                          : word();
      if (i == 0 && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 32);
      s += w;
    }
    static constexpr std::array<std::string_view, 4> kEnds = {".", ".", "?", "!"};
    s += kEnds[next(4)];
    if (spoken) s += "\xE2\x80\x9D";
    return s;
  }

 private:
  std::string mistyped(std::string w) {
    const std::size_t at = 1 + next(static_cast<std::uint32_t>(w.size() - 2));
    switch (next(3)) {
      case 0: std::swap(w[at], w[at + 1]); break;
      case 1: w.erase(at, 1); break;
      default: w.insert(at, 1, w[at]); break;
    }
    return w;
  }

  const Vocabulary& v_;
  std::mt19937 random_;
};

Timestamp fixed_time(std::int64_t offset) { return Timestamp{1718100000 + offset, 0}; }

// A scene's paragraphs: sentences of 6 to 20 words, 30 to 70 words each,
// one span in five marked.
std::vector<Block> scene_blocks(Writer& w, int words, int markers, const std::string& marker) {
  std::vector<Block> blocks;
  while (words > 0) {
    Paragraph p;
    int left = std::min(words, 30 + static_cast<int>(w.next(41)));
    words -= left;
    while (left > 0) {
      const int n = std::min(left, 6 + static_cast<int>(w.next(15)));
      const int placed = words == 0 && left == n ? markers : std::min(markers, static_cast<int>(w.next(2)));
      markers -= placed;
      Span span{w.sentence(n, placed, marker) + (left > n ? " " : ""), {}, {}};
      if (w.next(5) == 0) span.marks.push_back(Mark::plain(w.next(2) == 0 ? MarkKind::Italic : MarkKind::Bold));
      p.spans.push_back(std::move(span));
      left -= n;
    }
    blocks.emplace_back(std::move(p));
  }
  return blocks;
}

// Letters and combining marks make words, as the editor reads them.
bool is_letter(char32_t c) {
  const auto cp = static_cast<UChar32>(c);
  return u_isUAlphabetic(cp) || (U_GET_GC_MASK(cp) & U_GC_M_MASK) != 0;
}

bool is_apostrophe(char32_t c) { return c == '\'' || c == 0x2019; }

}  // namespace

Project build_vocabulary_project(const VocabularyShape& shape) {
  std::mt19937 random(shape.seed);
  const Vocabulary vocabulary = load_vocabulary(shape, random);
  Writer w(vocabulary, shape.seed + 1);
  Project project = new_project(new_project_manifest("Vocabulary Novel", std::string("A. Writer"), "blank", "General"));
  project.manifest.config.spell_language = "en";
  const Uuid draft = *find_root(project, DocumentKind::DraftRoot);
  const int chapters = std::max(1, shape.scenes / 100);
  std::int64_t clock = 1;
  for (int c = 0; c < chapters; ++c) {
    Document chapter = new_document("Chapter " + std::to_string(c + 1), DocumentKind::Folder, draft);
    chapter.id = w.id();
    chapter.created_at = chapter.modified_at = fixed_time(clock++);
    const Uuid chapter_id = add_document(project, std::move(chapter));
    const int scenes = shape.scenes / chapters + (c < shape.scenes % chapters ? 1 : 0);
    for (int s = 0; s < scenes; ++s) {
      Document scene = new_document("Scene " + std::to_string(c + 1) + "." + std::to_string(s + 1),
                                    DocumentKind::Document, chapter_id);
      scene.id = w.id();
      scene.synopsis = w.sentence(12, 0, shape.marker);
      scene.notes = w.next(3) == 0 ? w.sentence(20, 0, shape.marker) : "";
      scene.created_at = scene.modified_at = fixed_time(clock++);
      scene.content.blocks = scene_blocks(w, shape.words_per_scene, shape.markers_per_scene, shape.marker);
      scene.word_count = content_word_count(scene.content);
      add_document(project, std::move(scene));
    }
  }
  return project;
}

std::vector<std::string> editor_words(const Project& project, std::size_t limit, std::size_t skip) {
  std::vector<std::string> words;
  std::unordered_set<std::string> seen;
  std::string text;
  for (const auto& [id, document] : project.documents) {
    text.clear();
    append_plain_text(text, document.content.blocks);
    std::size_t i = 0;
    while (i < text.size()) {
      const std::size_t start = i;
      auto c = next_code_point(text, i);
      if (!c || !is_letter(*c)) continue;
      // Letters, and apostrophes with letters on both sides.
      for (std::size_t end = i; i < text.size(); i = end) {
        auto next = next_code_point(text, end);
        if (next && is_letter(*next)) continue;
        std::size_t after = end;
        auto following = after < text.size() ? next_code_point(text, after) : std::nullopt;
        if (next && is_apostrophe(*next) && following && is_letter(*following)) {
          end = after;
          continue;
        }
        break;
      }
      std::string word = text.substr(start, i - start);
      if (seen.insert(word).second) {
        if (skip > 0) {
          --skip;
        } else {
          words.push_back(std::move(word));
          if (words.size() == limit) return words;
        }
      }
    }
  }
  return words;
}

}  // namespace wrenmoor::bench

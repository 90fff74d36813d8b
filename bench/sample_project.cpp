/*
 * Builds a whole project in memory from one seeded random engine. The builder inserts the three
 * root folders first, then each chapter under the draft root and its scenes under that chapter, so
 * a parent is in the project before its children. Ids, wording, marks and optional parts all draw
 * from the same engine in program order, so adding, dropping or moving a single draw changes
 * everything generated after it. Times come from a counter instead of the system clock.
 */
#include "sample_project.h"

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "project/model/binder.h"
#include "project/model/plain_text.h"

namespace wrenmoor::bench {

namespace {

constexpr std::array<std::string_view, 64> kWords = {
    "the",     "of",      "and",     "a",        "to",     "in",      "she",     "was",    "he",      "that",
    "it",      "with",    "her",     "his",      "on",     "for",     "as",      "had",    "at",      "by",
    "from",    "they",    "but",     "not",      "what",   "all",     "were",    "when",   "there",   "said",
    "river",   "window",  "morning", "silence",  "letter", "garden",  "shadow",  "voice",  "stone",   "light",
    "remember", "quietly", "beneath", "whispered", "night", "cold",   "harbour", "lantern", "footsteps", "door",
    "mother",  "city",    "road",    "winter",   "across", "against", "rain",    "ship",   "old",     "dark",
    "años",    "canción", "mañana",  "corazón"};

// Pass it by reference: a copy would replay the same draws and so repeat ids and text.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // Takes the remainder of the raw engine output, whose sequence the C++ standard fixes, while the
  // standard distributions may differ between libraries. `bound` must not be zero.
  std::uint32_t next(std::uint32_t bound) { return static_cast<std::uint32_t>(random_() % bound); }

  Uuid id() { return seeded_id(random_); }

  // A sentence of `words` words with a capital letter and an end mark.
  std::string sentence(int words) {
    std::string s;
    for (int i = 0; i < words; ++i) {
      if (i > 0) s += next(9) == 0 ? ", " : " ";
      s += kWords[next(kWords.size())];
    }
    // Only an ASCII first byte is raised, which is enough because even the accented words in the
    // list start with a plain letter.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    s += next(7) == 0 ? "?" : ".";
    return s;
  }

 private:
  std::mt19937 random_;
};

}  // namespace

Uuid seeded_id(std::mt19937& random) {
  Uuid u;
  for (auto& b : u.bytes) b = static_cast<std::uint8_t>(random());
  // Sets the version and variant bits over the random ones: 0xFF becomes 0x4F here and 0xBF in
  // byte 8.
  u.bytes[6] = static_cast<std::uint8_t>((u.bytes[6] & 0x0F) | 0x40);
  u.bytes[8] = static_cast<std::uint8_t>((u.bytes[8] & 0x3F) | 0x80);
  return u;
}

namespace {

Timestamp fixed_time(std::int64_t offset) { return Timestamp{1714558830 + offset, 0}; }

// A paragraph of about `words` words; one span in four carries a mark.
Paragraph paragraph(Generator& g, int words) {
  Paragraph p;
  int left = words;
  while (left > 0) {
    // A span takes 4 to 13 words, or what is left. With 20 words, a draw of 7 gives 11 and leaves
    // 9; a draw of 8 then asks for 12 and gets 9, with no trailing space as it is the last.
    const int n = std::min(left, 4 + static_cast<int>(g.next(10)));
    Span span{g.sentence(n) + (left > n ? " " : ""), {}, {}};
    switch (g.next(8)) {
      case 0: span.marks.push_back(Mark::plain(MarkKind::Italic)); break;
      case 1: span.marks.push_back(Mark::plain(MarkKind::Bold)); break;
      case 2:
        span.marks.push_back(Mark::font_family("Georgia"));
        span.marks.push_back(Mark::font_size(12.5f));
        break;
      default: break;
    }
    p.spans.push_back(std::move(span));
    left -= n;
  }
  if (g.next(5) == 0) p.attrs.indent_first = 18.0f;
  return p;
}

}  // namespace

Project build_sample_project(const SampleProjectShape& shape) {
  Generator g(shape.seed);
  Manifest manifest;
  manifest.project_id = g.id();
  manifest.name = "Sample Novel";
  manifest.author = "A. Writer";
  manifest.created_at = fixed_time(0);
  manifest.modified_at = fixed_time(0);
  Project project;
  project.manifest = manifest;
  const std::pair<const char*, DocumentKind> roots[] = {
      {"Manuscript", DocumentKind::DraftRoot}, {"Research", DocumentKind::ResearchRoot}, {"Trash", DocumentKind::TrashRoot}};
  Uuid draft;
  std::int32_t root_order = 0;
  for (const auto& [title, kind] : roots) {
    Document root;
    root.id = g.id();
    root.title = title;
    root.kind = kind;
    root.order = root_order++;
    root.created_at = root.modified_at = fixed_time(0);
    if (kind == DocumentKind::DraftRoot) draft = root.id;
    insert_document(project, std::move(root));
  }
  // Roots hold offset 0, so the first chapter gets 1 and its first scene 2.
  std::int64_t clock = 1;
  for (int c = 0; c < shape.chapters; ++c) {
    Document chapter;
    chapter.id = g.id();
    chapter.title = "Chapter " + std::to_string(c + 1);
    chapter.kind = DocumentKind::Folder;
    chapter.parent = draft;
    chapter.order = c;
    chapter.labels = {"Chapter"};
    chapter.created_at = chapter.modified_at = fixed_time(clock++);
    // Kept before the move below, since the scenes need it as their parent.
    const Uuid chapter_id = chapter.id;
    insert_document(project, std::move(chapter));
    for (int s = 0; s < shape.scenes_per_chapter; ++s) {
      Document scene;
      scene.id = g.id();
      scene.title = "Scene " + std::to_string(c + 1) + "." + std::to_string(s + 1);
      scene.parent = chapter_id;
      scene.order = s;
      scene.synopsis = g.sentence(12);
      scene.notes = g.next(3) == 0 ? g.sentence(20) : "";
      // Indices 30 to 59, "river" to "dark", which leaves out the short common words and the
      // accented ones.
      scene.labels = {"Scene", std::string(kWords[30 + g.next(30)])};
      scene.created_at = scene.modified_at = fixed_time(clock++);
      int left = shape.words_per_scene;
      if (s == 0) scene.content.blocks.push_back(Heading{2, {}, {Span{scene.title, {}, {}}}});
      while (left > 0) {
        const int n = std::min(left, 30 + static_cast<int>(g.next(40)));
        scene.content.blocks.push_back(paragraph(g, n));
        left -= n;
      }
      if (g.next(10) == 0) {
        const Uuid comment = g.id();
        // The last block is a paragraph with at least one span only if `words_per_scene` is above
        // zero, and only while the divider is still to be added. The anchor and the comment share
        // one id, which ties them together.
        auto& first = std::get<Paragraph>(scene.content.blocks.back());
        first.spans.front().marks.push_back(Mark::comment_anchor(comment));
        scene.comments.push_back(Comment{comment, g.sentence(8), false, fixed_time(clock), fixed_time(clock)});
      }
      if (s + 1 < shape.scenes_per_chapter && g.next(6) == 0) scene.content.blocks.push_back(Divider{""});
      // Words are counted from the content; heading words count as well.
      scene.word_count = content_word_count(scene.content);
      insert_document(project, std::move(scene));
    }
  }
  project.session_started_at = fixed_time(0);
  return project;
}

}  // namespace wrenmoor::bench

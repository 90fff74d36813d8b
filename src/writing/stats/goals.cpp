#include "writing/stats/goals.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "project/model/binder.h"
#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

bool counts_words(const Document& document) {
  return document.kind == DocumentKind::Document || document.kind == DocumentKind::Research;
}

}  // namespace

std::uint32_t manuscript_word_count(const Project& project) {
  // Called after every text save, on projects of thousands of documents: one
  // pass adds up the words under each parent, then the parents are placed in
  // the tree, each chain of parents followed once.
  std::unordered_map<Uuid, std::uint64_t> words_under;
  std::uint64_t top_level_words = 0;
  const Document* root = nullptr;
  for (const auto& [id, document] : project.documents) {
    if (document.kind == DocumentKind::DraftRoot && !root) root = &document;
    if (!counts_words(document)) continue;
    if (document.parent) {
      words_under[*document.parent] += document.word_count;
    } else {
      top_level_words += document.word_count;
    }
  }
  std::uint64_t total = root ? 0 : top_level_words;
  SubtreeTest in_manuscript(project, root ? std::optional<Uuid>(root->id) : std::nullopt);
  for (const auto& [parent, words] : words_under) {
    if (in_manuscript.contains(parent)) total += words;
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

WritingGoals compute_goals(const Project& project, const Date& today) {
  const ProjectConfig& config = project.manifest.config;
  WritingGoals goals;
  goals.project_goal = config.project_word_goal;
  goals.session_goal = config.session_word_goal;
  goals.deadline = config.deadline;
  goals.manuscript_words = manuscript_word_count(project);
  goals.session_added = project.session_added;
  goals.session_removed = project.session_removed;
  goals.session_started_at = project.session_started_at;
  if (auto it = project.stats.find(today); it != project.stats.end()) goals.today_added = it->second.added;
  if (config.deadline) {
    const std::int64_t days_left = config.deadline->day_number() - today.day_number() + 1;
    goals.days_left = days_left;
    if (goals.project_goal > 0 && days_left >= 1) {
      const std::uint64_t remaining =
          goals.project_goal > goals.manuscript_words ? goals.project_goal - goals.manuscript_words : 0;
      const auto days = static_cast<std::uint64_t>(days_left);
      goals.words_per_day = static_cast<std::uint32_t>((remaining + days - 1) / days);
    }
  }
  return goals;
}

namespace {

constexpr std::array<std::string_view, 3> kGoalsArgsFields = {"project_goal", "session_goal", "deadline"};

}  // namespace

json::Result<WritingGoalsArgs> read_writing_goals_args(const json::Value& v) {
  auto r = json::StructReader::open(v, "WritingGoalsArgs", kGoalsArgsFields);
  if (!r) return std::unexpected(std::move(r.error()));
  WritingGoalsArgs args;
  auto project_goal = r->required("project_goal", json::read_u32);
  if (!project_goal) return std::unexpected(std::move(project_goal.error()));
  auto session_goal = r->required("session_goal", json::read_u32);
  if (!session_goal) return std::unexpected(std::move(session_goal.error()));
  auto deadline = r->optional(
      "deadline", [](const json::Value& x) { return json::read_optional(x, json::read_string); },
      std::optional<std::string>{});
  if (!deadline) return std::unexpected(std::move(deadline.error()));
  if (auto done = r->finish(); !done) return std::unexpected(std::move(done.error()));
  args.project_goal = *project_goal;
  args.session_goal = *session_goal;
  args.deadline = std::move(*deadline);
  return args;
}

AppResult<std::optional<Date>> parse_deadline(const std::optional<std::string>& text) {
  if (!text) return std::optional<Date>{};
  const std::string_view trimmed = trim_white_space(*text);
  if (trimmed.empty()) return std::optional<Date>{};
  auto date = parse_date(trimmed);
  if (!date) return std::unexpected(AppError::other("invalid deadline: " + std::string(trimmed)));
  return std::optional<Date>{*date};
}

void set_writing_goals(Project& project, std::uint32_t project_goal, std::uint32_t session_goal,
                       std::optional<Date> deadline, Timestamp now) {
  ProjectConfig& config = project.manifest.config;
  config.project_word_goal = std::min(project_goal, kMaxProjectWordGoal);
  config.session_word_goal = std::min(session_goal, kMaxSessionWordGoal);
  config.deadline = deadline;
  project.manifest.modified_at = now;
}

void reset_writing_session(Project& project, Timestamp now) {
  project.session_started_at = now;
  project.session_added = 0;
  project.session_removed = 0;
}

void write_goals(json::Writer& w, const WritingGoals& g) {
  w.begin_object();
  w.key("project_goal").u64(g.project_goal).key("session_goal").u64(g.session_goal);
  w.key("deadline");
  if (g.deadline) {
    w.date(*g.deadline);
  } else {
    w.null();
  }
  w.key("manuscript_words").u64(g.manuscript_words);
  w.key("session_added").u64(g.session_added).key("session_removed").u64(g.session_removed);
  w.key("session_started_at").timestamp(g.session_started_at);
  w.key("today_added").u64(g.today_added);
  w.key("days_left");
  if (g.days_left) {
    w.i64(*g.days_left);
  } else {
    w.null();
  }
  w.key("words_per_day");
  if (g.words_per_day) {
    w.u64(*g.words_per_day);
  } else {
    w.null();
  }
  w.end_object();
}

std::string serialize_goals(const WritingGoals& goals) {
  return json::compact_text([&](json::Writer& w) { write_goals(w, goals); });
}

}  // namespace wrenmoor

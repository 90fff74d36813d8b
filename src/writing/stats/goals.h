#pragma once
// Writing goals and progress: the manuscript's words against the project
// goal and its deadline, and the words of the current writing session.
#include <cstdint>
#include <optional>
#include <string>

#include "base/error.h"
#include "json/read.h"
#include "json/time.h"
#include "json/value.h"
#include "json/write.h"
#include "project/model/project.h"

namespace wrenmoor {

inline constexpr std::uint32_t kMaxProjectWordGoal = 100'000'000;
inline constexpr std::uint32_t kMaxSessionWordGoal = 10'000'000;

struct WritingGoals {
  std::uint32_t project_goal = 0;
  std::uint32_t session_goal = 0;
  std::optional<Date> deadline;
  std::uint32_t manuscript_words = 0;
  std::uint32_t session_added = 0;
  std::uint32_t session_removed = 0;
  Timestamp session_started_at;
  std::uint32_t today_added = 0;
  std::optional<std::int64_t> days_left;      // today included: 1 on the deadline itself
  std::optional<std::uint32_t> words_per_day;  // rounded up; only with a goal and days left
  bool operator==(const WritingGoals&) const = default;
};

// The words of the text and research documents below the Manuscript root at
// any depth (the whole tree when there is none), saturating at 32 bits.
std::uint32_t manuscript_word_count(const Project& project);

WritingGoals compute_goals(const Project& project, const Date& today);

// The argument of set_writing_goals.
struct WritingGoalsArgs {
  std::uint32_t project_goal = 0;
  std::uint32_t session_goal = 0;
  std::optional<std::string> deadline;
};

json::Result<WritingGoalsArgs> read_writing_goals_args(const json::Value& v);

// Blank or absent: no deadline. A text that is not a date is refused with
// "invalid deadline: " and the trimmed text.
AppResult<std::optional<Date>> parse_deadline(const std::optional<std::string>& text);

// Stores the goals, clamped to their limits, and stamps the project.
void set_writing_goals(Project& project, std::uint32_t project_goal, std::uint32_t session_goal,
                       std::optional<Date> deadline, Timestamp now = Timestamp::now());

// Starts the session counters again; nothing that is saved changes.
void reset_writing_session(Project& project, Timestamp now = Timestamp::now());

void write_goals(json::Writer& w, const WritingGoals& goals);
std::string serialize_goals(const WritingGoals& goals);

}  // namespace wrenmoor

#include "writing/stats/goals.h"

#include <gtest/gtest.h>

#include <limits>

#include "../time_zone.h"
#include "project/model/binder.h"
#include "project/model/manifest.h"

namespace wrenmoor {
namespace {

class Goals : public ::testing::Test {
 protected:
  Goals() : project(new_project(new_project_manifest("Book", std::nullopt, "blank", "General"))) {
    manuscript = *find_root(project, DocumentKind::DraftRoot);
    chapter = add_document(project, new_text_document("Chapter", manuscript, ""));
  }
  void set_words(const Uuid& id, std::uint32_t words) { project.find(id)->word_count = words; }

  Project project;
  Uuid manuscript, chapter;
  const Date today{2025, 6, 10};
};

TEST_F(Goals, DaysLeftAndWordsPerDay) {
  const struct {
    std::uint32_t goal;
    std::uint32_t words;
    std::optional<int> deadline_in;  // days after today
    std::optional<std::int64_t> days_left;
    std::optional<std::uint32_t> words_per_day;
  } cases[] = {
      {50'000, 20'000, 9, 10, 3'000},
      {50'000, 19'999, 9, 10, 3'001},  // rounded up
      {50'000, 20'000, 0, 1, 30'000},  // the deadline is today
      {50'000, 20'000, -1, 0, std::nullopt},
      {50'000, 20'000, -30, -29, std::nullopt},
      {50'000, 60'000, 3, 4, 0},  // already reached
      {0, 20'000, 5, 6, std::nullopt},
      {50'000, 20'000, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    set_words(chapter, c.words);
    project.manifest.config.project_word_goal = c.goal;
    project.manifest.config.deadline = c.deadline_in ? std::optional(today.plus_days(*c.deadline_in)) : std::nullopt;
    const WritingGoals goals = compute_goals(project, today);
    EXPECT_EQ(goals.manuscript_words, c.words);
    EXPECT_EQ(goals.deadline, project.manifest.config.deadline);
    EXPECT_EQ(goals.days_left, c.days_left) << c.goal << " " << c.words;
    EXPECT_EQ(goals.words_per_day, c.words_per_day) << c.goal << " " << c.words;
  }
}

TEST_F(Goals, CalendarDaysWhateverTheClockDoes) {
  // New York moves its clocks on 9 March 2025: still one day a date.
  const testing::ScopedTimeZone zone("America/New_York");
  project.manifest.config.deadline = Date{2025, 3, 10};
  EXPECT_EQ(compute_goals(project, Date{2025, 3, 8}).days_left, 3);
  EXPECT_EQ(compute_goals(project, Date{2025, 3, 10}).days_left, 1);
}

TEST_F(Goals, TodayAndTheSession) {
  project.stats[today] = {120, 30};
  project.stats[today.plus_days(-1)] = {999, 0};
  project.session_added = 7;
  project.session_removed = 3;
  const WritingGoals goals = compute_goals(project, today);
  EXPECT_EQ(goals.today_added, 120u);
  EXPECT_EQ(goals.session_added, 7u);
  EXPECT_EQ(goals.session_removed, 3u);
  EXPECT_EQ(compute_goals(project, today.plus_days(1)).today_added, 0u);

  const Timestamp later{project.session_started_at.seconds + 100, 0};
  const Timestamp modified = project.manifest.modified_at;
  reset_writing_session(project, later);
  EXPECT_EQ(project.session_started_at, later);
  EXPECT_EQ(project.session_added, 0u);
  EXPECT_EQ(project.session_removed, 0u);
  EXPECT_EQ(project.manifest.modified_at, modified);
  EXPECT_EQ(project.stats.at(today), (DayStats{120, 30}));
}

TEST_F(Goals, ManuscriptWordsCountTextAndResearchBelowTheManuscriptOnly) {
  const Uuid research_root = *find_root(project, DocumentKind::ResearchRoot);
  const Uuid trash = *find_root(project, DocumentKind::TrashRoot);
  const Uuid part = add_document(project, new_document("Part", DocumentKind::Folder, manuscript));
  const Uuid scene = add_document(project, new_text_document("Scene", part, ""));
  const Uuid inner_note = add_document(project, new_research_document("Note", scene, ""));
  const Uuid outside = add_document(project, new_research_document("Outside", research_root, ""));
  const Uuid trashed = add_document(project, new_text_document("Old", trash, ""));
  for (auto [id, words] : {std::pair{chapter, 10u}, {part, 1000u}, {scene, 20u}, {inner_note, 300u},
                           {outside, 4000u}, {trashed, 50000u}, {manuscript, 7u}}) {
    set_words(id, words);
  }
  EXPECT_EQ(manuscript_word_count(project), 330u);

  // A root that a damaged file makes its own descendant still ends.
  project.find(manuscript)->parent = scene;
  EXPECT_EQ(manuscript_word_count(project), 330u);
  // Without a Manuscript root the whole tree counts.
  project.find(manuscript)->parent.reset();
  project.find(manuscript)->kind = DocumentKind::Folder;
  EXPECT_EQ(manuscript_word_count(project), 54'330u);
  set_words(outside, std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(manuscript_word_count(project), std::numeric_limits<std::uint32_t>::max());
}

TEST_F(Goals, SetClampsAndStamps) {
  const Timestamp now{1'800'000'000, 0};
  set_writing_goals(project, 250'000'000, 20'000'000, Date{2026, 1, 1}, now);
  EXPECT_EQ(project.manifest.config.project_word_goal, 100'000'000u);
  EXPECT_EQ(project.manifest.config.session_word_goal, 10'000'000u);
  EXPECT_EQ(project.manifest.config.deadline, (Date{2026, 1, 1}));
  EXPECT_EQ(project.manifest.modified_at, now);
  set_writing_goals(project, 5, 6, std::nullopt, now);
  EXPECT_EQ(project.manifest.config.deadline, std::nullopt);
}

TEST(GoalsArgs, DeadlineTexts) {
  EXPECT_EQ(parse_deadline(std::nullopt).value(), std::nullopt);
  EXPECT_EQ(parse_deadline(" \u3000\t").value(), std::nullopt);
  EXPECT_EQ(parse_deadline(" 2025-06-01\n").value(), (Date{2025, 6, 1}));
  EXPECT_EQ(parse_deadline(" 2025-02-30 ").error().text(), "invalid deadline: 2025-02-30");
  EXPECT_EQ(parse_deadline("soon").error().text(), "invalid deadline: soon");
}

TEST(GoalsArgs, ReadsTheArgumentRecord) {
  const auto read = [](const char* text) {
    auto r = read_writing_goals_args(*json::parse(text));
    return r ? std::to_string(r->project_goal) + "/" + std::to_string(r->session_goal) + "/" +
                   r->deadline.value_or("none")
             : r.error();
  };
  EXPECT_EQ(read(R"({"project_goal":1,"session_goal":2})"), "1/2/none");
  EXPECT_EQ(read(R"({"project_goal":1,"session_goal":2,"deadline":null})"), "1/2/none");
  EXPECT_EQ(read(R"({"project_goal":1,"session_goal":2,"deadline":"x"})"), "1/2/x");
  EXPECT_EQ(read(R"({"session_goal":2})"), "missing field `project_goal`");
  EXPECT_EQ(read(R"({"project_goal":-1,"session_goal":2})"), "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(read(R"({"project_goal":1.5,"session_goal":2})"), "invalid type: floating point `1.5`, expected u32");
  EXPECT_EQ(read(R"({"project_goal":4294967296,"session_goal":2})"),
            "invalid value: integer `4294967296`, expected u32");
}

}  // namespace
}  // namespace wrenmoor

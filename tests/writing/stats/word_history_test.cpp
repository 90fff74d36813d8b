#include "writing/stats/word_history.h"

#include <gtest/gtest.h>

#include <limits>

#include "project/model/binder.h"
#include "project/model/manifest.h"

namespace wrenmoor {
namespace {

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

TEST(RecordWordDelta, SaturatesAndSkipsWhatDoesNotCount) {
  Project p = new_project(new_project_manifest("Book", std::nullopt, "blank", "General"));
  Uuid draft;
  for (const auto& [id, d] : p.documents)
    if (d.kind == DocumentKind::DraftRoot) draft = id;
  const Uuid text = add_document(p, new_text_document("T", draft, "x"));
  const Uuid folder = add_document(p, new_document("F", DocumentKind::Folder, draft));
  const Date day{2024, 6, 1};
  const Date next{2024, 6, 2};

  record_word_delta(p, text, 0, day);
  record_word_delta(p, folder, 50, day);
  record_word_delta(p, draft, 50, day);
  record_word_delta(p, Uuid::new_v4(), 50, day);
  EXPECT_TRUE(p.stats.empty());

  // Each day has its own entry; the session counters run across days.
  record_word_delta(p, text, 300, day);
  record_word_delta(p, text, -100, day);
  record_word_delta(p, text, 7, next);
  EXPECT_EQ(p.stats.at(day), (DayStats{300, 100}));
  EXPECT_EQ(p.stats.at(next), (DayStats{7, 0}));
  EXPECT_EQ(p.session_added, 307u);
  EXPECT_EQ(p.session_removed, 100u);

  // Beyond 32 bits every counter stops at its maximum, also for the
  // smallest signed change.
  record_word_delta(p, text, std::numeric_limits<std::int64_t>::max(), day);
  record_word_delta(p, text, std::numeric_limits<std::int64_t>::min(), day);
  record_word_delta(p, text, 1, day);
  EXPECT_EQ(p.stats.at(day), (DayStats{kMax, kMax}));
  EXPECT_EQ(p.session_added, kMax);
  EXPECT_EQ(p.session_removed, kMax);
}

}  // namespace
}  // namespace wrenmoor

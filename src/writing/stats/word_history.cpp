#include "writing/stats/word_history.h"

#include <algorithm>
#include <limits>

#include "project/model/binder.h"

namespace wrenmoor {

namespace {

void add_saturating(std::uint32_t& counter, std::uint64_t amount) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  counter = static_cast<std::uint32_t>(std::min<std::uint64_t>(kMax, counter + std::min(amount, kMax)));
}

}  // namespace

void record_word_delta(Project& project, const Uuid& document_id, std::int64_t change, const Date& day) {
  if (change == 0) return;
  if (lies_in_trash(project, document_id)) return;
  const Document* document = project.find(document_id);
  if (!document || (document->kind != DocumentKind::Document && document->kind != DocumentKind::Research)) return;
  DayStats& entry = project.stats[day];
  if (change > 0) {
    const auto gain = static_cast<std::uint64_t>(change);
    add_saturating(entry.added, gain);
    add_saturating(project.session_added, gain);
  } else {
    // The magnitude of INT64_MIN does not fit a signed number.
    const std::uint64_t loss = 0 - static_cast<std::uint64_t>(change);
    add_saturating(entry.removed, loss);
    add_saturating(project.session_removed, loss);
  }
}

void record_word_delta(Project& project, const Uuid& document_id, std::int64_t change) {
  record_word_delta(project, document_id, change, Date::today_local());
}

}  // namespace wrenmoor

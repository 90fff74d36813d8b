#pragma once
// The day-by-day word history and the writing-session counters, fed by every
// text save of a document.
#include <cstdint>

#include "json/time.h"
#include "json/uuid.h"
#include "project/model/project.h"

namespace wrenmoor {

// Adds one document's change of word count to the day's history entry and
// to the session counters: a gain to the words added, a loss to the words
// removed, saturating at the 32-bit maximum. Only text and research
// documents outside the Trash count; anything else is skipped silently.
void record_word_delta(Project& project, const Uuid& document_id, std::int64_t change, const Date& day);
// The same for today's local calendar day.
void record_word_delta(Project& project, const Uuid& document_id, std::int64_t change);

}  // namespace wrenmoor

#include "writing/text/lowered_offsets.h"

#include "base/lower_case.h"
#include "json/utf8.h"

namespace wrenmoor {

std::size_t offset_before_lowering(std::string_view text, std::size_t lowered, bool round_up) {
  std::size_t source = 0, target = 0;
  while (source < text.size()) {
    if (target == lowered) return source;
    // ASCII keeps its length: a run is crossed in one step.
    std::size_t run = source;
    while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    if (run > source) {
      if (target + (run - source) >= lowered) return source + (lowered - target);
      target += run - source;
      source = run;
      continue;
    }
    std::size_t next = source;
    auto c = next_code_point(text, next);
    // A byte that is no character is copied as it is.
    const std::size_t length = c ? lower_case_length(*c) : 1;
    if (target + length > lowered) return round_up ? next : source;
    target += length;
    source = next;
  }
  return text.size();
}

}  // namespace wrenmoor

#include "commands/queue.h"

namespace wrenmoor {

void CommandQueue::submit(CommandCall call) {
  pending_.push_back(std::move(call));
  if (busy_) return;  // the running drain below picks it up
  busy_ = true;
  while (!pending_.empty()) {
    CommandCall next = std::move(pending_.front());
    pending_.pop_front();
    router_.dispatch(std::move(next));
  }
  busy_ = false;
}

}  // namespace wrenmoor

#pragma once
// Runs command calls one at a time in arrival order on the window's thread.
// A call that arrives while another runs (a native dialog spins a nested
// event loop) waits in the queue instead of entering the router re-entrantly.
#include <deque>

#include "commands/router.h"

namespace wrenmoor {

class CommandQueue {
 public:
  explicit CommandQueue(CommandRouter& router) : router_(router) {}

  // Call on the window's thread only.
  void submit(CommandCall call);
  bool busy() const { return busy_; }

 private:
  CommandRouter& router_;
  std::deque<CommandCall> pending_;
  bool busy_ = false;
};

}  // namespace wrenmoor

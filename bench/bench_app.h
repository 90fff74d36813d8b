#pragma once
// The program stand-in that benchmarks hand to the command router: dialogs
// answer from a queue and nothing ends the process.
#include "commands/router.h"
#include "platform/dialogs.h"

namespace wrenmoor::bench {

class BenchApp : public AppHandle {
 public:
  Dialogs& dialogs() override { return dialogs_; }
  void exit(int) override {}
  QueuedDialogs dialogs_;
};

}  // namespace wrenmoor::bench

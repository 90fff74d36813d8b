#pragma once
// The program stand-in that benchmarks hand the router: dialogs answer from
// a queue (cancelled when empty) and exit does nothing.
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

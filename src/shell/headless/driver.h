#pragma once
// The headless driver's line protocol: one JSON object per input line, one
// answer line per input line on the output, in input order (a close that
// ends the run is the one line without an answer).
//   {"cmd":"<name>","args":{...}}        -> {"ok":<reply>} or {"err":"<text>"}
//   {"cmd":"<name>","bytes":"<base64>"}  a raw-bytes payload
//   {"dialog":"<path>"} / {"dialog":null} queues the next native dialog's answer -> {"ok":null}
//   {"close":true}                       the window's close request, then exit 0;
//                                        {"err":"<text>"} instead when the
//                                        window would stay open (unsaved
//                                        changes that could be kept nowhere)
// End of input ends the run without the close handler.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "commands/router.h"
#include "lib/startup.h"
#include "platform/dialogs.h"

namespace wrenmoor {

// The program as a command sees it when there is no window.
class HeadlessApp : public AppHandle {
 public:
  QueuedDialogs& queued_dialogs() { return dialogs_; }
  Dialogs& dialogs() override { return dialogs_; }
  void exit(int code) override;
  std::optional<int> exit_requested() const;
  // Called by exit() besides recording the code (the HTTP mode stops its loop).
  std::function<void(int)> on_exit;

 private:
  QueuedDialogs dialogs_;
  mutable std::mutex mutex_;
  std::optional<int> exit_code_;
};

class LineDriver {
 public:
  LineDriver(Core& core, HeadlessApp& app, std::ostream& out);

  // Handles one input line; a value: the run ends with that exit code.
  std::optional<int> handle_line(std::string_view line);
  // Reads lines until the end of input or an exit; returns the exit code.
  int run(std::istream& in);
  // Blocks until every call has been answered and written.
  void wait_for_answers();

 private:
  void answer_slot(std::uint64_t index, std::string line);
  void write_line(std::string line);  // a line with no call behind it, in order

  Core& core_;
  HeadlessApp& app_;
  std::ostream& out_;
  std::mutex mutex_;
  std::condition_variable settled_;
  std::deque<std::optional<std::string>> slots_;  // answers not yet written, in call order
  std::uint64_t first_slot_ = 0;
};

}  // namespace wrenmoor

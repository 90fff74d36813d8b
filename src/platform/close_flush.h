#pragma once
// The window's close (its close button, Alt+F4, the window manager, a
// signal) first asks the page to push the edits it holds back, and waits a
// bounded time for the answer; only then does the exit save run. Runs on the
// main loop's thread.
#include <chrono>
#include <functional>
#include <memory>

namespace wrenmoor {

class CloseFlush {
 public:
  static constexpr std::chrono::milliseconds kBound{2000};

  // Asks the page; calls `answered` (at most once is needed) when the page
  // has pushed. Returns false when no page can be asked.
  using Ask = std::function<bool(std::function<void()> answered)>;

  CloseFlush() : CloseFlush(kBound) {}
  explicit CloseFlush(std::chrono::milliseconds bound) : bound_(bound) {}
  ~CloseFlush();
  CloseFlush(const CloseFlush&) = delete;
  CloseFlush& operator=(const CloseFlush&) = delete;

  // Starts the close once: `finish` runs exactly once, after the page's
  // answer, at the bound, or at once when there is no page to ask. Later
  // calls while or after closing do nothing.
  void start(const Ask& ask, std::function<void()> finish);
  bool started() const { return state_ != nullptr; }
  // From `finish`, when the window stays open after all (the exit save
  // found unsaved changes it could keep nowhere): the next request starts
  // a close afresh, asking the page again.
  void reopen() { state_.reset(); }

 private:
  struct State;
  std::chrono::milliseconds bound_;
  std::shared_ptr<State> state_;
};

}  // namespace wrenmoor

#pragma once
// The core's part of start-up shared by the window program and the headless
// driver: the settings and device identity, the one application state, the
// worker pool, the router with every area's commands, and the window-event
// handler. Logging is set up by log::init() before a Core is built.
#include <memory>
#include <string_view>

#include "base/worker_pool.h"
#include "commands/queue.h"
#include "commands/router.h"
#include "state/app_state.h"
#include "state/exit_save.h"

namespace wrenmoor {

enum class WindowEvent { CloseRequested, Resized, Moved, Focused, Unfocused };

class Core {
 public:
  // Loads the settings (or falls back to the defaults), gives the device an
  // identity when it has none, and builds the state.
  explicit Core(AppHandle& app);
  Core(AppHandle& app, std::unique_ptr<AppState> state);
  ~Core();

  CommandRouter& router() { return router_; }
  // Calls from the page go through the queue: one at a time, in order.
  CommandQueue& queue() { return queue_; }
  AppState* state() { return state_.get(); }

  // The window-event handler: a close request logs and runs the exit save,
  // and answers whether the window may close (see request_exit); every
  // other event leaves the state alone and is answered with an empty verdict.
  ExitVerdict handle_window_event(std::string_view window_label, WindowEvent event);

 private:
  std::unique_ptr<AppState> state_;
  // After the state: their jobs read it until joined. Suggestions (the slow
  // lane) get two threads of their own, so a check never waits behind them.
  WorkerPool pool_;
  WorkerPool slow_pool_{2};
  CommandRouter router_;
  CommandQueue queue_;
};

}  // namespace wrenmoor

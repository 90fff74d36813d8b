/*
 * Holds a close back until the page answers or a timer fires, whichever comes first. start()
 * creates the shared State, hands the page a callback with only a weak pointer to it, and arms a
 * GLib timeout if no answer has come yet. Both ways end in State::complete, whose done flag lets
 * just the first one run finish.
 */
#include "platform/close_flush.h"

#include <glib.h>

#include "base/log.h"

namespace wrenmoor {

namespace {
spdlog::logger& logger() { return log::target("wrenmoor_lib::shell"); }
}  // namespace

struct CloseFlush::State {
  std::function<void()> finish;
  guint timer = 0;
  bool done = false;

  void complete(bool answered) {
    if (done) return;
    done = true;
    if (timer) g_source_remove(timer);
    timer = 0;
    if (answered) logger().debug("The page pushed its pending edits");
    else logger().warn("The page did not answer the close in time; closing without its last edits");
    // Moved to a local first, since finish may call reopen(), which drops state_.
    auto run = std::move(finish);
    run();
  }
};

CloseFlush::~CloseFlush() {
  if (state_ && state_->timer) g_source_remove(state_->timer);
}

void CloseFlush::start(const Ask& ask, std::function<void()> finish) {
  if (state_) return;
  state_ = std::make_shared<State>();
  state_->finish = std::move(finish);
  std::weak_ptr<State> weak = state_;
  const bool asked = ask([weak] {
    if (auto state = weak.lock()) state->complete(true);
  });
  // Answered at once (and perhaps reopened by its finish).
  if (!state_ || state_->done) return;
  if (!asked) {
    state_->done = true;
    auto run = std::move(state_->finish);
    run();
    return;
  }
  logger().debug("Asked the page to push its pending edits before closing");
  // GLib's destroy notify frees this copy whether the timer fires or is removed early.
  auto* held = new std::weak_ptr<State>(weak);
  state_->timer = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(bound_.count()),
      [](gpointer data) -> gboolean {
        if (auto state = static_cast<std::weak_ptr<State>*>(data)->lock()) {
          // The source ends by its own return value, so complete() must not remove it too.
          state->timer = 0;
          state->complete(false);
        }
        return G_SOURCE_REMOVE;
      },
      held, [](gpointer data) { delete static_cast<std::weak_ptr<State>*>(data); });
}

}  // namespace wrenmoor

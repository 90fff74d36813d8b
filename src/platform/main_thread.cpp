/*
 * Runs a task at once when called on the main thread, and otherwise hands it to GLib's default
 * main loop without waiting for it.
 */
#include "platform/main_thread.h"

#include <glib.h>

#include <atomic>
#include <thread>

namespace wrenmoor {

// Until mark_main_thread() runs, the thread that initialised this static counts as the main one.
static std::atomic<std::thread::id> main_thread_id{std::this_thread::get_id()};

void mark_main_thread() { main_thread_id = std::this_thread::get_id(); }

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id.load(); }

void run_on_main_thread(std::move_only_function<void()> task) {
  if (on_main_thread()) {
    task();
    return;
  }
  using Task = std::move_only_function<void()>;
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace wrenmoor

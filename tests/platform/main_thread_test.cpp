#include "platform/main_thread.h"

#include <glib.h>

#include <thread>

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

TEST(MainThread, WorkersHandTheirTasksToTheLoopsThread) {
  mark_main_thread();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::thread::id ran_on;
  bool ran_inline = false;
  run_on_main_thread([&] { ran_inline = true; });
  EXPECT_TRUE(ran_inline);  // already on the main thread: at once

  std::thread worker([&] {
    EXPECT_FALSE(on_main_thread());
    run_on_main_thread([&] {
      ran_on = std::this_thread::get_id();
      g_main_loop_quit(loop);
    });
  });
  guint guard = g_timeout_add_seconds(
      10, [](gpointer data) -> gboolean { g_main_loop_quit(static_cast<GMainLoop*>(data)); return G_SOURCE_REMOVE; },
      loop);
  g_main_loop_run(loop);
  worker.join();
  g_source_remove(guard);
  g_main_loop_unref(loop);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

}  // namespace
}  // namespace wrenmoor

#pragma once
// Handing work to the thread that runs the GLib main loop (the window's
// thread), for answers that workers produce.
#include <functional>

namespace wrenmoor {

// Remembers the calling thread as the main loop's thread.
void mark_main_thread();
bool on_main_thread();
// Runs `task` now when called on the main thread, else soon on it.
void run_on_main_thread(std::move_only_function<void()> task);

}  // namespace wrenmoor

#pragma once
// Spreads independent items over a few threads, or runs one piece of work
// beside the calling thread. Each thread makes its own
// worker with `make_worker()` (for per-thread state such as a compressor) and
// calls it with item indices; results go into slots indexed by item, so what
// comes out does not depend on the number of threads.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace wrenmoor {

template <class MakeWorker>
void for_each_index(std::size_t count, std::size_t items_per_thread, MakeWorker&& make_worker) {
  constexpr std::size_t kMaxThreads = 8;
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    auto worker = make_worker();
    for (std::size_t i = next++; i < count; i = next++) worker(i);
  };
  const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min({kMaxThreads, hardware, count / std::max<std::size_t>(1, items_per_thread)});
  std::vector<std::jthread> helpers;
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(run);
    } catch (const std::system_error&) {
      break;  // fewer threads; the calling one still does the rest
    }
  }
  run();
}

// Work started on a thread of its own, or, when no thread can be had, done
// when its result is asked for. Destroying it waits for the thread.
template <class T>
class Beside {
 public:
  explicit Beside(std::function<T()> work) : work_(std::move(work)) {
    try {
      result_ = std::async(std::launch::async, work_);
    } catch (const std::system_error&) {
    }
  }
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;

  T get() { return result_.valid() ? result_.get() : work_(); }

 private:
  std::function<T()> work_;
  std::future<T> result_;
};

}  // namespace wrenmoor

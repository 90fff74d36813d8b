#pragma once
// A fixed pool of worker threads for the commands that must not hold up the
// window's thread. Jobs run in submission order as workers become free; the
// destructor finishes the queued jobs, then joins.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace wrenmoor {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads = default_threads());
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::move_only_function<void()> job);

  static std::size_t default_threads();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::move_only_function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::jthread> threads_;
};

}  // namespace wrenmoor

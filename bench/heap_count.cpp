/*
 * Replaces the global operator new and delete so that, while counting is on, the usable size of a
 * block is added to a live total when it is allocated and taken off when it is released. The array
 * and sized forms forward to one plain pair, so a block is counted once. The counters are relaxed
 * atomics, as allocations may come from several threads.
 */
#include "heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

void note_allocation(void* p) {
  if (!p || !g_counting.load(std::memory_order_relaxed)) return;
  const auto size = static_cast<std::int64_t>(malloc_usable_size(p));
  const auto now = g_live.fetch_add(size, std::memory_order_relaxed) + size;
  std::int64_t peak = g_peak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends as soon as another thread has stored a higher
  // value.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void note_release(void* p) {
  if (!p || !g_counting.load(std::memory_order_relaxed)) return;
  g_live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}

}  // namespace

void* operator new(std::size_t size) {
  // malloc(0) may return null, which would look like a failed allocation, so at least one byte is
  // requested.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  note_allocation(p);
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  // The size has to be read before free, while the block is still valid.
  note_release(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace wrenmoor::bench {

void start_heap_count() {
  // Both counters are cleared before the flag goes up, so no counted allocation is wiped by the
  // reset.
  g_live = 0;
  g_peak = 0;
  g_counting = true;
}

void stop_heap_count() { g_counting = false; }

std::int64_t heap_live_bytes() { return g_live.load(); }

std::int64_t heap_peak_bytes() { return g_peak.load(); }

void reset_heap_peak() { g_peak = g_live.load(); }

}  // namespace wrenmoor::bench

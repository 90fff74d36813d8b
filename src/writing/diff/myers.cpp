#include "writing/diff/myers.h"

#include <algorithm>
#include <limits>

namespace wrenmoor {

namespace {

// Appends operations, joining a run to the previous one of the same kind.
class ScriptBuilder {
 public:
  void add(EditKind kind, std::size_t count) {
    if (count == 0) return;
    if (!runs_.empty() && runs_.back().kind == kind) {
      runs_.back().count += count;
    } else {
      runs_.push_back({kind, count});
    }
  }
  void append_reversed(const ScriptBuilder& other) {
    for (auto it = other.runs_.rbegin(); it != other.runs_.rend(); ++it) add(it->kind, it->count);
  }
  EditScript take() { return std::move(runs_); }

 private:
  EditScript runs_;
};

// The greedy forward search over the middle parts, then the backtrack over
// the saved traces. `Pos` holds positions and diagonals: 32 bits whenever
// the lists allow, which halves the trace.
template <class Pos>
void search_middle(std::span<const std::string_view> a, std::span<const std::string_view> b, std::size_t limit,
                   ScriptBuilder& out) {
  const Pos n = static_cast<Pos>(a.size());
  const Pos m = static_cast<Pos>(b.size());
  const Pos bound = static_cast<Pos>(std::min<std::size_t>(a.size() + b.size(), limit));
  // Furthest-reaching x per diagonal k, for k in -(bound+1)..bound+1.
  std::vector<Pos> v(static_cast<std::size_t>(2 * bound + 3), 0);
  const Pos origin = bound + 1;
  const auto at = [&](Pos k) -> Pos& { return v[static_cast<std::size_t>(origin + k)]; };
  // The trace of step d keeps V as it stood before that step, but only on
  // the diagonals -d+1, -d+3, …, d-1: the only ones step d and its backtrack
  // read. So step d saves d positions, starting at d(d-1)/2.
  std::vector<Pos> trace;

  Pos final_d = -1;
  for (Pos d = 0; d <= bound && final_d < 0; ++d) {
    for (Pos k = -d + 1; k <= d - 1; k += 2) trace.push_back(at(k));
    for (Pos k = -d; k <= d; k += 2) {
      Pos x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      Pos y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      at(k) = x;
      if (x >= n && y >= m) {
        final_d = d;
        break;
      }
    }
  }
  if (final_d < 0) {
    out.add(EditKind::Delete, a.size());
    out.add(EditKind::Insert, b.size());
    return;
  }

  ScriptBuilder reversed;
  Pos x = n;
  Pos y = m;
  for (Pos d = final_d; d >= 1; --d) {
    const Pos* saved = trace.data() + static_cast<std::size_t>(d) * static_cast<std::size_t>(d - 1) / 2;
    const auto before_step = [&](Pos k) { return saved[static_cast<std::size_t>((k + d - 1) / 2)]; };
    const Pos k = x - y;
    Pos previous;
    if (k == -d) {
      previous = k + 1;
    } else if (k == d) {
      previous = k - 1;
    } else {
      previous = before_step(k - 1) < before_step(k + 1) ? k + 1 : k - 1;
    }
    const Pos px = before_step(previous);
    const Pos py = px - previous;
    const Pos snake = std::max<Pos>(0, std::min(x - px, y - py));
    reversed.add(EditKind::Equal, static_cast<std::size_t>(snake));
    x -= snake;
    y -= snake;
    reversed.add(x == px ? EditKind::Insert : EditKind::Delete, 1);
    x = px;
    y = py;
  }
  reversed.add(EditKind::Equal, static_cast<std::size_t>(x));  // the leading snake of step 0
  out.append_reversed(reversed);
}

}  // namespace

EditScript myers_diff(std::span<const std::string_view> before, std::span<const std::string_view> after,
                      std::size_t limit) {
  const std::size_t n0 = before.size();
  const std::size_t m0 = after.size();
  std::size_t prefix = 0;
  while (prefix < n0 && prefix < m0 && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < n0 - prefix && suffix < m0 - prefix && before[n0 - 1 - suffix] == after[m0 - 1 - suffix]) ++suffix;

  ScriptBuilder out;
  out.add(EditKind::Equal, prefix);
  const auto a = before.subspan(prefix, n0 - prefix - suffix);
  const auto b = after.subspan(prefix, m0 - prefix - suffix);
  if (a.empty()) {
    out.add(EditKind::Insert, b.size());
  } else if (b.empty()) {
    out.add(EditKind::Delete, a.size());
  } else if (a.size() + b.size() + 4 < static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    search_middle<std::int32_t>(a, b, limit, out);
  } else {
    search_middle<std::int64_t>(a, b, limit, out);
  }
  out.add(EditKind::Equal, suffix);
  return out.take();
}

}  // namespace wrenmoor

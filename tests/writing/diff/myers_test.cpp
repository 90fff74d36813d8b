/*
 * Checks myers_diff against a plain version of the same search kept here as reference_myers. Both
 * take two lists and an edit limit; expand unrolls the runs of an EditScript into single
 * operations so that the two can be compared one by one. Short random lists cover ties, empty
 * sides and the fallback, and a large pair probes the default limit from both sides.
 */
#include "writing/diff/myers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace wrenmoor {
namespace {

using Ops = std::vector<EditKind>;

// The search exactly as written out in the design: a full-width V of signed
// 64-bit positions and a full copy per step. The tuned version must give the
// same sequences.
Ops reference_myers(const std::vector<std::string_view>& a0, const std::vector<std::string_view>& b0,
                    std::size_t limit) {
  std::size_t p = 0;
  while (p < a0.size() && p < b0.size() && a0[p] == b0[p]) ++p;
  // The shared end may not reach into the shared start. For [x] against [x, x] the start takes one
  // element, which leaves none for the end, and the second x becomes an insertion.
  std::size_t s = 0;
  while (s < a0.size() - p && s < b0.size() - p && a0[a0.size() - 1 - s] == b0[b0.size() - 1 - s]) ++s;
  const std::vector<std::string_view> a(a0.begin() + p, a0.end() - s), b(b0.begin() + p, b0.end() - s);
  const std::int64_t n = a.size(), m = b.size();
  Ops ops(p, EditKind::Equal);
  Ops middle;
  // With one side used up there is nothing to search: what is left on the other is all deleted or
  // all inserted.
  if (n == 0 || m == 0) {
    middle.assign(n, EditKind::Delete);
    middle.insert(middle.end(), m, EditKind::Insert);
  } else {
    const std::int64_t max = n + m;
    // Diagonals from -max - 1 to max + 1 can be read, so there are 2 * max + 3 slots and V shifts
    // k by max + 1. The zeros also start the search: step 0 reads V(1) = 0 and begins at x = 0.
    std::vector<std::int64_t> v(2 * max + 3, 0);
    auto V = [&](std::vector<std::int64_t>& vec, std::int64_t k) -> std::int64_t& { return vec[k + max + 1]; };
    std::vector<std::vector<std::int64_t>> trace;
    const std::int64_t bound = std::min<std::int64_t>(max, limit);
    bool found = false;
    for (std::int64_t d = 0; d <= bound && !found; ++d) {
      // Saved before the step changes it, so trace[d] holds the positions reached with d - 1
      // edits, as the way back needs them.
      trace.push_back(v);
      // After d edits only diagonals with the parity of d can be reached, hence the step of 2.
      for (std::int64_t k = -d; k <= d; k += 2) {
        // Coming from k + 1 is an insertion and keeps x; coming from k - 1 is a deletion and adds
        // 1. On a tie the deletion wins, and the tuned search has to choose alike or the sequences
        // differ.
        std::int64_t x = (k == -d || (k != d && V(v, k - 1) < V(v, k + 1))) ? V(v, k + 1) : V(v, k - 1) + 1;
        std::int64_t y = x - k;
        while (x < n && y < m && a[x] == b[y]) ++x, ++y;
        V(v, k) = x;
        if (x >= n && y >= m) {
          found = true;
          break;
        }
      }
    }
    // Beyond the limit the middle is replaced whole, deletions first; the shared start and end are
    // still kept as equal.
    if (!found) {
      middle.assign(n, EditKind::Delete);
      middle.insert(middle.end(), m, EditKind::Insert);
    } else {
      std::int64_t x = n, y = m;
      for (std::int64_t d = static_cast<std::int64_t>(trace.size()) - 1; d >= 1; --d) {
        auto& t = trace[d];
        const std::int64_t k = x - y;
        // Repeats the forward choice on the saved positions, ties included, and so finds the
        // diagonal this step came from.
        const std::int64_t prev = k == -d ? k + 1 : k == d ? k - 1 : (V(t, k - 1) < V(t, k + 1) ? k + 1 : k - 1);
        const std::int64_t px = V(t, prev), py = px - prev;
        while (x > px && y > py) middle.push_back(EditKind::Equal), --x, --y;
        // Once the equal run is undone, an unchanged x means that only y moved, which is an
        // insertion.
        middle.push_back(x == px ? EditKind::Insert : EditKind::Delete);
        x = px, y = py;
      }
      while (x-- > 0) middle.push_back(EditKind::Equal);
      // The way back collects the operations from the end to the start.
      std::reverse(middle.begin(), middle.end());
    }
  }
  ops.insert(ops.end(), middle.begin(), middle.end());
  ops.insert(ops.end(), s, EditKind::Equal);
  return ops;
}

Ops expand(const EditScript& script) {
  Ops ops;
  for (std::size_t i = 0; i < script.size(); ++i) {
    // A script must have no empty runs, and neighbouring runs must differ in kind; otherwise equal
    // sequences could have different scripts.
    EXPECT_GT(script[i].count, 0u);
    if (i > 0) {
      EXPECT_NE(script[i].kind, script[i - 1].kind);
    }
    ops.insert(ops.end(), script[i].count, script[i].kind);
  }
  return ops;
}

// The views point into items, so the list has to outlive them.
std::vector<std::string_view> views(const std::vector<std::string>& items) { return {items.begin(), items.end()}; }

TEST(MyersDiff, EqualsTheWrittenOutSearchOnRandomLists) {
  std::mt19937 random(17);
  const std::string alphabet[] = {"a", "b", "c", "d", ""};
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> a(random() % 12), b(random() % 12);
    // Two to five different elements in lists of up to 11 make repeats and ties frequent; the
    // empty string joins in when all five are drawn from.
    const std::size_t letters = 2 + random() % 4;
    for (auto& e : a) e = alphabet[random() % letters];
    for (auto& e : b) e = alphabet[random() % letters];
    // Small bounds make the fallback common; the largest never binds.
    const std::size_t limit = round % 3 == 0 ? 1 + random() % 6 : kEditLimit;
    const Ops ops = expand(myers_diff(views(a), views(b), limit));
    ASSERT_EQ(ops, reference_myers(views(a), views(b), limit)) << "round " << round;
    // The sequence turns before into after.
    std::size_t x = 0, y = 0;
    for (EditKind op : ops) {
      if (op == EditKind::Equal) {
        ASSERT_EQ(a[x], b[y]);
      }
      if (op != EditKind::Insert) ++x;
      if (op != EditKind::Delete) ++y;
    }
    ASSERT_EQ(x, a.size());
    ASSERT_EQ(y, b.size());
  }
}

// Before: 1000 (then 1001) lines of its own and a shared line; after: the
// shared line and 1000 of its own. Keeping the shared line takes exactly 2000
// edits, within the bound; one line more and the middle is given up.
TEST(MyersDiff, GivesUpBeyondTwoThousandEdits) {
  for (std::size_t own : {1000u, 1001u}) {
    std::vector<std::string> a, b{"shared"};
    for (std::size_t i = 0; i < own; ++i) a.push_back("a" + std::to_string(i));
    a.push_back("shared");
    for (std::size_t i = 0; i < 1000; ++i) b.push_back("b" + std::to_string(i));
    const EditScript script = myers_diff(views(a), views(b));
    if (own == 1000) {
      EXPECT_EQ(script, (EditScript{{EditKind::Delete, 1000}, {EditKind::Equal, 1}, {EditKind::Insert, 1000}}));
    } else {
      // Neither end is shared, so giving up deletes all 1001 own lines and the shared one, 1002,
      // and inserts all 1001 lines of the other list.
      EXPECT_EQ(script, (EditScript{{EditKind::Delete, 1002}, {EditKind::Insert, 1001}}));
    }
  }
}

}  // namespace
}  // namespace wrenmoor

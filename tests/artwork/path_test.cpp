#include "artwork/path.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrenmoor {
namespace {

using segment::Close;
using segment::CurveTo;
using segment::LineTo;
using segment::MoveTo;
using Segments = std::vector<PathSegment>;

TEST(ParsePath, ReadsTheFourCommandsAndSkipsWhatItDoesNotKnow) {
  const struct {
    const char* d;
    Segments expected;
  } cases[] = {
      {"M5 5L2805 5Z", {MoveTo{5, 5}, LineTo{2805, 5}, Close{}}},
      {"M 5,5 L 2805 , 5 Z", {MoveTo{5, 5}, LineTo{2805, 5}, Close{}}},  // commas, doubled separators
      {"M22 135C122 -15 272 -15 397 135", {MoveTo{22, 135}, CurveTo{122, -15, 272, -15, 397, 135}}},
      {"M1.5 -2.25", {MoveTo{1.5f, -2.25f}}},
      // Relative commands, wrong counts and other letters give nothing; the rest is read.
      {"M0 0l5 5L1 1", {MoveTo{0, 0}, LineTo{1, 1}}},
      {"M0 0 1 1L2 2", {LineTo{2, 2}}},
      {"M0 0L1Z", {MoveTo{0, 0}, Close{}}},
      {"M0 0C1 2 3 4 5L6 6", {MoveTo{0, 0}, LineTo{6, 6}}},
      {"M0 0Z1L2 2H5V6", {MoveTo{0, 0}, LineTo{2, 2}}},
      {"M0 x0L1 1", {LineTo{1, 1}}},        // a letter ends the numbers: "M0 " then "x0"
      {"M0 1e2L3 4", {MoveTo{0, 1}, LineTo{3, 4}}},  // "e" is a letter too: "M0 1", then "e2"
      {"M0\t0L1 1", {LineTo{1, 1}}},        // only spaces and commas separate
      {"M0 0Ä1 1L2 2", {MoveTo{0, 0}, LineTo{2, 2}}},  // any Unicode letter starts a command
      {"M0 0\xFFL1 1", {LineTo{1, 1}}},  // a broken byte is no letter: "0 0\xFF" is one piece
      {"", {}},
      {"12 34", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_path(c.d), c.expected) << c.d;
}

}  // namespace
}  // namespace wrenmoor

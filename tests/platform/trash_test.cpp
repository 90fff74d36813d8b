#include "platform/trash.h"

#include <gtest/gtest.h>

namespace wrenmoor::platform {
namespace {

// Moving into a real trash is tested through the headless program with a
// trash folder of its own; here only the refusal, which touches no trash.
TEST(MoveToTrash, MissingFileGivesTheSystemText) {
  auto moved = move_to_trash(std::filesystem::temp_directory_path() / "wrenmoor-no-such-folder" / "x.wmr");
  ASSERT_FALSE(moved);
  EXPECT_FALSE(moved.error().empty());
}

}  // namespace
}  // namespace wrenmoor::platform

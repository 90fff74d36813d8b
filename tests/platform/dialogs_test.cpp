#include "platform/dialogs.h"

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

DialogRequest project_request() { return add_dialog_filter({}, "Wrenmoor Project", {"wmr"}); }

TEST(Dialogs, DefaultExtensionIsAddedOnlyToNamesWithout) {
  const struct {
    const char* chosen;
    const char* expected;
  } cases[] = {
      {"/home/a/Novel", "/home/a/Novel.wmr"},
      {"/home/a/Novel.wmr", "/home/a/Novel.wmr"},
      {"/home/a/notes.txt", "/home/a/notes.txt"},
      {"/home/a.b/Novel", "/home/a.b/Novel.wmr"},
      {"/home/a/.hidden", "/home/a/.hidden.wmr"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_default_extension(c.chosen, project_request()), c.expected);
  // No filter with an extension: the name stays.
  DialogRequest plain = add_dialog_filter({}, "Anything", {});
  EXPECT_EQ(plain.default_extension(), std::nullopt);
  EXPECT_EQ(with_default_extension("/x/Novel", plain), "/x/Novel");
  // The first filter that has an extension gives it.
  EXPECT_EQ(add_dialog_filter(plain, "PNG", {"png", "PNG"}).default_extension(), "png");
}

TEST(Dialogs, SavedNamesKeepTheirDotsAndGetTheExtensionUnlessTheyEndInIt) {
  const struct {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"/home/a/Vol. 2", "/home/a/Vol. 2.wmr"},
      {"/home/a/My.Novel", "/home/a/My.Novel.wmr"},
      {"/home/a/Novel", "/home/a/Novel.wmr"},
      {"/home/a/Novel.wmr", "/home/a/Novel.wmr"},
      {"/home/a/Novel.WMR", "/home/a/Novel.WMR"},
      {"/home/a/.wmr", "/home/a/.wmr.wmr"},
      {"/home/a/Novelwmr", "/home/a/Novelwmr.wmr"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_save_extension(c.typed, project_request()), c.expected) << c.typed;
  // Any of the filters' extensions counts.
  DialogRequest pictures = add_dialog_filter({}, "Pictures", {"png", "jpg"});
  EXPECT_EQ(with_save_extension("/x/cover.JPG", pictures), "/x/cover.JPG");
  EXPECT_EQ(with_save_extension("/x/cover.v2", pictures), "/x/cover.v2.png");
}

TEST(Dialogs, QueuedAnswersComeInOrderThenCancel) {
  QueuedDialogs dialogs;
  dialogs.push("/tmp/Book");
  dialogs.push(std::nullopt);
  dialogs.push("/tmp/folder");
  EXPECT_EQ(dialogs.save_file(project_request()), "/tmp/Book.wmr");
  EXPECT_EQ(dialogs.open_file(project_request()), std::nullopt);
  EXPECT_EQ(dialogs.pick_folder(project_request()), "/tmp/folder");  // folders get no extension
  EXPECT_EQ(dialogs.pick_folder({}), std::nullopt);
}

}  // namespace
}  // namespace wrenmoor

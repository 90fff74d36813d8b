/*
 * Checks the helpers that take names, stems, extensions and parent folders out of path text, and
 * that compare or print paths. Each expectation calls a helper on literal text, so no file has to
 * exist.
 */
#include "storage/archive/fs_names.h"

#include <gtest/gtest.h>

namespace wrenmoor::fs {
namespace {

TEST(FsNames, FileNameAndStemOfTargets) {
  struct Case {
    const char* path;
    const char* name;
    const char* stem;
  };
  const Case cases[] = {
      {"/books/Novel.wmr", "Novel.wmr", "Novel"},
      {"Novel.wmr", "Novel.wmr", "Novel"},
      {"/books/a.b.wmr", "a.b.wmr", "a.b"},
      {"/books/.wmr", ".wmr", ".wmr"},          // only dot first: its own stem
      {"/books/README", "README", "README"},    // no dot
      {"/books/Novel.wmr/", "Novel.wmr", "Novel"},
      {"/books/..", "project", "project"},      // not a plain name
      {"/", "project", "project"},
      {"", "project", "project"},
      {"/books/bad\xff.wmr", "project", "project"},  // not well-formed text
  };
  // For "/books/a.b.wmr" only the last dot splits, giving the stem "a.b".
  for (const auto& c : cases) {
    EXPECT_EQ(file_name_or_project(c.path), c.name) << c.path;
    EXPECT_EQ(file_stem_or_project(c.path), c.stem) << c.path;
  }
  // Given a bare name, ".." comes back unchanged; the path helpers above answer "project" for it.
  EXPECT_EQ(stem_of_name(".."), "..");
  EXPECT_EQ(extension_of_name("Novel.WMR"), "WMR");
  EXPECT_EQ(extension_of_name(".wmr"), std::nullopt);
  EXPECT_EQ(extension_of_name("Novel"), std::nullopt);
}

TEST(FsNames, ParentFolder) {
  EXPECT_EQ(parent_folder("/books/Novel.wmr"), std::filesystem::path("/books"));
  EXPECT_EQ(parent_folder("/Novel.wmr"), std::filesystem::path("/"));
  // A bare file name has "." as its folder, not an empty path.
  EXPECT_EQ(parent_folder("Novel.wmr"), std::filesystem::path("."));
  EXPECT_EQ(parent_folder("/"), std::nullopt);
  EXPECT_EQ(parent_folder(""), std::nullopt);
}

TEST(FsNames, SamePathIgnoresRepeatedSeparatorsAndDots) {
  EXPECT_TRUE(same_path("/a//b/./c.wmr", "/a/b/c.wmr"));
  EXPECT_FALSE(same_path("/a/b/C.wmr", "/a/b/c.wmr"));
  EXPECT_FALSE(same_path("a/b", "/a/b"));
}

TEST(FsNames, PathTextReplacesInvalidBytes) {
  // The lone byte ff becomes U+FFFD (ef bf bd), while the valid pair c3 a9 stays.
  EXPECT_EQ(path_text("/x/\xc3\xa9t\xff.wmr"), "/x/\xc3\xa9t\xef\xbf\xbd.wmr");
}

}  // namespace
}  // namespace wrenmoor::fs

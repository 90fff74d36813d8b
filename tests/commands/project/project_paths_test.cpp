#include "commands/project/project_paths.h"

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

TEST(EnsureProjectExtension, ReplacesOrAddsTheLastExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/books/Novel", "/books/Novel.wmr"},
      {"/books/Novel.txt", "/books/Novel.wmr"},
      {"/books/Novel.WMR", "/books/Novel.wmr"},
      {"/books/Novel.wmr", "/books/Novel.wmr"},
      {"a.b.c", "a.b.wmr"},
      {"Novel.", "Novel.wmr"},
      {".wmr", ".wmr.wmr"},
      {"/books/Novel.backup", "/books/Novel.wmr"},
      {"/books/Novel/", "/books/Novel.wmr"},
      {"/books.d/Novel", "/books.d/Novel.wmr"},
      {"", ""},
      {"/", "/"},
      {"/books/..", "/books/.."},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ensure_project_extension(in).string(), out) << in;
}

TEST(ProjectPathForName, KeepsDotsInsideTheName) {
  EXPECT_EQ(project_path_for_name("/b", "Vol. 1").string(), "/b/Vol. 1.wmr");
  EXPECT_EQ(project_path_for_name("/b", "Vol. 2").string(), "/b/Vol. 2.wmr");
  EXPECT_EQ(project_path_for_name("/b", " My Book ").string(), "/b/ My Book .wmr");
  EXPECT_EQ(project_path_for_name("/b", "Novel.wmr").string(), "/b/Novel.wmr");
  EXPECT_EQ(project_path_for_name("/b", "Novel.WMR").string(), "/b/Novel.wmr");
  EXPECT_EQ(project_path_for_name("/b", ".wmr").string(), "/b/.wmr.wmr");
}

TEST(ValidateProjectName, RefusesEmptyLongAndIllegalNames) {
  EXPECT_EQ(validate_project_name("   ").error().text(), "invalid name: project name cannot be empty");
  EXPECT_TRUE(validate_project_name(" " + std::string(120, 'a') + " "));
  EXPECT_EQ(validate_project_name(std::string(121, 'a')).error().text(), "invalid name: project name is too long");
  // 60 two-byte letters are 120 bytes.
  std::string accented;
  for (int i = 0; i < 60; ++i) accented += "\xc3\xa9";
  EXPECT_TRUE(validate_project_name(accented));
  EXPECT_FALSE(validate_project_name(accented + "e"));
  const std::pair<const char*, const char*> illegal[] = {
      {"a\"b", "'\"'"}, {"a*b", "'*'"}, {"a/b", "'/'"}, {"a:b", "':'"},   {"a<b", "'<'"},
      {"a>b", "'>'"},   {"a?b", "'?'"}, {"a\\b", "'\\\\'"}, {"a|b", "'|'"}, {"a?b:c", "'?'"},
  };
  for (const auto& [name, shown] : illegal) {
    EXPECT_EQ(validate_project_name(name).error().text(),
              std::string("invalid name: project name contains an illegal character: ") + shown)
        << name;
  }
  EXPECT_TRUE(validate_project_name("Tab\tand\x01 control"));
}

}  // namespace
}  // namespace wrenmoor

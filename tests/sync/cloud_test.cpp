/*
 * Checks that a cloud provider is recognised from the folder names in a project's path or from a
 * root folder named by an environment variable.
 */
#include "sync/cloud.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace wrenmoor {
namespace {

TEST(DetectCloudProvider, FolderNames) {
  struct Case {
    const char* path;
    std::optional<std::string_view> provider;
  };
  // "DROPBOX" and "Dropbox (Personal)" match but "Dropboxes" does not: letter case is ignored, and
  // a longer word that merely starts with the name is no match.
  const Case cases[] = {
      {"/home/ana/Mi unidad/Novel.wmr", "google_drive"},
      {"/home/ana/GoogleDrive-ana@example.com/Novel.wmr", "google_drive"},
      {"/home/ana/Shared drives/x.wmr", "google_drive"},
      {"/home/ana/Dropbox (Personal)/Novel.wmr", "dropbox"},
      {"/home/ana/DROPBOX/Novel.wmr", "dropbox"},
      {"/home/ana/Dropboxes/Novel.wmr", std::nullopt},
      {"/home/ana/OneDrive Contoso Ltd/Novel.wmr", "onedrive"},
      {"/home/ana/Library/Mobile Documents/x.wmr", "icloud"},
      {"/home/ana/iCloud Drive/x.wmr", "icloud"},
      {"/home/ana/Books/Novel.wmr", std::nullopt},
      // the earliest matching component decides
      {"/home/ana/Dropbox/OneDrive/Novel.wmr", "dropbox"},
      {"/home/ana/onedrive/Dropbox/Novel.wmr", "onedrive"},
  };
  for (const auto& c : cases) EXPECT_EQ(detect_cloud_provider(c.path), c.provider) << c.path;
}

TEST(DetectCloudProvider, OneDriveVariableNamesTheRoot) {
  ::setenv("OneDriveCommercial", "/srv/work files", 1);
  EXPECT_EQ(detect_cloud_provider("/srv/work files/Novel.wmr"), "onedrive");
  // This folder shares the leading text of the root but is another folder, so the match must end
  // at a path separator.
  EXPECT_EQ(detect_cloud_provider("/srv/work files2/Novel.wmr"), std::nullopt);
  ::unsetenv("OneDriveCommercial");
  // Expecting no provider now means that the variable is looked up at each call and not
  // remembered.
  EXPECT_EQ(detect_cloud_provider("/srv/work files/Novel.wmr"), std::nullopt);
}

}  // namespace
}  // namespace wrenmoor

#include "base/error.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

TEST(AppErrorText, EveryVariantReadsAsItsFixedText) {
  const struct {
    AppError error;
    const char* text;
  } cases[] = {
      {AppError::io("disk on fire"), "IO error: disk on fire"},
      {AppError::serialization("expected value at line 1 column 1"),
       "Serialization error: expected value at line 1 column 1"},
      {AppError::archive("i/o error"), "Archive error: i/o error"},
      {AppError::project_not_open(), "project not open"},
      {AppError::template_not_found("novel/x"), "template not found: novel/x"},
      {AppError::invalid_project_file("missing manifest.json"), "invalid project file: missing manifest.json"},
      {AppError::document_not_found("ABC"), "document not found: ABC"},
      {AppError::cancelled(), "operation cancelled"},
      {AppError::invalid_name("title cannot be empty"), "invalid name: title cannot be empty"},
      {AppError::path_not_allowed("traversal entry: ../x"), "path not allowed: traversal entry: ../x"},
      {AppError::read_only(), "the project is open read-only"},
      {AppError::changed_elsewhere(), "the project file was changed on another computer"},
      {AppError::other("no OS config directory available"), "no OS config directory available"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.text(), c.text);
}

TEST(AppErrorText, IoCarriesTheSystemMessageAndCode) {
  EXPECT_EQ(AppError::io_errno(ENOENT).text(), "IO error: No such file or directory (os error 2)");
}

TEST(AppErrorText, RejectionIsAJsonString) {
  EXPECT_EQ(error_to_string(AppError::other("say \"no\"\n")), "\"say \\\"no\\\"\\n\"");
}

}  // namespace
}  // namespace wrenmoor

#pragma once
// The one error type of the core. Its text is what a failing command answers.
#include <cerrno>
#include <expected>
#include <string>
#include <string_view>

namespace wrenmoor {

enum class ErrorKind {
  Io,
  Serialization,
  Archive,
  ProjectNotOpen,
  TemplateNotFound,
  InvalidProjectFile,
  DocumentNotFound,
  Cancelled,
  InvalidName,
  PathNotAllowed,
  ReadOnly,
  ChangedElsewhere,
  Other,
};

struct AppError {
  ErrorKind kind = ErrorKind::Other;
  std::string payload;  // the wrapped component's text, or the variant's own text

  // "<system message> (os error N)"
  static AppError io_errno(int error_number);
  static AppError io(std::string text) { return {ErrorKind::Io, std::move(text)}; }
  static AppError serialization(std::string text) { return {ErrorKind::Serialization, std::move(text)}; }
  static AppError archive(std::string text) { return {ErrorKind::Archive, std::move(text)}; }
  static AppError project_not_open() { return {ErrorKind::ProjectNotOpen, {}}; }
  // These two echo an argument as passed: a huge one only in part.
  static AppError template_not_found(std::string_view t);
  static AppError invalid_project_file(std::string t) { return {ErrorKind::InvalidProjectFile, std::move(t)}; }
  static AppError document_not_found(std::string_view id);
  static AppError cancelled() { return {ErrorKind::Cancelled, {}}; }
  static AppError invalid_name(std::string t) { return {ErrorKind::InvalidName, std::move(t)}; }
  static AppError path_not_allowed(std::string t) { return {ErrorKind::PathNotAllowed, std::move(t)}; }
  static AppError read_only() { return {ErrorKind::ReadOnly, {}}; }
  static AppError changed_elsewhere() { return {ErrorKind::ChangedElsewhere, {}}; }
  static AppError other(std::string t) { return {ErrorKind::Other, std::move(t)}; }

  std::string text() const;
  // Made by io_errno(error_number).
  bool is_os_error(int error_number) const;
  bool operator==(const AppError&) const = default;
};

template <class T>
using AppResult = std::expected<T, AppError>;

// The system's message for an errno value followed by " (os error N)".
std::string os_error_text(int error_number);

// The command's rejection value: the error's text as a JSON string.
std::string error_to_string(const AppError& error);

}  // namespace wrenmoor

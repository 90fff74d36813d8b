#include "base/error.h"

#include <cstring>

#include "json/utf8.h"
#include "json/write.h"

namespace wrenmoor {

std::string os_error_text(int error_number) {
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling the buffer.
  const char* message = strerror_r(error_number, buffer, sizeof buffer);
  return std::string(message) + " (os error " + std::to_string(error_number) + ")";
}

AppError AppError::io_errno(int error_number) { return io(os_error_text(error_number)); }

AppError AppError::template_not_found(std::string_view t) { return {ErrorKind::TemplateNotFound, echoed(t)}; }
AppError AppError::document_not_found(std::string_view id) { return {ErrorKind::DocumentNotFound, echoed(id)}; }

bool AppError::is_os_error(int error_number) const {
  return kind == ErrorKind::Io && payload.ends_with(" (os error " + std::to_string(error_number) + ")");
}

std::string AppError::text() const {
  switch (kind) {
    case ErrorKind::Io: return "IO error: " + payload;
    case ErrorKind::Serialization: return "Serialization error: " + payload;
    case ErrorKind::Archive: return "Archive error: " + payload;
    case ErrorKind::ProjectNotOpen: return "project not open";
    case ErrorKind::TemplateNotFound: return "template not found: " + payload;
    case ErrorKind::InvalidProjectFile: return "invalid project file: " + payload;
    case ErrorKind::DocumentNotFound: return "document not found: " + payload;
    case ErrorKind::Cancelled: return "operation cancelled";
    case ErrorKind::InvalidName: return "invalid name: " + payload;
    case ErrorKind::PathNotAllowed: return "path not allowed: " + payload;
    case ErrorKind::ReadOnly: return "the project is open read-only";
    case ErrorKind::ChangedElsewhere: return "the project file was changed on another computer";
    case ErrorKind::Other: return payload;
  }
  return payload;
}

std::string error_to_string(const AppError& error) {
  std::string out;
  json::append_escaped(out, error.text());
  return out;
}

}  // namespace wrenmoor

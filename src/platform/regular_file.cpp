/*
 * Opens first and judges afterwards by the descriptor, so the type check and the later reads
 * concern the same file even if the path changes meanwhile.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "json/utf8.h"

namespace wrenmoor::platform {

AppError not_regular_file(const std::filesystem::path& path) {
  return AppError::io("not a regular file: " + replace_invalid_utf8(path.native()));
}

AppResult<int> open_regular_file(const std::filesystem::path& path) {
  // A FIFO without a writer opens at once under O_NONBLOCK, and O_NOCTTY keeps a terminal from
  // becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::unexpected(AppError::io_errno(errno));
  struct stat st {};
  AppError refused;
  if (::fstat(fd, &st) != 0) {
    // errno is kept before close, which may overwrite it.
    refused = AppError::io_errno(errno);
  } else if (S_ISDIR(st.st_mode)) {
    refused = AppError::io_errno(EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    refused = not_regular_file(path);
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
    refused = AppError::io_errno(errno);
  }
  ::close(fd);
  return std::unexpected(std::move(refused));
}

}  // namespace wrenmoor::platform

/*
 * Carries out the FileEnv operations with POSIX and std::filesystem calls, and builds whole-file
 * reading and atomic replacement on top of them. PosixEnv turns failures into AppError values,
 * mostly from errno, while the small owner Fd closes descriptors on early returns. Readers and
 * locks handed to callers keep their own Fd, so dropping one ends the read or the lock.
 * read_whole_file and replace_file reach the disk only through the FileEnv they are given.
 * is_replace_temporary rebuilds the name pattern that replace_file uses, so the two must change
 * together.
 */
#include "storage/archive/file_env.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/regular_file.h"
#include "storage/archive/fs_names.h"

namespace wrenmoor::fs {
namespace {

// Call it before anything else can change errno. In a return statement it runs before local
// destructors, so an Fd closing its descriptor cannot replace the error.
AppError last_error() { return AppError::io_errno(errno); }

AppError from_error_code(const std::error_code& ec) {
  // On POSIX both categories carry errno values, so the number is kept for is_os_error to match;
  // other categories leave just their message.
  if (ec.category() == std::system_category() || ec.category() == std::generic_category()) {
    return AppError::io_errno(ec.value());
  }
  return AppError::io(ec.message());
}

FileInfo info_of(const struct stat& st) {
  FileInfo info;
  info.size = static_cast<std::uint64_t>(st.st_size);
  info.modified = Timestamp{static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
  info.is_directory = S_ISDIR(st.st_mode);
  // The mask drops the file type but keeps set-user-ID, set-group-ID and sticky beside the rwx
  // bits: 0100644 becomes 0644.
  info.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
  return info;
}

// Closes the descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  // A copy would close the same number twice, the second time perhaps after the system had given
  // it to another file.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  void release() { fd_ = -1; }
  // Closes now and reports the failure (a deferred write error shows here).
  AppResult<void> close() {
    const int fd = fd_;
    // Cleared first so that the destructor does not close the number again, even when close fails.
    // EINTR counts as closed: on Linux the descriptor is gone by then, and a retry could hit
    // another file.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return std::unexpected(last_error());
    return {};
  }

 private:
  int fd_;
};

AppResult<void> sync_descriptor(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return std::unexpected(last_error());
  }
  return {};
}

// Closes `fd` itself on success; after a failure the caller's Fd does, and the bytes already
// written stay in the file. Empty `bytes` skip the loop.
AppResult<void> write_all(Fd& fd, std::string_view bytes, bool durable) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd.get(), data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(last_error());
    }
    // write may take fewer bytes than asked: if it takes 4 of 10, the next round offers the other
    // 6 from data + 4.
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (durable) {
    if (auto synced = sync_descriptor(fd.get()); !synced) return synced;
  }
  return fd.close();
}

// POSIX lets fcntl report a lock held elsewhere with either of these.
bool is_lock_conflict(int error) { return error == EAGAIN || error == EACCES; }

struct flock byte_lock(short type, std::uint64_t byte) {
  // Zeroed because the F_OFD commands require l_pid to be 0.
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(byte);
  // Holders of different bytes do not conflict. The byte may lie past the end of the file, so an
  // empty file can be locked.
  range.l_len = 1;
  return range;
}

// An open-file-description lock: it belongs to this descriptor alone, so
// two holders in one process exclude each other as two processes do.
class PosixLock final : public FileLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}

 private:
  // Closing this descriptor releases the lock, so no unlock call is needed.
  Fd fd_;
};

class PosixReader final : public FileReader {
 public:
  explicit PosixReader(int fd) : fd_(fd) {}
  AppResult<std::size_t> read(std::span<char> buffer) override {
    for (;;) {
      const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
      // An empty buffer also gives 0, which a caller must not take for the end of the file.
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return std::unexpected(last_error());
    }
  }

 private:
  Fd fd_;
};

class PosixEnv final : public FileEnv {
 public:
  AppResult<FileInfo> stat(const Path& path) override {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::unexpected(last_error());
    return info_of(st);
  }

  AppResult<void> create_directories(const Path& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return std::unexpected(from_error_code(ec));
    return {};
  }

  AppResult<std::unique_ptr<FileReader>> open_read(const Path& path) override {
    auto fd = platform::open_regular_file(path);
    if (!fd) return std::unexpected(std::move(fd.error()));
    return std::make_unique<PosixReader>(*fd);
  }

  AppResult<void> write_file(const Path& path, std::string_view bytes, bool durable) override {
    // The old content is gone once this succeeds, so a later failure leaves a short file;
    // replace_file avoids that. The mode, cut by the umask, applies only to a file created here.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return std::unexpected(last_error());
    return write_all(fd, bytes, durable);
  }

  AppResult<void> write_new_file(const Path& path, std::string_view bytes, bool durable) override {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) return std::unexpected(last_error());
    return write_all(fd, bytes, durable);
  }

  AppResult<void> sync_file(const Path& path) override {
    // Reading access is enough: fsync flushes the file's data whichever descriptor wrote it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::unexpected(last_error());
    if (auto synced = sync_descriptor(fd.get()); !synced) return synced;
    return fd.close();
  }

  AppResult<void> sync_directory(const Path& path) override {
    // An empty path is what parent_path gives for a bare name, and it means the current folder.
    Fd fd(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return std::unexpected(last_error());
    if (auto synced = sync_descriptor(fd.get()); !synced) return synced;
    return fd.close();
  }

  AppResult<void> set_permissions(const Path& path, std::uint32_t permissions) override {
    if (::chmod(path.c_str(), static_cast<mode_t>(permissions)) != 0) return std::unexpected(last_error());
    return {};
  }

  AppResult<void> rename(const Path& from, const Path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(last_error());
    return {};
  }

  AppResult<void> remove_file(const Path& path) override {
    if (::unlink(path.c_str()) != 0) return std::unexpected(last_error());
    return {};
  }

  AppResult<void> copy_file(const Path& from, const Path& to) override {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return std::unexpected(from_error_code(ec));
    return {};
  }

  Path resolve_link(const Path& path) override {
    std::error_code ec;
    // A missing path is no link either and comes back unchanged. For a real link, canonical also
    // resolves links in the folders above and gives an absolute path; it fails on a dangling link.
    if (!std::filesystem::is_symlink(path, ec)) return path;
    Path real = std::filesystem::canonical(path, ec);
    return ec ? path : real;
  }

  AppResult<std::vector<DirEntry>> list_directory(const Path& path) override {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return std::unexpected(last_error());
    std::vector<DirEntry> entries;
    for (;;) {
      // readdir returns null both at the end and on failure; only errno, cleared before the call,
      // tells them apart.
      errno = 0;
      const dirent* item = ::readdir(dir);
      if (!item) break;
      const std::string_view name = item->d_name;
      if (name == "." || name == "..") continue;
      DirEntry entry{path / std::string(name), std::nullopt};
      struct stat st{};
      // Flag 0 follows links. A dangling link fails here but stays in the list without info.
      if (::fstatat(::dirfd(dir), item->d_name, &st, 0) == 0) entry.info = info_of(st);
      entries.push_back(std::move(entry));
    }
    // Saved now because closedir may change errno.
    const int read_error = errno;
    ::closedir(dir);
    if (read_error != 0) return std::unexpected(AppError::io_errno(read_error));
    return entries;
  }

  AppResult<std::unique_ptr<FileLock>> try_lock(const Path& path, std::uint64_t byte) override {
    // Read and write for everyone the umask allows: another user sharing
    // the folder must be able to take the same lock.
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
    if (fd.get() < 0) return std::unexpected(last_error());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(last_error());
    if (!S_ISREG(st.st_mode)) return std::unexpected(platform::not_regular_file(path));
    struct flock range = byte_lock(F_WRLCK, byte);
    // F_OFD_SETLK does not wait. A conflict is a successful result holding null, so callers must
    // check both the result and the pointer.
    if (::fcntl(fd.get(), F_OFD_SETLK, &range) != 0) {
      if (is_lock_conflict(errno)) return std::unique_ptr<FileLock>();
      return std::unexpected(last_error());
    }
    const int held = fd.get();
    // Without this the local Fd would close the descriptor on return and drop the lock just taken.
    fd.release();
    return std::make_unique<PosixLock>(held);
  }

  AppResult<bool> lock_held(const Path& path, std::uint64_t byte) override {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) {
      if (errno == ENOENT) return false;
      return std::unexpected(last_error());
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(last_error());
    if (!S_ISREG(st.st_mode)) return std::unexpected(platform::not_regular_file(path));
    // Probing with a write lock conflicts with read and write locks alike, and nothing is locked.
    // The fresh descriptor makes this process's own locks show too.
    struct flock range = byte_lock(F_WRLCK, byte);
    if (::fcntl(fd.get(), F_OFD_GETLK, &range) != 0) return std::unexpected(last_error());
    // The kernel sets F_UNLCK when the lock could have been placed. The answer may be out of date
    // as soon as it returns.
    return range.l_type != F_UNLCK;
  }
};

}  // namespace

FileEnv& system_env() {
  static PosixEnv env;
  return env;
}

AppResult<std::string> read_whole_file(FileEnv& env, const Path& path, std::uint64_t max_bytes) {
  auto reader = env.open_read(path);
  if (!reader) return std::unexpected(std::move(reader.error()));
  std::string out;
  char buffer[65536];
  for (;;) {
    auto n = (*reader)->read(buffer);
    if (!n) return std::unexpected(std::move(n.error()));
    if (*n == 0) return out;
    // `out` never exceeds the limit, so the subtraction cannot wrap, as an addition near
    // UINT64_MAX could. With a limit of 10 and 8 bytes read, 2 more pass and 3 are refused.
    if (*n > max_bytes - out.size()) {
      return std::unexpected(AppError::io("the file is larger than " + std::to_string(max_bytes) + " bytes: " +
                                          path_text(path)));
    }
    out.append(buffer, *n);
  }
}

namespace {

// Must not exceed 12, the most that random_hex returns.
constexpr std::size_t kReplaceRandomDigits = 8;

std::string replace_temporary_name(std::string_view target_name, std::string_view random) {
  return sibling_name(target_name.starts_with('.') ? "" : ".", target_name, "." + std::string(random) + ".tmp");
}

}  // namespace

bool is_replace_temporary(std::string_view file_name, std::string_view target_name) {
  // The zeros only hold places. For "a.txt" the shape is ".a.txt.00000000.tmp", 19 bytes long, so
  // the digits start at 19 - 4 - 8 = 7.
  const std::string shape = replace_temporary_name(target_name, std::string(kReplaceRandomDigits, '0'));
  // The digits stand just before ".tmp".
  return matches_with_random_hex(file_name, shape, shape.size() - 4 - kReplaceRandomDigits, kReplaceRandomDigits);
}

AppResult<void> replace_file(FileEnv& env, const Path& target, std::string_view bytes, bool durable,
                             std::optional<std::uint32_t> permissions) {
  const std::string name = file_name_or_project(target);
  // The sibling shares the target's folder because rename cannot move a file between file systems.
  const Path folder = parent_folder(target).value_or(Path("."));
  constexpr int kAttempts = 8;
  for (int attempt = 1;; ++attempt) {
    const Path temporary = folder / replace_temporary_name(name, random_hex(kReplaceRandomDigits));
    auto written = env.write_new_file(temporary, bytes, durable);
    if (!written) {
      // Taken by someone else (a one in four billion chance, or a planted
      // link): another name. Anything else is the answer.
      if (written.error().is_os_error(EEXIST) && attempt < kAttempts) continue;
      // A part-written file of ours; never one that was there before.
      if (!written.error().is_os_error(EEXIST)) (void)env.remove_file(temporary);
      return written;
    }
    if (permissions) {
      if (auto set = env.set_permissions(temporary, *permissions); !set) {
        (void)env.remove_file(temporary);
        return set;
      }
    }
    // Until this succeeds the target keeps its old content. A caller that needs the rename itself
    // to be durable calls sync_directory on the folder afterwards.
    if (auto moved = env.rename(temporary, target); !moved) {
      (void)env.remove_file(temporary);
      return moved;
    }
    return {};
  }
}

}  // namespace wrenmoor::fs

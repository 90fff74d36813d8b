#include "storage/zip/reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

#include <sys/stat.h>
#include <zip.h>

namespace wrenmoor::zip {
namespace {

constexpr std::size_t kFileBufferSize = 8 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;

// libzip's own description without the system part.
std::string describe(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  if (const auto colon = text.find(": "); colon != std::string::npos) text.resize(colon);
  return text;
}

// One of the archive component's five texts for a libzip error code.
std::string archive_text(int code) {
  switch (code) {
    case ZIP_ER_NOENT: return "specified file not found in archive";
    case ZIP_ER_WRONGPASSWD: return "provided password is incorrect";
    case ZIP_ER_NOPASSWD: return "unsupported Zip archive: Password required to decrypt file";
    case ZIP_ER_ENCRNOTSUPP: return "unsupported Zip archive: Encryption method not supported";
    case ZIP_ER_COMPNOTSUPP: return "unsupported Zip archive: Compression method not supported";
    case ZIP_ER_MULTIDISK: return "unsupported Zip archive: Multi-disk zip archives not supported";
    case ZIP_ER_OPNOTSUPP: return "unsupported Zip archive: Operation not supported";
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_OPEN:
    case ZIP_ER_TELL:
    case ZIP_ER_CLOSE: return "i/o error";
    case ZIP_ER_NOZIP: return "invalid Zip archive: Could not find central directory end";
    case ZIP_ER_MEMORY: return "unsupported Zip archive: Archive too large";
    default: return "invalid Zip archive: " + describe(code);
  }
}

AppError archive_error(int code) { return AppError::archive(archive_text(code)); }

// Errors met while opening one entry: a damaged local header is reported as such.
AppError entry_open_error(int code) {
  if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_EOF)
    return AppError::archive("invalid Zip archive: Invalid local file header");
  return archive_error(code);
}

// Errors met while reading an entry's data.
AppError entry_read_error(int code) {
  if (code == ZIP_ER_CRC) return AppError::io("Invalid checksum");
  return AppError::io(describe(code));
}

AppError too_large(std::string_view what) {
  return AppError::archive("unsupported Zip archive: " + std::string(what));
}

}  // namespace

Reader::Reader(::zip* archive, ::zip_source* source, ReadLimits limits)
    : archive_(archive), source_(source), limits_(limits) {}
Reader::Reader(Reader&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)),
      source_(std::exchange(other.source_, nullptr)),
      limits_(other.limits_),
      total_read_(other.total_read_),
      names_(std::move(other.names_)),
      index_(std::move(other.index_)) {}

Reader& Reader::operator=(Reader&& other) noexcept {
  if (this != &other) {
    if (archive_) zip_discard(archive_);
    if (source_) zip_source_free(source_);
    archive_ = std::exchange(other.archive_, nullptr);
    source_ = std::exchange(other.source_, nullptr);
    limits_ = other.limits_;
    total_read_ = other.total_read_;
    names_ = std::move(other.names_);
    index_ = std::move(other.index_);
  }
  return *this;
}

Reader::~Reader() {
  if (archive_) zip_discard(archive_);
  if (source_) zip_source_free(source_);
}

AppResult<Reader> Reader::from_source(::zip_source* source, ReadLimits limits) {
  zip_error_t error;
  zip_error_init(&error);
  ::zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(source);
    return std::unexpected(archive_error(code));
  }
  zip_source_keep(source);
  Reader reader(archive, source, limits);
  if (auto indexed = reader.index_names(); !indexed) return std::unexpected(indexed.error());
  return reader;
}

AppResult<Reader> Reader::open_file(const std::filesystem::path& path, ReadLimits limits) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::unexpected(AppError::io_errno(errno));
  struct stat info {};
  if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {  // fopen accepts folders
    std::fclose(file);
    return std::unexpected(AppError::io_errno(EISDIR));
  }
  std::setvbuf(file, nullptr, _IOFBF, kFileBufferSize);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);  // owns the file from here
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!source) {
    std::fclose(file);
    return std::unexpected(archive_error(code));
  }
  return from_source(source, limits);
}

AppResult<Reader> Reader::open_memory(std::span<const std::uint8_t> bytes, ReadLimits limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!source) return std::unexpected(archive_error(code));
  return from_source(source, limits);
}

AppResult<Reader> Reader::open_memory(std::string_view bytes, ReadLimits limits) {
  return open_memory({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, limits);
}

AppResult<void> Reader::index_names() {
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  if (count < 0) return std::unexpected(archive_error(ZIP_ER_INTERNAL));
  names_.reserve(static_cast<std::size_t>(count));  // bounded by the central directory's real size
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) return std::unexpected(archive_error(zip_error_code_zip(zip_get_error(archive_))));
    names_.emplace_back(name);
  }
  index_.reserve(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) index_.try_emplace(names_[i], i);
  return {};
}

std::optional<std::size_t> Reader::find(std::string_view name) const {
  if (auto it = index_.find(name); it != index_.end()) return it->second;
  return std::nullopt;
}

AppResult<void> Reader::check_local_headers() {
  // libzip reads the local headers only when asked for a consistency check
  // at open; a second, short-lived handle on the same source does that.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_keep(source_);
  ::zip* checked = zip_open_from_source(source_, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!checked) {
    zip_source_free(source_);
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_EOF)
      return std::unexpected(AppError::archive("invalid Zip archive: Invalid local file header"));
    return std::unexpected(archive_error(code));
  }
  zip_discard(checked);
  return {};
}

// Only the two classic methods are read, whatever else libzip was built with.
AppResult<void> Reader::check_method(std::size_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, index, 0, &stat) != 0)
    return std::unexpected(archive_error(zip_error_code_zip(zip_get_error(archive_))));
  if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
    return std::unexpected(archive_error(ZIP_ER_COMPNOTSUPP));
  return {};
}

AppResult<void> Reader::check_entry(std::size_t index) {
  if (auto method = check_method(index); !method) return method;
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) return std::unexpected(entry_open_error(zip_error_code_zip(zip_get_error(archive_))));
  zip_fclose(file);
  return {};
}

AppResult<std::string> Reader::read(std::size_t index, std::uint64_t max_size) {
  if (auto method = check_method(index); !method) return std::unexpected(method.error());
  const std::uint64_t limit = std::min(max_size, limits_.max_entry_size);
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) return std::unexpected(entry_open_error(zip_error_code_zip(zip_get_error(archive_))));
  std::string data;
  AppResult<std::string> result;
  for (;;) {
    const std::size_t at = data.size();
    if (at + kReadChunk > data.capacity())  // grow by doubling, never far past the limit
      data.reserve(static_cast<std::size_t>(
          std::min<std::uint64_t>(std::max(2 * data.capacity(), at + kReadChunk), limit + kReadChunk)));
    data.resize(at + kReadChunk);
    const zip_int64_t n = zip_fread(file, data.data() + at, kReadChunk);
    if (n < 0) {
      result = std::unexpected(entry_read_error(zip_error_code_zip(zip_file_get_error(file))));
      break;
    }
    data.resize(at + static_cast<std::size_t>(n));
    total_read_ += static_cast<std::uint64_t>(n);
    if (data.size() > limit) {
      result = std::unexpected(too_large("entry exceeds the size limit"));
      break;
    }
    if (total_read_ > limits_.max_total_size) {
      result = std::unexpected(too_large("archive exceeds the size limit"));
      break;
    }
    if (n == 0) {
      data.shrink_to_fit();
      result = std::move(data);
      break;
    }
  }
  zip_fclose(file);
  return result;
}

AppResult<std::string> Reader::read(std::string_view name) {
  const auto index = find(name);
  if (!index) return std::unexpected(archive_error(ZIP_ER_NOENT));
  return read(*index);
}

}  // namespace wrenmoor::zip

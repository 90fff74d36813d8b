/*
 * Opens a ZIP archive through libzip, indexes its names and reads entries whole, either through
 * libzip or by a faster path that inflates the data itself. Each open function builds a libzip
 * source and hands it to from_source, which opens the archive and fills the name index. The first
 * entry opened triggers one consistency check of the local headers, and its stored outcome decides
 * which entries may be opened from then on. Direct reads need that check to have passed and
 * prepare_direct_reads to have filled the table of data positions; whatever they cannot confirm
 * they leave to read(). Both paths add to one running total, which is held against the limit for
 * the whole archive.
 */
#include "storage/zip/reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>
#include <zip.h>

#include "platform/regular_file.h"

namespace wrenmoor::zip {
namespace {

constexpr std::size_t kFileBufferSize = 8 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;

// libzip's own description without the system part.
std::string describe(int code) {
  // For codes that stem from a system call libzip appends the system's text, so "Read error:
  // Input/output error" is cut to "Read error".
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

// What these codes mean depends on when they arise. From the first open they keep their own text
// through archive_error; once the archive is open they can only point at a local header.
bool is_header_fault(int code) { return code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_EOF; }

AppError damaged_header_error() { return AppError::archive("invalid Zip archive: Invalid local file header"); }

// Errors met while opening one entry: a damaged local header is reported as such.
AppError entry_open_error(int code) { return is_header_fault(code) ? damaged_header_error() : archive_error(code); }

// Errors met while reading an entry's data.
AppError entry_read_error(int code) {
  // Failures in entry data are Io errors, not Archive errors, and the others carry libzip's
  // description without the "invalid Zip archive" prefix.
  if (code == ZIP_ER_CRC) return AppError::io("Invalid checksum");
  return AppError::io(describe(code));
}

AppError too_large(std::string_view what) {
  return AppError::archive("unsupported Zip archive: " + std::string(what));
}

}  // namespace

Reader::Reader(::zip* archive, ::zip_source* source, ReadLimits limits)
    : archive_(archive), source_(source), limits_(limits) {}
// The raw handles are exchanged for null and -1 so that the moved-from destructor releases
// nothing. The keys of index_ are views into the strings of names_; moving the vector hands over
// its buffer, so the strings stay where they are and the views stay valid.
Reader::Reader(Reader&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)),
      source_(std::exchange(other.source_, nullptr)),
      limits_(other.limits_),
      total_read_(other.total_read_),
      over_limit_(other.over_limit_),
      headers_checked_(other.headers_checked_),
      archive_fault_(std::move(other.archive_fault_)),
      first_damaged_(other.first_damaged_),
      names_(std::move(other.names_)),
      index_(std::move(other.index_)),
      memory_(other.memory_),
      fd_(std::exchange(other.fd_, -1)),
      archive_size_(other.archive_size_),
      direct_(std::move(other.direct_)) {}

Reader& Reader::operator=(Reader&& other) noexcept {
  // Without this test a self-move would release the handles it is about to keep.
  if (this != &other) {
    if (archive_) zip_discard(archive_);
    if (source_) zip_source_free(source_);
    if (fd_ >= 0) ::close(fd_);
    archive_ = std::exchange(other.archive_, nullptr);
    source_ = std::exchange(other.source_, nullptr);
    limits_ = other.limits_;
    total_read_ = other.total_read_;
    over_limit_ = other.over_limit_;
    headers_checked_ = other.headers_checked_;
    archive_fault_ = std::move(other.archive_fault_);
    first_damaged_ = other.first_damaged_;
    names_ = std::move(other.names_);
    index_ = std::move(other.index_);
    memory_ = other.memory_;
    fd_ = std::exchange(other.fd_, -1);
    archive_size_ = other.archive_size_;
    direct_ = std::move(other.direct_);
  }
  return *this;
}

Reader::~Reader() {
  if (archive_) zip_discard(archive_);
  if (source_) zip_source_free(source_);
  if (fd_ >= 0) ::close(fd_);
}

// Takes over the source in every case: on failure it is released here, on success the reader owns
// it. Callers must not free it after the call.
AppResult<Reader> Reader::from_source(::zip_source* source, ReadLimits limits) {
  zip_error_t error;
  zip_error_init(&error);
  ::zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!archive) {
    // A failed open leaves the source with the caller, while a successful one gives it to the
    // archive.
    zip_source_free(source);
    return std::unexpected(archive_error(code));
  }
  // The archive now owns the first reference. This second one is the reader's own, so the
  // destructor has to release both.
  zip_source_keep(source);
  Reader reader(archive, source, limits);
  // The reader already owns both handles here, so a failure to index releases them through its
  // destructor.
  if (auto indexed = reader.index_names(); !indexed) return std::unexpected(indexed.error());
  return reader;
}

AppResult<Reader> Reader::open_file(const std::filesystem::path& path, ReadLimits limits) {
  // A FIFO or a device named like an archive is refused, never waited on.
  auto opened = platform::open_regular_file(path);
  if (!opened) return std::unexpected(std::move(opened.error()));
  FILE* file = ::fdopen(*opened, "rb");
  if (!file) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(*opened);
    return std::unexpected(AppError::io_errno(error));
  }
  std::setvbuf(file, nullptr, _IOFBF, kFileBufferSize);
  // Direct reads go through a descriptor of their own (reads at an offset
  // leave the stream's position alone); without one, libzip reads all.
  const int fd = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);  // owns the file from here
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!source) {
    // The source was not created, so the stream still belongs to this function. Further down
    // from_source releases the source, and the stream with it, and only the duplicate descriptor
    // is left to close.
    std::fclose(file);
    if (fd >= 0) ::close(fd);
    return std::unexpected(archive_error(code));
  }
  auto reader = from_source(source, limits);
  if (!reader) {
    if (fd >= 0) ::close(fd);
    return reader;
  }
  // Handed over only once the reader exists. It may be -1 when the duplication failed;
  // prepare_direct_reads then leaves its table empty.
  reader->fd_ = fd;
  return reader;
}

AppResult<Reader> Reader::open_memory(std::span<const std::uint8_t> bytes, ReadLimits limits) {
  zip_error_t error;
  zip_error_init(&error);
  // The zero tells libzip not to free the buffer, which stays the caller's.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!source) return std::unexpected(archive_error(code));
  auto reader = from_source(source, limits);
  // A non-empty memory_ is also what makes read_direct take its bytes from here instead of from
  // fd_.
  if (reader) reader->memory_ = bytes;
  return reader;
}

AppResult<Reader> Reader::open_memory(std::string_view bytes, ReadLimits limits) {
  return open_memory({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, limits);
}

AppResult<void> Reader::index_names() {
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  if (count < 0) return std::unexpected(archive_error(ZIP_ER_INTERNAL));
  names_.reserve(static_cast<std::size_t>(count));  // bounded by the central directory's real size
  for (zip_int64_t i = 0; i < count; ++i) {
    // libzip may convert a name that is not UTF-8, so the text kept here can differ from the raw
    // bytes in the central directory. prepare_direct_reads compares the two.
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) return std::unexpected(archive_error(zip_error_code_zip(zip_get_error(archive_))));
    names_.emplace_back(name);
  }
  index_.reserve(names_.size());
  // Built only after the last name is in place, because the keys are views into names_ and a
  // reallocation would leave them dangling. try_emplace keeps the first of equal names: for "a",
  // "b", "a" the index maps "a" to 0.
  for (std::size_t i = 0; i < names_.size(); ++i) index_.try_emplace(names_[i], i);
  return {};
}

std::optional<std::size_t> Reader::find(std::string_view name) const {
  if (auto it = index_.find(name); it != index_.end()) return it->second;
  return std::nullopt;
}

namespace {

// Little-endian: the bytes 0x34 0x12 give 0x1234. The casts to uint8_t keep a byte above 0x7F from
// being sign-extended where char is signed. The caller must make sure that both bytes exist.
std::uint16_t get16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}
std::uint32_t get32(std::string_view b, std::size_t at) {
  return get16(b, at) | (static_cast<std::uint32_t>(get16(b, at + 2)) << 16);
}
std::uint64_t get64(std::string_view b, std::size_t at) {
  return get32(b, at) | (static_cast<std::uint64_t>(get32(b, at + 4)) << 32);
}

// A 32-bit field holding this value is full: the real number stands in a ZIP64 record.
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;

}  // namespace

// Opens and closes the source around each call, so no position carries over from one call to the
// next. False means that the open or seek failed or the data ended early, and `out` is then not to
// be used. `out` is resized before anything is read, so callers must bound `size` themselves.
bool Reader::read_source(std::uint64_t offset, std::size_t size, std::string& out) {
  if (zip_source_open(source_) < 0) return false;
  bool ok = zip_source_seek(source_, static_cast<zip_int64_t>(offset), SEEK_SET) == 0;
  out.resize(size);
  for (std::size_t got = 0; ok && got < size;) {
    const zip_int64_t n = zip_source_read(source_, out.data() + got, size - got);
    // Zero means the end of the data before `size` bytes were read, which counts as a failure.
    ok = n > 0;
    if (ok) got += static_cast<std::size_t>(n);
  }
  zip_source_close(source_);
  return ok;
}

namespace {

// One record of the central directory, its ZIP64 values applied.
struct CentralRecord {
  // Both views point into the directory given to central_record, so a record is valid only while
  // that string lives unchanged.
  std::string_view bytes;  // the fixed part and the name
  std::string_view name;
  std::size_t size = 0;    // the whole record, extra field and comment included
  std::uint64_t compressed = 0, uncompressed = 0, local_offset = 0;
};

std::optional<CentralRecord> central_record(std::string_view directory, std::size_t at) {
  // 46 bytes is the fixed part of a record; the name, extra field and comment follow in that
  // order.
  if (at + 46 > directory.size() || get32(directory, at) != 0x02014b50) return std::nullopt;
  const std::string_view record(directory.data() + at, directory.size() - at);
  const std::size_t name_size = get16(record, 28), extra_size = get16(record, 30);
  CentralRecord out;
  // This is also the step to the next record: a name of 10 bytes, an extra field of 28 and no
  // comment give 84.
  out.size = 46 + name_size + extra_size + get16(record, 32);
  if (out.size > record.size()) return std::nullopt;
  out.bytes = record.substr(0, 46 + name_size);
  out.name = record.substr(46, name_size);
  out.uncompressed = get32(record, 24);
  out.compressed = get32(record, 20);
  out.local_offset = get32(record, 42);
  // ZIP64 values stand in the extra field, each only where its field is full.
  for (std::size_t e = 46 + name_size; e + 4 <= 46 + name_size + extra_size;) {
    const std::size_t size = get16(record, e + 2);
    if (get16(record, e) == 0x0001) {
      std::size_t v = e + 4;
      // The order is fixed by the format, and a value that is not full takes no room. When only
      // the local offset is full, the first eight bytes of the block are that offset, which is why
      // `v` advances only after a value was taken.
      for (std::uint64_t* field : {&out.uncompressed, &out.compressed, &out.local_offset}) {
        if (*field != kMax32 || v + 8 > e + 4 + size) continue;
        *field = get64(record, v);
        v += 8;
      }
    }
    e += 4 + size;
  }
  return out;
}

}  // namespace

// The whole central directory, found through the end records.
bool Reader::read_central_directory(std::string& directory) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // 22 bytes is the size of an end record without a comment, so nothing shorter can be an archive.
  // The subtraction of 22 below relies on this too.
  if (zip_source_stat(source_, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size < 22) return false;
  const std::uint64_t file_size = stat.size;
  // The end record may be followed by a comment of up to 0xFFFF bytes, so it starts within the
  // last 65557 bytes. A smaller file is read whole.
  const std::size_t tail_size = static_cast<std::size_t>(std::min<std::uint64_t>(file_size, 22 + 0xFFFF));
  const std::uint64_t tail_start = file_size - tail_size;
  std::string tail;
  if (!read_source(tail_start, tail_size, tail)) return false;
  // Searches backwards from the last place where a full 22-byte record still fits, so the fields
  // read from it lie inside the tail.
  const std::size_t end = tail.rfind(std::string_view("PK\x05\x06", 4), tail_size - 22);
  if (end == std::string::npos) return false;
  std::uint64_t directory_size = get32(tail, end + 12);
  std::uint64_t directory_offset = get32(tail, end + 16);
  // One full field is enough to send the lookup to the ZIP64 records. The entry count is a 16-bit
  // field, hence the different maximum.
  if (directory_size == kMax32 || directory_offset == kMax32 || get16(tail, end + 10) == 0xFFFF) {
    std::string locator, end64;
    // The 20-byte locator stands directly before the end record and holds the position of the
    // ZIP64 end record, whose fixed part is 56 bytes. The first test keeps the subtraction of 20
    // from wrapping below zero.
    if (tail_start + end < 20 || !read_source(tail_start + end - 20, 20, locator) || get32(locator, 0) != 0x07064b50 ||
        !read_source(get64(locator, 8), 56, end64) || get32(end64, 0) != 0x06064b50)
      return false;
    directory_size = get64(end64, 40);
    directory_offset = get64(end64, 48);
  }
  // The size comes from the archive, so it is held against the file's size before read_source
  // allocates that much.
  return directory_size <= file_size && read_source(directory_offset, static_cast<std::size_t>(directory_size), directory);
}

// libzip says only that some local header is damaged; this walks the central
// directory to find the first entry whose local header disagrees with it, as
// libzip compares them. When the walk cannot tell, the first entry is blamed.
std::size_t Reader::locate_damaged_header() {
  std::string directory;
  // Blaming entry 0 makes check_local_header refuse every entry, so a failed search never lets a
  // damaged one through.
  if (!read_central_directory(directory)) return 0;
  std::size_t at = 0;
  std::string local;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const auto central = central_record(directory, at);
    if (!central) return 0;
    const std::string_view record = central->bytes;
    const std::size_t name_size = central->name.size();
    // Only the 30 fixed bytes are read at first. The name is fetched afterwards, once its length
    // is known to match the directory's.
    const bool header_read = read_source(central->local_offset, 30, local) && get32(local, 0) == 0x04034b50 &&
                             get16(local, 26) == name_size;
    std::string local_name;
    if (!header_read || !read_source(central->local_offset + 30, name_size, local_name)) return i;
    // The directory may ask for a higher version than the local header does, but not for a lower
    // one; the other fields must be equal.
    const bool same = get16(record, 6) >= get16(local, 4) &&                     // version needed
                      get16(record, 10) == get16(local, 8) &&                    // method
                      get32(record, 12) == get32(local, 10) &&                   // time and date
                      local_name == central->name;
    // Flag bit 3 means that the CRC and sizes follow the data in a descriptor. The local header
    // then holds zeros, which are accepted although the directory has the real values.
    const bool descriptor_zeros = (get16(local, 6) & 0x08) && get32(local, 14) == 0 && get32(local, 18) == 0 &&
                                  get32(local, 22) == 0;
    // A local size may be full instead of equal, since the real one then stands in the ZIP64 extra
    // field.
    const bool sizes = get32(record, 16) == get32(local, 14) &&
                       (central->compressed == get32(local, 18) || get32(local, 18) == kMax32) &&
                       (central->uncompressed == get32(local, 22) || get32(local, 22) == kMax32);
    if (!same || (!sizes && !descriptor_zeros)) return i;
    at += central->size;
  }
  // Every header agreed with the directory although libzip reported a fault, so all entries are
  // refused.
  return 0;
}

// The check runs once per reader, and its outcome stays in archive_fault_ or first_damaged_. An
// archive fault refuses every index, a damaged header only its own and those behind it.
AppResult<void> Reader::check_local_header(std::size_t index) {
  if (!headers_checked_) {
    headers_checked_ = true;
    // libzip reads the local headers only when asked for a consistency check
    // at open; a second, short-lived handle on the same source does that.
    zip_error_t error;
    zip_error_init(&error);
    // Opening hands one reference to the new archive, so an extra one is taken first. zip_discard
    // gives it back on success; after a failure it has to be freed by hand. Without it the
    // reader's own reference would be used up.
    zip_source_keep(source_);
    ::zip* checked = zip_open_from_source(source_, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (checked) {
      zip_discard(checked);
    } else {
      zip_source_free(source_);
      if (is_header_fault(code)) {
        first_damaged_ = locate_damaged_header();
      } else {
        archive_fault_ = archive_error(code);  // such as two entries of one name
      }
    }
  }
  if (archive_fault_) return std::unexpected(*archive_fault_);
  // With first_damaged_ at 3, entries 0 to 2 can still be read and entry 3 and later ones are
  // refused.
  if (first_damaged_ && index >= *first_damaged_) return std::unexpected(damaged_header_error());
  return {};
}

// Only the two classic methods are read, whatever else libzip was built with.
AppResult<void> Reader::check_method(std::size_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, index, 0, &stat) != 0)
    return std::unexpected(archive_error(zip_error_code_zip(zip_get_error(archive_))));
  // The method is judged only where libzip reports one.
  if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
    return std::unexpected(archive_error(ZIP_ER_COMPNOTSUPP));
  return {};
}

AppResult<void> Reader::check_entry(std::size_t index) {
  if (auto header = check_local_header(index); !header) return header;
  if (auto method = check_method(index); !method) return method;
  // The entry is opened only to see whether libzip accepts it, which brings out an encrypted entry
  // without reading its data.
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) return std::unexpected(entry_open_error(zip_error_code_zip(zip_get_error(archive_))));
  zip_fclose(file);
  return {};
}

// Appends chunks until libzip reports the end, then returns the data. The entry's declared size is
// never consulted, so memory grows only with the bytes that really come out.
AppResult<std::string> Reader::read(std::size_t index, std::uint64_t max_size) {
  if (auto header = check_local_header(index); !header) return std::unexpected(header.error());
  if (auto method = check_method(index); !method) return std::unexpected(method.error());
  const std::uint64_t limit = std::min(max_size, limits_.max_entry_size);
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) return std::unexpected(entry_open_error(zip_error_code_zip(zip_get_error(archive_))));
  std::string data;
  AppResult<std::string> result;
  for (;;) {
    const std::size_t at = data.size();
    // For a large entry the capacity goes from 64 KiB to 128 and then 256 KiB. The cap of limit
    // plus one chunk is always enough, because a pass starts only while the size is within the
    // limit.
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
    // Counted before the limits are tested and never taken back, so refused reads and repeated
    // reads of one entry add to the total as well.
    total_read_ += static_cast<std::uint64_t>(n);
    // An entry of exactly the limit passes; one byte more is refused. The slack of one chunk is
    // what lets that byte be seen.
    if (data.size() > limit) {
      over_limit_ = true;
      result = std::unexpected(too_large("entry exceeds the size limit"));
      break;
    }
    if (total_read_ > limits_.max_total_size) {
      over_limit_ = true;
      result = std::unexpected(too_large("archive exceeds the size limit"));
      break;
    }
    // Stopping as soon as the expected bytes had arrived would not do: libzip compares the CRC
    // when it reaches the end of the data.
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

// ---- direct reads ----

namespace {

constexpr std::uint32_t kLocalHeaderSize = 30;
// Deflate cannot expand data by more than this factor (plus a little).
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// One decompressor per thread, freed with the thread.
libdeflate_decompressor* thread_decompressor() {
  struct Owner {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Owner() { libdeflate_free_decompressor(d); }
  };
  // A libdeflate decompressor serves one thread at a time. One for each thread lets read_direct
  // run in parallel without a lock.
  thread_local Owner owner;
  return owner.d;
}

}  // namespace

void Reader::prepare_direct_reads() {
  // Every slot starts empty, so whichever early return is taken, read_direct gives nothing for the
  // slots not filled and the caller falls back to read().
  direct_.assign(names_.size(), std::nullopt);
  // Only an archive whose local headers passed libzip's check.
  if (!headers_checked_ || archive_fault_ || first_damaged_ || (memory_.empty() && fd_ < 0)) return;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(source_, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) return;
  archive_size_ = stat.size;
  std::string directory;
  if (!read_central_directory(directory)) return;
  std::size_t at = 0;
  // Walks the directory in step with names_, as the two share one order. A record that cannot be
  // parsed or has another name ends the walk: the slots filled before it stay usable, that one and
  // those behind it stay empty.
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const auto central = central_record(directory, at);
    if (!central || central->name != names_[i]) return;  // read otherwise than libzip does: libzip reads all
    // Moved on before the test below can skip the entry, or the next round would parse the same
    // record again.
    at += central->size;
    const std::string_view record = central->bytes;
    const std::uint16_t flags = get16(record, 8), method = get16(record, 10);
    // Flag bit 0 marks an encrypted entry. Its slot stays empty, as does that of any method other
    // than the two.
    if ((flags & 0x01) || (method != ZIP_CM_STORE && method != ZIP_CM_DEFLATE)) continue;
    direct_[i] = DirectEntry{central->local_offset, central->compressed, central->uncompressed, get32(record, 16), method,
                             static_cast<std::uint16_t>(central->name.size())};
  }
}

// pread takes its offset as an argument and leaves the descriptor's position alone, so several
// threads can share fd_.
bool Reader::read_at(std::uint64_t offset, std::size_t size, std::string& out) const {
  out.resize(size);
  for (std::size_t got = 0; got < size;) {
    const ssize_t n = ::pread(fd_, out.data() + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file, which here means that the archive is shorter than its records
    // claim.
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Changes no member, which is what allows parallel calls. It does not add to total_read_ either;
// the caller does that with count_direct_read.
std::optional<std::string> Reader::read_direct(std::size_t index, std::uint64_t max_size, std::size_t padding) const {
  if (index >= direct_.size() || !direct_[index]) return std::nullopt;
  const DirectEntry& e = *direct_[index];
  // The output buffer is allocated from the declared size, so that size has to pass first the
  // limits and then the plausibility test below. For Deflate, 100 compressed bytes can claim at
  // most 101 * 1032 = 104232 bytes.
  if (e.size > std::min(max_size, limits_.max_entry_size)) return std::nullopt;
  // Sizes that no honest entry has: libzip reads those, bounding its memory.
  if (e.method == ZIP_CM_STORE ? e.compressed != e.size
                               : e.size > (e.compressed + 1) * kMaxDeflateRatio || e.compressed > e.size + e.size / 64 + 1024)
    return std::nullopt;
  // Each value is bounded by the archive's size by itself, before any sum is formed from it.
  if (e.local_offset > archive_size_ || e.compressed > archive_size_) return std::nullopt;
  // The local header as far as its name, then the data behind its extra field.
  const std::uint64_t header_end = e.local_offset + kLocalHeaderSize + e.name_size;
  std::string_view header;
  std::string read_buffer;
  if (!memory_.empty()) {
    if (header_end > memory_.size()) return std::nullopt;
    header = std::string_view(reinterpret_cast<const char*>(memory_.data()) + e.local_offset, header_end - e.local_offset);
  } else {
    if (!read_at(e.local_offset, kLocalHeaderSize + e.name_size, read_buffer)) return std::nullopt;
    header = read_buffer;
  }
  // The position came from the directory, so the signature and name length confirm that a local
  // header really stands there.
  if (get32(header, 0) != 0x04034b50 || get16(header, 26) != e.name_size) return std::nullopt;
  // The length of the extra field must come from the local header, as the directory's copy may
  // differ. With the header at 1000, a name of 8 bytes and an extra field of 28, the header ends
  // at 1038 and the data starts at 1066.
  const std::uint64_t data_offset = header_end + get16(header, 28);
  std::string_view compressed;
  std::string file_data;
  if (!memory_.empty()) {
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (data_offset > memory_.size() || e.compressed > memory_.size() - data_offset) return std::nullopt;
    compressed = std::string_view(reinterpret_cast<const char*>(memory_.data()) + data_offset, e.compressed);
  } else {
    if (!read_at(data_offset, static_cast<std::size_t>(e.compressed), file_data)) return std::nullopt;
    compressed = file_data;
  }

  std::string data;
  const auto size = static_cast<std::size_t>(e.size);
  bool inflated = true;
  // Filled below, so the bytes need not be zeroed first.
  data.resize_and_overwrite(size + padding, [&](char* out, std::size_t n) {
    if (e.method == ZIP_CM_STORE) {
      std::memcpy(out, compressed.data(), size);
    } else {
      // Success alone is not enough: with these two counters libdeflate also accepts a stream that
      // makes fewer bytes than `size` or ends before the input does. Both counts must match
      // exactly.
      std::size_t used = 0, made = 0;
      inflated = libdeflate_deflate_decompress_ex(thread_decompressor(), compressed.data(), compressed.size(), out,
                                                  size, &used, &made) == LIBDEFLATE_SUCCESS &&
                 used == compressed.size() && made == size;
    }
    // All n bytes reported back become part of the string and must have been written, the padding
    // included.
    std::memset(out + size, 0, padding);
    return n;
  });
  // The CRC covers the entry's own bytes, not the padding.
  if (!inflated || libdeflate_crc32(0, data.data(), size) != e.crc) return std::nullopt;
  data.resize(size);  // the padding stays allocated behind the data
  return data;
}

// Counts the whole size or nothing, and a total of exactly the limit still passes. The total is
// updated without a lock, so calls must not overlap with each other or with read().
bool Reader::count_direct_read(std::uint64_t size) {
  if (total_read_ + size > limits_.max_total_size) return false;
  total_read_ += size;
  return true;
}

}  // namespace wrenmoor::zip

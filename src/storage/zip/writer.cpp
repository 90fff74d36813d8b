/*
 * Builds a ZIP archive front to back, into a file descriptor or a string, without seeking back to
 * patch earlier bytes. A member's CRC-32 and, for Deflate, its compressed bytes are ready before
 * State::add writes the local header and then the data. State counts emitted bytes in written, and
 * that count supplies the offsets stored in the central directory, so output has to pass through
 * emit. finish writes the directory and end records after the last member, and later adds are
 * refused.
 */
#include "storage/zip/writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <libdeflate.h>

namespace wrenmoor::zip {
namespace {

constexpr std::size_t kFileBufferSize = 8 * 1024;
// In a 32-bit size or offset field this value means that the real number stands in a Zip64 record.
// It cannot serve as an ordinary value, which is why the limits below use >= or subtract one.
constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;
constexpr std::uint16_t kMadeByUnix = (3u << 8) | 20u;  // Unix host, ZIP 2.0
constexpr std::uint16_t kNeeded = 20;
constexpr std::uint16_t kNeededZip64 = 45;
constexpr std::uint16_t kUtf8Flag = 1u << 11;

// ZIP integers are little-endian, and shifting gives that order on any host: 0x0021 goes out as 21
// 00.
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool is_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> data) {
  return libdeflate_crc32(0, data.data(), data.size());
}

Compressor::Compressor() : compressor_(libdeflate_alloc_compressor(6)) {
  if (!compressor_) std::abort();  // out of memory
}

Compressor::~Compressor() { libdeflate_free_compressor(compressor_); }

void Compressor::deflate(std::span<const std::uint8_t> data, std::string& out) {
  // Sizing for the worst case first means the compressor cannot run out of room, which libdeflate
  // would report as 0. The second resize trims to the real length but keeps the capacity, so a
  // reused string such as State::scratch need not grow for each member.
  out.resize(libdeflate_deflate_compress_bound(compressor_, data.size()));
  const std::size_t n = libdeflate_deflate_compress(compressor_, data.data(), data.size(),
                                                    out.data(), out.size());
  out.resize(n);
}

void Compressor::zlib(std::span<const std::uint8_t> data, std::string& out) {
  out.resize(libdeflate_zlib_compress_bound(compressor_, data.size()));
  const std::size_t n = libdeflate_zlib_compress(compressor_, data.data(), data.size(), out.data(), out.size());
  out.resize(n);
}

AppResult<PreparedMember> Compressor::prepare(std::string name, std::span<const std::uint8_t> data,
                                              const MemberOptions& options) {
  // Lets through at most 4294967295 bytes; State::add is stricter by one and also checks the
  // compressed size.
  if (data.size() >= (std::uint64_t{1} << 32))
    return std::unexpected(AppError::io("member data reaches 4 GiB"));
  PreparedMember member{std::move(name), options, crc32(data), data.size(), {}};
  if (options.method == Method::Deflate) {
    deflate(data, member.data);
  } else {
    member.data.assign(reinterpret_cast<const char*>(data.data()), data.size());
  }
  return member;
}

AppResult<PreparedMember> Compressor::prepare(std::string name, std::string_view data,
                                              const MemberOptions& options) {
  return prepare(std::move(name), bytes_of(data), options);
}

struct Writer::State {
  struct Entry {
    std::string name;
    MemberOptions options;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t uncompressed = 0;
    std::uint64_t offset = 0;
  };

  int fd = -1;           // -1: in memory
  std::string buffer;    // pending file output, or the whole archive in memory
  // Includes bytes still waiting in buffer, so it is the archive position of the next byte and not
  // the file's current size.
  std::uint64_t written = 0;  // bytes handed to the output so far
  std::vector<Entry> entries;
  std::unordered_set<std::string> names;
  std::unique_ptr<Compressor> compressor;  // made on the first Deflate member
  std::string scratch;
  bool closed = false;

  ~State() {
    // finish sets fd to -1 after closing it, so the descriptor is not closed twice.
    if (fd >= 0) ::close(fd);
  }

  // Each returns 0 or an errno value.
  int write_all(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, size);
      if (n < 0) {
        // An interrupted call is repeated. A call may also take only part of the data, so the loop
        // goes on from where the last one stopped.
        if (errno == EINTR) continue;
        return errno;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return 0;
  }

  int flush() {
    if (fd < 0 || buffer.empty()) return 0;
    const int e = write_all(buffer.data(), buffer.size());
    buffer.clear();
    return e;
  }

  int emit(std::string_view bytes) {
    written += bytes.size();
    if (fd < 0 || buffer.size() + bytes.size() <= kFileBufferSize) {
      buffer.append(bytes);
      return 0;
    }
    // Pending bytes go first to keep the output in order. With 8000 bytes pending, a 300-byte
    // piece would make 8300, over 8192, so the 8000 are written and the 300 wait in buffer.
    if (int e = flush()) return e;
    if (bytes.size() < kFileBufferSize) {
      buffer.append(bytes);
      return 0;
    }
    return write_all(bytes.data(), bytes.size());  // large blocks bypass the buffer
  }

  // The checks come before the first change of state, so a refused member leaves the archive as it
  // was and other members can still be added.
  AppResult<void> add(std::string_view name, const MemberOptions& options, std::uint32_t crc,
                      std::uint64_t uncompressed, std::string_view stored) {
    if (closed) return std::unexpected(AppError::archive("invalid Zip archive: archive already closed"));
    if (name.empty() || name.size() > 0xFFFF)
      return std::unexpected(AppError::archive("invalid Zip archive: invalid member name"));
    if (names.contains(std::string(name)))
      return std::unexpected(
          AppError::archive("invalid Zip archive: duplicate member name: " + std::string(name)));
    // 0xFFFFFFFF is refused too, being the Zip64 marker. Both sizes therefore fit their 32-bit
    // fields, and only a member's offset can need Zip64.
    if (uncompressed > kMax32 - 1 || stored.size() > kMax32 - 1)
      return std::unexpected(AppError::io("member data reaches 4 GiB"));

    // written is read before the header is emitted, so the offset points at the local header. The
    // initializers follow the field order, with the compressed size ahead of the uncompressed one.
    Entry entry{std::string(name), options, crc, stored.size(), uncompressed, written};
    std::string header;
    header.reserve(30 + name.size());
    put32(header, 0x04034b50);
    put16(header, kNeeded);
    put16(header, is_ascii(name) ? 0 : kUtf8Flag);
    put16(header, static_cast<std::uint16_t>(options.method));
    put16(header, options.modified.time);
    put16(header, options.modified.date);
    put32(header, crc);
    put32(header, static_cast<std::uint32_t>(entry.compressed));
    put32(header, static_cast<std::uint32_t>(entry.uncompressed));
    put16(header, static_cast<std::uint16_t>(name.size()));
    put16(header, 0);  // no extra field
    header.append(name);
    names.insert(entry.name);
    if (int e = emit(header)) return std::unexpected(AppError::io_errno(e));
    if (int e = emit(stored)) return std::unexpected(AppError::io_errno(e));
    // Recorded only after both emits succeeded, so the directory does not list a member whose add
    // returned an error.
    entries.push_back(std::move(entry));
    return {};
  }

  // Returns 0 or an errno value.
  int write_directory() {
    const std::uint64_t directory_offset = written;
    std::string out;
    for (const Entry& e : entries) {
      // Decided for each member: offset 0xFFFFFFFE still fits the plain field, while 0xFFFFFFFF or
      // more puts the marker there and the real offset into an extra field of 2 + 2 + 8 = 12
      // bytes.
      const bool zip64 = e.offset >= kMax32;
      out.clear();
      put32(out, 0x02014b50);
      put16(out, kMadeByUnix);
      put16(out, zip64 ? kNeededZip64 : kNeeded);
      put16(out, is_ascii(e.name) ? 0 : kUtf8Flag);
      put16(out, static_cast<std::uint16_t>(e.options.method));
      put16(out, e.options.modified.time);
      put16(out, e.options.modified.date);
      put32(out, e.crc);
      put32(out, static_cast<std::uint32_t>(e.compressed));
      put32(out, static_cast<std::uint32_t>(e.uncompressed));
      put16(out, static_cast<std::uint16_t>(e.name.size()));
      put16(out, zip64 ? 12 : 0);
      put16(out, 0);  // comment
      put16(out, 0);  // disk
      put16(out, 0);  // internal attributes
      // The Unix file mode belongs in the upper half: 0100644 is 0x81A4 and becomes 0x81A40000.
      put32(out, e.options.unix_mode << 16);
      put32(out, zip64 ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(e.offset));
      out.append(e.name);
      if (zip64) {  // only the offset lies beyond the classic limit
        put16(out, 0x0001);
        put16(out, 8);
        put64(out, e.offset);
      }
      if (int err = emit(out)) return err;
    }
    const std::uint64_t directory_size = written - directory_offset;
    const std::uint64_t count = entries.size();
    // 65535 is the marker of the 16-bit count fields, so an archive with exactly that many members
    // already takes the Zip64 form.
    const bool zip64 = count >= 0xFFFF || directory_offset >= kMax32 || directory_size >= kMax32;
    out.clear();
    if (zip64) {
      // Taken before the record is emitted, because the locator that follows it must give the
      // record's start.
      const std::uint64_t record_offset = written;
      put32(out, 0x06064b50);
      // The bytes after this field: 2 + 2 + 4 + 4 for versions and disk numbers, then four 8-byte
      // values, make 44.
      put64(out, 44);
      put16(out, kMadeByUnix);
      put16(out, kNeededZip64);
      put32(out, 0);
      put32(out, 0);
      put64(out, count);
      put64(out, count);
      put64(out, directory_size);
      put64(out, directory_offset);
      put32(out, 0x07064b50);
      put32(out, 0);
      put64(out, record_offset);
      put32(out, 1);
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // Once Zip64 applies, the counts, size and offset all hold their markers, even where the value
    // itself would fit.
    const auto count16 = static_cast<std::uint16_t>(zip64 ? 0xFFFF : count);
    put16(out, count16);
    put16(out, count16);
    put32(out, zip64 ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(directory_size));
    put32(out, zip64 ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(directory_offset));
    put16(out, 0);  // archive comment
    if (int err = emit(out)) return err;
    return flush();
  }

  AppResult<void> finish() {
    if (closed) return {};
    // Set before writing, so neither a second call nor the destructor writes the directory again.
    closed = true;
    int err = write_directory();
    if (fd >= 0) {
      // A delayed write error may surface only at close, so its result counts unless an earlier
      // error is already held.
      if (::close(fd) != 0 && err == 0) err = errno;
      fd = -1;
    }
    if (err) return std::unexpected(AppError::archive("i/o error"));
    return {};
  }
};

Writer::Writer(std::unique_ptr<State> state) : state_(std::move(state)) {}
Writer::Writer(Writer&&) noexcept = default;
Writer& Writer::operator=(Writer&&) noexcept = default;

Writer::~Writer() {
  // A moved-from Writer has no state and nothing to finish.
  if (state_ && !state_->closed) (void)state_->finish();
}

AppResult<Writer> Writer::create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(AppError::io_errno(errno));
  auto state = std::make_unique<State>();
  state->fd = fd;
  state->buffer.reserve(kFileBufferSize);
  return Writer(std::move(state));
}

Writer Writer::in_memory() { return Writer(std::make_unique<State>()); }

AppResult<void> Writer::add(std::string_view name, std::span<const std::uint8_t> data,
                            const MemberOptions& options) {
  if (data.size() >= (std::uint64_t{1} << 32))
    return std::unexpected(AppError::io("member data reaches 4 GiB"));
  const std::uint32_t crc = crc32(data);
  if (options.method == Method::Stored)
    return state_->add(name, options, crc, data.size(),
                       {reinterpret_cast<const char*>(data.data()), data.size()});
  if (!state_->compressor) state_->compressor = std::make_unique<Compressor>();
  state_->compressor->deflate(data, state_->scratch);
  return state_->add(name, options, crc, data.size(), state_->scratch);
}

AppResult<void> Writer::add(std::string_view name, std::string_view data, const MemberOptions& options) {
  return add(name, bytes_of(data), options);
}

AppResult<void> Writer::add(const PreparedMember& member) {
  // The CRC and size are taken as given and must describe the data before compression.
  return state_->add(member.name, member.options, member.crc32, member.uncompressed_size, member.data);
}

AppResult<void> Writer::finish() { return state_->finish(); }

// Moves the buffer out, so the bytes can be taken once; before finish they lack the central
// directory.
std::string Writer::take_bytes() { return std::move(state_->buffer); }

}  // namespace wrenmoor::zip

#pragma once
// A ZIP reader over libzip: opens an archive from a file or a memory buffer,
// finds entries by name through a hashed index and reads them whole with
// their CRC-32 checked. Only Stored and Deflate entries are read. Sizes declared by the archive are never trusted for
// reserving memory; what one entry and the whole archive may inflate to is
// capped, so a hostile file fails with an error instead of exhausting memory.
//
// Errors are AppError values: Archive with one of the texts "i/o error",
// "invalid Zip archive: {}", "unsupported Zip archive: {}",
// "specified file not found in archive", "provided password is incorrect";
// Io for the file itself and for entry data that cannot be read
// ("Invalid checksum" for a CRC mismatch).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/error.h"

struct zip;
struct zip_source;

namespace wrenmoor::zip {

struct ReadLimits {
  std::uint64_t max_entry_size = std::uint64_t{256} << 20;   // one entry, uncompressed
  std::uint64_t max_total_size = std::uint64_t{2} << 30;     // all entries read, together
};

class Reader {
 public:
  static AppResult<Reader> open_file(const std::filesystem::path& path, ReadLimits limits = {});
  // The buffer must outlive the reader.
  static AppResult<Reader> open_memory(std::span<const std::uint8_t> bytes, ReadLimits limits = {});
  static AppResult<Reader> open_memory(std::string_view bytes, ReadLimits limits = {});
  static AppResult<Reader> open_memory(std::string&&, ReadLimits = {}) = delete;  // would dangle

  Reader(Reader&&) noexcept;
  Reader& operator=(Reader&&) noexcept;
  ~Reader();

  std::size_t size() const { return names_.size(); }
  // Entry names as the reader decodes them, in central-directory order.
  const std::string& name(std::size_t index) const { return names_[index]; }
  const std::vector<std::string>& names() const { return names_; }
  // The first entry with exactly this name.
  std::optional<std::size_t> find(std::string_view name) const;

  // Opens the entry and closes it: its local header must agree with its
  // central-directory record ("invalid Zip archive: Invalid local file
  // header" for the first entry that does not, and every entry behind it),
  // and its method and encryption must be supported.
  AppResult<void> check_entry(std::size_t index);
  // The entry's whole data, inflated, with its CRC-32 checked. `max_size`
  // can only lower the reader's limit for one entry; a read refused for a
  // limit sets over_limit().
  AppResult<std::string> read(std::size_t index, std::uint64_t max_size = UINT64_MAX);
  // By name; a missing name is "specified file not found in archive".
  AppResult<std::string> read(std::string_view name);
  // A read was refused because an entry or the archive inflated beyond its limit.
  bool over_limit() const { return over_limit_; }

  // Reading many entries on several threads at once. Once every entry was
  // checked (check_entry) and prepare_direct_reads() has run, read_direct()
  // may be called from any number of threads, while nothing else uses the
  // reader. It inflates the entry itself and gives its data only when all
  // is as the directory says: Stored or Deflate data of the declared size,
  // at most `max_size` and the entry limit, with a matching CRC-32; else
  // nothing, and read() gives the data or the failure with its text. The
  // data has `padding` more bytes behind it (their content undefined).
  void prepare_direct_reads();
  std::optional<std::string> read_direct(std::size_t index, std::uint64_t max_size, std::size_t padding) const;
  // Counts a direct read towards what the whole archive may inflate to;
  // false, counting nothing, when it would pass the limit (read() then
  // gives the refusal).
  bool count_direct_read(std::uint64_t size);

 private:
  // Where an entry's data stands, for direct reads.
  struct DirectEntry {
    std::uint64_t local_offset = 0;
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    std::uint16_t name_size = 0;
  };

  Reader(::zip* archive, ::zip_source* source, ReadLimits limits);
  static AppResult<Reader> from_source(::zip_source* source, ReadLimits limits);
  AppResult<void> index_names();
  AppResult<void> check_method(std::size_t index);
  AppResult<void> check_local_header(std::size_t index);
  std::size_t locate_damaged_header();
  bool read_source(std::uint64_t offset, std::size_t size, std::string& out);
  bool read_central_directory(std::string& directory);
  bool read_at(std::uint64_t offset, std::size_t size, std::string& out) const;

  ::zip* archive_ = nullptr;
  ::zip_source* source_ = nullptr;  // our own reference, for the header check
  ReadLimits limits_;
  std::uint64_t total_read_ = 0;
  bool over_limit_ = false;
  // The local headers are checked once, on the first entry opened.
  bool headers_checked_ = false;
  std::optional<AppError> archive_fault_;    // a fault of the whole archive
  std::optional<std::size_t> first_damaged_;  // the first entry with a damaged local header
  std::vector<std::string> names_;
  std::unordered_map<std::string_view, std::size_t> index_;
  // Direct reads: the archive's bytes in memory, or its file (a descriptor
  // of our own, read at an offset); per entry, where its data stands.
  std::span<const std::uint8_t> memory_;
  int fd_ = -1;
  std::uint64_t archive_size_ = 0;
  std::vector<std::optional<DirectEntry>> direct_;
};

}  // namespace wrenmoor::zip

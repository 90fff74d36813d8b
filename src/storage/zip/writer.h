#pragma once
// A ZIP writer for archives we produce ourselves (project files, EPUB, Word).
// Each member is compressed whole in memory (Deflate or Stored), so sizes and
// CRC-32 go straight into the local header and the output is byte-exact:
// no clock is read, no extra fields, comments or folder members are written,
// and the central directory lists the members in write order.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/error.h"

struct libdeflate_compressor;

namespace wrenmoor::zip {

enum class Method : std::uint16_t { Stored = 0, Deflate = 8 };

// MS-DOS date and time fields as stored in the headers.
struct DosDateTime {
  std::uint16_t date = 0x0021;  // 1980-01-01
  std::uint16_t time = 0x0000;  // 00:00:00
};

inline constexpr std::uint32_t kRegularFileMode = 0100644;

struct MemberOptions {
  Method method = Method::Deflate;
  DosDateTime modified{};
  std::uint32_t unix_mode = kRegularFileMode;  // upper 16 bits of the external attributes
};

// A member whose data is already compressed and checksummed, so that
// compression can run on other threads while members are written in order.
struct PreparedMember {
  std::string name;
  MemberOptions options;
  std::uint32_t crc32 = 0;
  std::uint64_t uncompressed_size = 0;
  std::string data;  // the bytes as stored in the archive
};

// Deflate at level 6 plus CRC-32. One per thread; not shareable.
class Compressor {
 public:
  Compressor();
  ~Compressor();
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  // Compresses `data` (or copies it for Stored) into a prepared member.
  AppResult<PreparedMember> prepare(std::string name, std::span<const std::uint8_t> data,
                                    const MemberOptions& options);
  AppResult<PreparedMember> prepare(std::string name, std::string_view data,
                                    const MemberOptions& options);

  // Raw Deflate of `data` into `out` (replaced).
  void deflate(std::span<const std::uint8_t> data, std::string& out);
  // The same in a zlib stream (header and Adler-32), as PDF's FlateDecode reads it.
  void zlib(std::span<const std::uint8_t> data, std::string& out);

 private:
  libdeflate_compressor* compressor_ = nullptr;
};

std::uint32_t crc32(std::span<const std::uint8_t> data);

class Writer {
 public:
  // Creates or empties the file; output goes through an 8 KiB buffer.
  static AppResult<Writer> create(const std::filesystem::path& path);
  // Collects the archive in memory; take it with take_bytes() after finish().
  static Writer in_memory();

  Writer(Writer&&) noexcept;
  Writer& operator=(Writer&&) noexcept;
  // An unfinished archive still gets the central directory of the members
  // written so far; failures at that point are not reported.
  ~Writer();

  AppResult<void> add(std::string_view name, std::span<const std::uint8_t> data,
                      const MemberOptions& options);
  AppResult<void> add(std::string_view name, std::string_view data, const MemberOptions& options);
  AppResult<void> add(const PreparedMember& member);

  // Writes the central directory and end records and closes the file.
  AppResult<void> finish();

  // The archive's bytes (in-memory writers only).
  std::string take_bytes();

 private:
  struct State;
  explicit Writer(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace wrenmoor::zip

#pragma once
// Helpers that damage archives written by our ZIP writer in precise places.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <unistd.h>

namespace wrenmoor::testing {

inline std::uint16_t get16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                    (static_cast<std::uint8_t>(b[at + 1]) << 8));
}
inline std::uint32_t get32(const std::string& b, std::size_t at) {
  return get16(b, at) | (static_cast<std::uint32_t>(get16(b, at + 2)) << 16);
}
inline void set16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// Offsets of the local header and the central-directory record of a member.
struct MemberOffsets {
  std::size_t local = std::string::npos;
  std::size_t central = std::string::npos;
};

inline MemberOffsets find_member(const std::string& archive, std::string_view name) {
  MemberOffsets found;
  const std::size_t end = archive.rfind(std::string("PK\x05\x06", 4));
  std::size_t at = get32(archive, end + 16);
  while (at < end && get32(archive, at) == 0x02014b50) {
    const std::uint16_t name_len = get16(archive, at + 28);
    const std::size_t next = at + 46 + name_len + get16(archive, at + 30) + get16(archive, at + 32);
    if (std::string_view(archive).substr(at + 46, name_len) == name) {
      found.central = at;
      found.local = get32(archive, at + 42);
    }
    at = next;
  }
  return found;
}

// Offset of a member's data behind its local header.
inline std::size_t member_data(const std::string& archive, std::string_view name) {
  const std::size_t local = find_member(archive, name).local;
  return local + 30 + get16(archive, local + 26) + get16(archive, local + 28);
}

// Sets the compression method in both headers.
inline void set_method(std::string& archive, std::string_view name, std::uint16_t method) {
  const MemberOffsets m = find_member(archive, name);
  set16(archive, m.local + 8, method);
  set16(archive, m.central + 10, method);
}

// Sets general-purpose flags in both headers.
inline void set_flags(std::string& archive, std::string_view name, std::uint16_t flags) {
  const MemberOffsets m = find_member(archive, name);
  set16(archive, m.local + 6, flags);
  set16(archive, m.central + 8, flags);
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs a shell command and returns its standard output.
inline std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// One line per member, as Python's zipfile sees it:
// name method date-time external-attributes extra-length flags crc sizes.
inline std::string python_listing(const std::filesystem::path& archive) {
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "assert z.comment == b''\n"
      "for i in z.infolist():\n"
      "    print(i.filename, i.compress_type, '%04d-%02d-%02d %02d:%02d:%02d' % i.date_time,\n"
      "          oct(i.external_attr >> 16), len(i.extra), i.comment == b'', i.create_system,\n"
      "          i.flag_bits, i.file_size)\n";
  // One script per process: tests run in parallel processes.
  const auto script_path =
      std::filesystem::temp_directory_path() / ("wrenmoor_zip_listing_" + std::to_string(::getpid()) + ".py");
  write_file(script_path, script);
  std::string listing = run("python3 " + script_path.string() + " '" + archive.string() + "' 2>&1");
  std::filesystem::remove(script_path);
  return listing;
}

}  // namespace wrenmoor::testing

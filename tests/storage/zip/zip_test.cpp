/*
 * Builds small archives with Writer and checks them against the listing of Python's zipfile,
 * against byte offsets found by the helpers in zip_bytes.h, and by reading them back with Reader.
 * Several tests share sample_archive(), whose four members cover deflated, stored and empty data
 * and one explicit date and mode. The tests for file output and prepared members repeat those
 * members in the same order and compare whole archives, so a change to the sample must be made in
 * each copy. The damage tests patch a good archive at a known offset and expect an exact error
 * text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "storage/zip/reader.h"
#include "storage/zip/writer.h"
#include "../zip_bytes.h"

namespace wrenmoor::zip {
namespace {

namespace fs = std::filesystem;
using testing::python_listing;

// The empty braces leave the date at its default, which the Python listing below expects to come
// out as 1980-01-01 00:00:00, the earliest date a DOS stamp can hold.
const MemberOptions kDeflate{Method::Deflate, {}, kRegularFileMode};
const MemberOptions kStored{Method::Stored, {}, kRegularFileMode};

// The text repeats every 17 lines, so deflate finds long matches. Lines take 21 bytes, or 22 when
// the number has two digits, which makes 42,820 bytes in all.
std::string sample_text() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i % 17) + " of the sample\n";
  return text;
}

// "b/" is added before "a/" so that a writer or reader that sorted the names would be noticed. The
// checks are EXPECT because gtest's ASSERT macros work only in functions returning void.
std::string sample_archive() {
  Writer writer = Writer::in_memory();
  EXPECT_TRUE(writer.add("b/first.json", sample_text(), kDeflate));
  // The explicit length is needed: the data starts with a zero byte, so a plain C string would end
  // up empty.
  EXPECT_TRUE(writer.add("a/second.bin", std::string("\x00\x01\x02\xff", 4), kStored));
  EXPECT_TRUE(writer.add("empty.txt", std::string_view{}, kDeflate));
  // A DOS date packs years since 1980, month and day into 7, 4 and 5 bits, here 45, 1 and 1. The
  // time packs hours, minutes and two-second units into 5, 6 and 5 bits, here 13, 25 and 28, hence
  // 56 seconds.
  EXPECT_TRUE(writer.add("script.sh", "#!/bin/sh\n",
                         MemberOptions{Method::Stored, DosDateTime{0x5A21, 0x6B3C}, 0100755}));
  EXPECT_TRUE(writer.finish());
  return writer.take_bytes();
}

// The process id keeps test processes that run side by side from overwriting each other's files.
fs::path temp_path(const std::string& name) {
  return fs::temp_directory_path() / ("wrenmoor_zip_" + std::to_string(::getpid()) + "_" + name);
}

// In the listing, 8 is deflate and 0 is stored, and the 3 after True is the Unix host system. The
// helper's script also verifies every checksum and sends its errors to the same output, so a
// Python failure shows up as a text mismatch.
TEST(ZipWriter, LayoutAsSeenByPythonZipfile) {
  const fs::path path = temp_path("layout.zip");
  testing::write_file(path, sample_archive());
  // 0x5A21 = 2025-01-01, 0x6B3C = 13:25:56
  EXPECT_EQ(python_listing(path),
            "b/first.json 8 1980-01-01 00:00:00 0o100644 0 True 3 0 " +
                std::to_string(sample_text().size()) +
                "\n"
                "a/second.bin 0 1980-01-01 00:00:00 0o100644 0 True 3 0 4\n"
                "empty.txt 8 1980-01-01 00:00:00 0o100644 0 True 3 0 0\n"
                "script.sh 0 2025-01-01 13:25:56 0o100755 0 True 3 0 10\n");
  // Data follows each local header and its name directly: no extra field.
  const std::string bytes = sample_archive();
  for (const char* name : {"b/first.json", "a/second.bin", "empty.txt", "script.sh"}) {
    // The fixed part of a local header is 30 bytes long and ends with the name length at 26 and
    // the extra length at 28.
    const std::size_t local = testing::find_member(bytes, name).local;
    EXPECT_EQ(testing::get16(bytes, local + 28), 0u) << name;
    // member_data() adds up the lengths stored in the header, so comparing with the real length of
    // the name also checks the stored name length.
    EXPECT_EQ(testing::member_data(bytes, name), local + 30 + std::string_view(name).size());
  }
  fs::remove(path);
}

// Both archives are built in one process under zones far apart, so a stamp that passed through
// local time would change the bytes.
TEST(ZipWriter, SameInputSameBytesWhateverTheTimeZone) {
  const char* old = std::getenv("TZ");
  // Copied at once, because the setenv calls below may invalidate the text that getenv returned.
  // Afterwards the pointer serves only to tell whether TZ was set.
  const std::string saved = old ? old : "";
  ::setenv("TZ", "America/Los_Angeles", 1);
  ::tzset();
  const std::string first = sample_archive();
  ::setenv("TZ", "Asia/Kolkata", 1);
  ::tzset();
  const std::string second = sample_archive();
  // The zone is put back before the comparison, so later tests in this process run under the
  // original one.
  if (old) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
  EXPECT_EQ(first, second);
}

TEST(ZipWriter, FileOutputEqualsMemoryOutput) {
  const fs::path path = temp_path("file.zip");
  auto writer = Writer::create(path);
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->add("b/first.json", sample_text(), kDeflate));
  ASSERT_TRUE(writer->add("a/second.bin", std::string("\x00\x01\x02\xff", 4), kStored));
  ASSERT_TRUE(writer->add("empty.txt", std::string_view{}, kDeflate));
  ASSERT_TRUE(writer->add("script.sh", "#!/bin/sh\n",
                          MemberOptions{Method::Stored, DosDateTime{0x5A21, 0x6B3C}, 0100755}));
  // The writer is still alive when the file is read below, so finish() alone must have brought
  // every byte to the file.
  ASSERT_TRUE(writer->finish());
  EXPECT_EQ(testing::read_file(path), sample_archive());
  fs::remove(path);
}

// One Compressor prepares all four members, so state left over from an earlier member would show
// as a difference in the bytes.
TEST(ZipWriter, PreparedMembersMatchDirectMembers) {
  Compressor compressor;
  Writer writer = Writer::in_memory();
  // The first row is spelled as a std::tuple to fix the element type, and the braced rows after it
  // are converted to that type.
  for (auto [name, data, options] : {std::tuple{"b/first.json", sample_text(), kDeflate},
                                     {"a/second.bin", std::string("\x00\x01\x02\xff", 4), kStored},
                                     {"empty.txt", std::string(), kDeflate},
                                     {"script.sh", std::string("#!/bin/sh\n"),
                                      MemberOptions{Method::Stored, DosDateTime{0x5A21, 0x6B3C}, 0100755}}}) {
    auto prepared = compressor.prepare(name, data, options);
    ASSERT_TRUE(prepared);
    ASSERT_TRUE(writer.add(*prepared));
  }
  ASSERT_TRUE(writer.finish());
  EXPECT_EQ(writer.take_bytes(), sample_archive());
}

// A refused add must leave no trace: the archive can still be finished, holds one member, and that
// member has the first content.
TEST(ZipWriter, RefusesANameTwiceAndKeepsWhatWasWritten) {
  Writer writer = Writer::in_memory();
  ASSERT_TRUE(writer.add("a.json", "{}", kDeflate));
  auto again = writer.add("a.json", "[]", kDeflate);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().text(), "Archive error: invalid Zip archive: duplicate member name: a.json");
  ASSERT_TRUE(writer.finish());
  auto reader = Reader::open_memory(writer.take_bytes());
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->size(), 1u);
  EXPECT_EQ(*reader->read("a.json"), "{}");
}

// finish() is not called here. Leaving the inner block destroys the writer, and the file must then
// open and give back its member.
TEST(ZipWriter, UnfinishedFileStillGetsItsCentralDirectory) {
  const fs::path path = temp_path("unfinished.zip");
  {
    auto writer = Writer::create(path);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->add("kept.txt", "kept", kDeflate));
  }
  auto reader = Reader::open_file(path);
  ASSERT_TRUE(reader);
  EXPECT_EQ(*reader->read("kept.txt"), "kept");
  fs::remove(path);
}

TEST(ZipWriter, MissingFolderIsAnIoError) {
  auto writer = Writer::create("/nonexistent-folder/x.zip");
  ASSERT_FALSE(writer);
  EXPECT_EQ(writer.error().text(), "IO error: No such file or directory (os error 2)");
}

TEST(ZipWriter, MoreMembersThanTheClassicLimitGetZip64EndRecords) {
  // This is 65,541 members, more than the 16-bit count of the classic end record can hold. They
  // are empty and stored, which keeps the archive small.
  constexpr std::size_t kCount = 0x10000 + 5;
  Writer writer = Writer::in_memory();
  for (std::size_t i = 0; i < kCount; ++i)
    ASSERT_TRUE(writer.add("m" + std::to_string(i), std::string_view{}, kStored));
  ASSERT_TRUE(writer.finish());
  const std::string bytes = writer.take_bytes();
  auto reader = Reader::open_memory(bytes);
  ASSERT_TRUE(reader) << reader.error().text();
  EXPECT_EQ(reader->size(), kCount);
  // A name from beyond the limit is checked because an index cut to 16 bits would turn 65,540 into
  // 4 and return "m4".
  EXPECT_EQ(reader->name(kCount - 1), "m" + std::to_string(kCount - 1));
  const fs::path path = temp_path("many.zip");
  testing::write_file(path, bytes);
  // Python counts the members too, since a mistake shared by our writer and reader would pass the
  // checks above.
  EXPECT_EQ(testing::run("python3 -c \"import zipfile,sys; print(len(zipfile.ZipFile(sys.argv[1]).infolist()))\" " +
                         path.string()),
            std::to_string(kCount) + "\n");
  fs::remove(path);
}

TEST(ZipReader, ReadsMembersByNameInDirectoryOrder) {
  const std::string bytes = sample_archive();
  auto reader = Reader::open_memory(bytes);
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->size(), 4u);
  EXPECT_EQ(reader->name(0), "b/first.json");
  EXPECT_EQ(reader->name(3), "script.sh");
  // find() gives the position in the directory, which is the order of adding, and the next line
  // shows that it respects letter case.
  EXPECT_EQ(reader->find("a/second.bin"), 1u);
  EXPECT_EQ(reader->find("A/second.bin"), std::nullopt);
  EXPECT_EQ(*reader->read("b/first.json"), sample_text());
  EXPECT_EQ(*reader->read(1), std::string("\x00\x01\x02\xff", 4));
  EXPECT_EQ(*reader->read("empty.txt"), "");
  for (std::size_t i = 0; i < reader->size(); ++i) EXPECT_TRUE(reader->check_entry(i));
  EXPECT_EQ(reader->read("missing").error().text(), "Archive error: specified file not found in archive");
}

// Cases without a member must fail on opening. The others open normally and fail only when the
// damaged member is read.
TEST(ZipReader, DamagedArchivesGiveTheirTexts) {
  const std::string good = sample_archive();
  struct Case {
    const char* what;
    std::string bytes;
    const char* member;  // read after a successful open; nullptr: the open fails
    std::string text;
  };
  std::string bad_crc = good;
  // The member is stored, so a flipped bit changes its content but neither its size nor its
  // structure, and only the checksum can reveal it.
  bad_crc[testing::member_data(good, "script.sh")] ^= 0x20;
  std::string bad_method = good;
  // Both headers are patched, so they still agree and the method itself is what the reader objects
  // to.
  testing::set_method(bad_method, "a/second.bin", 98);
  std::string bzip2 = good;
  testing::set_method(bzip2, "a/second.bin", 12);
  std::string encrypted = good;
  // Bit 0 of the general-purpose flags marks a member as encrypted. The data itself stays as it
  // was.
  testing::set_flags(encrypted, "a/second.bin", 1);
  std::string bad_deflate = good;
  // The low three bits of the first 0xff announce a final block of the reserved type 3, which
  // inflate has to reject.
  for (std::size_t i = 0; i < 8; ++i) bad_deflate[testing::member_data(good, "b/first.json") + i] = '\xff';
  // The end record is the last thing in an archive, so the truncated case loses it whatever the
  // compressed size of the sample is.
  const Case cases[] = {
      {"not a zip", "plain text, not an archive", nullptr,
       "Archive error: invalid Zip archive: Could not find central directory end"},
      {"truncated", good.substr(0, good.size() / 2), nullptr,
       "Archive error: invalid Zip archive: Could not find central directory end"},
      {"bad crc", bad_crc, "script.sh", "IO error: Invalid checksum"},
      {"method", bad_method, "a/second.bin",
       "Archive error: unsupported Zip archive: Compression method not supported"},
      {"bzip2", bzip2, "a/second.bin",
       "Archive error: unsupported Zip archive: Compression method not supported"},
      {"encrypted", encrypted, "a/second.bin",
       "Archive error: unsupported Zip archive: Password required to decrypt file"},
      {"deflate data", bad_deflate, "b/first.json", "IO error: Zlib error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reader = Reader::open_memory(c.bytes);
    if (!c.member) {
      ASSERT_FALSE(reader);
      EXPECT_EQ(reader.error().text(), c.text);
      continue;
    }
    ASSERT_TRUE(reader) << reader.error().text();
    auto data = reader->read(c.member);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().text(), c.text);
  }
}

TEST(ZipReader, ChecksLocalHeadersAgainstTheDirectory) {
  const std::string good = sample_archive();
  auto reader = Reader::open_memory(good);
  ASSERT_TRUE(reader);
  EXPECT_TRUE(reader->check_local_headers());
  // Flipping the lowest bit turns the "P" of the signature into "Q", and the name length of
  // "script.sh" from 9 into 8. The central directory is untouched, so opening still succeeds.
  for (std::size_t at : {std::size_t{0}, std::size_t{26}}) {  // signature; name length
    std::string bad = good;
    bad[testing::find_member(good, "script.sh").local + at] ^= 0x01;
    auto damaged = Reader::open_memory(bad);
    ASSERT_TRUE(damaged);
    auto checked = damaged->check_local_headers();
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().text(), "Archive error: invalid Zip archive: Invalid local file header");
    EXPECT_TRUE(damaged->read("b/first.json"));  // the reader stays usable
  }
}

TEST(ZipReader, CapsWhatOneEntryAndTheWholeArchiveMayInflateTo) {
  // 64 KiB of zeros deflates to a few hundred bytes.
  Writer writer = Writer::in_memory();
  ASSERT_TRUE(writer.add("zeros", std::string(64 * 1024, '\0'), kDeflate));
  ASSERT_TRUE(writer.add("more", std::string(40 * 1024, '\0'), kDeflate));
  ASSERT_TRUE(writer.finish());
  const std::string bytes = writer.take_bytes();

  // The first limit applies to one entry and the second to the whole archive. The total is
  // generous here, so only the entry limit can stop the 64 KiB member.
  auto small_entry = Reader::open_memory(bytes, ReadLimits{32 * 1024, 1 << 30});
  ASSERT_TRUE(small_entry);
  EXPECT_EQ(small_entry->read("zeros").error().text(),
            "Archive error: unsupported Zip archive: entry exceeds the size limit");

  // Both entries fit the 1 MiB entry limit. Reading "zeros" uses 65,536 of the 102,400 bytes, and
  // the 40,960 of "more" would bring the sum to 106,496. The order of the reads matters, as "more"
  // alone would fit.
  auto small_total = Reader::open_memory(bytes, ReadLimits{1 << 20, 100 * 1024});
  ASSERT_TRUE(small_total);
  EXPECT_TRUE(small_total->read("zeros"));
  EXPECT_EQ(small_total->read("more").error().text(),
            "Archive error: unsupported Zip archive: archive exceeds the size limit");
}

TEST(ZipReader, MissingFileIsAnIoError) {
  auto reader = Reader::open_file("/nonexistent-folder/x.zip");
  ASSERT_FALSE(reader);
  EXPECT_EQ(reader.error().text(), "IO error: No such file or directory (os error 2)");
  // Linux lets a folder be opened for reading, so this error cannot come from the same failed open
  // as the missing path above.
  auto folder = Reader::open_file(fs::temp_directory_path());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().text(), "IO error: Is a directory (os error 21)");
}

}  // namespace
}  // namespace wrenmoor::zip

/*
 * Checks the MD5 helpers against known digests and against each other. The text cases tie Md5Hex
 * to fixed values; the file and hasher cases then use Md5Hex as the reference for Md5FileHex and
 * for an Md5Hasher fed in pieces. The remaining cases cover files that cannot be read and the hex
 * form in which digests are compared.
 */
#include "engine/io/md5.h"

#include <gtest/gtest.h>

#include "engine/io/file_util.h"
#include "io/io_test_util.h"

namespace {

TEST(Md5, KnownDigestsOfText) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
  };
  for (const auto& [text, digest] : cases) {
    EXPECT_EQ(engine::Md5Hex(std::string_view(text)), digest) << text;
    EXPECT_EQ(engine::Md5Hex(iotest::Bytes(text)), digest) << text;
  }
}

TEST(Md5, FileDigestEqualsDigestOfItsBytes) {
  iotest::TempFolder folder;
  // Longer than the read buffer, and not a multiple of it.
  auto bytes = iotest::Pattern((3u << 20) + 7);
  ASSERT_TRUE(engine::WriteFileAtomic(folder / "big.bin", bytes));
  ASSERT_TRUE(engine::WriteFileAtomic(folder / "empty.bin", std::string_view()));

  EXPECT_EQ(engine::Md5FileHex(folder / "big.bin"), engine::Md5Hex(bytes));
  EXPECT_EQ(engine::Md5FileHex(folder / "empty.bin"), "d41d8cd98f00b204e9800998ecf8427e");

  // 3145735 bytes in steps of 100000 make 31 full pieces and a last one of 45735. Since 100000 is
  // not a multiple of MD5's 64-byte block, the hasher has to carry a partial block from one Update
  // to the next.
  engine::Md5Hasher hasher;
  for (std::size_t pos = 0; pos < bytes.size(); pos += 100000) {
    hasher.Update(std::span<const uint8_t>(bytes).subspan(pos, std::min<std::size_t>(100000, bytes.size() - pos)));
  }
  EXPECT_EQ(engine::ToHex(hasher.Finish()), engine::Md5Hex(bytes));
}

TEST(Md5, UnreadableFileThrowsWithPathAndReason) {
  iotest::TempFolder folder;
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {folder / "missing.bin", "No such file or directory"},
      {folder.path(), "Is a directory"},
  };
  for (const auto& [path, reason] : cases) {
    try {
      engine::Md5File(path);
      // ADD_FAILURE does not leave the loop, so the other case still runs.
      ADD_FAILURE() << "no exception for " << path;
    } catch (const std::runtime_error& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(path.string()), std::string::npos) << what;
      EXPECT_NE(what.find(reason), std::string::npos) << what;
    }
  }
}

TEST(Md5, HexIsLowerCaseTwoDigitsPerByte) {
  // 0x00 and 0x0f show that leading zero digits are kept.
  const uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(engine::ToHex(bytes), "000fa0ff");
}

}  // namespace

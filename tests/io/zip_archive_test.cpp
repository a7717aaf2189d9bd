/*
 * Writes zip archives with ZipWriter and reads them back with ZipReader, from a file and from
 * memory. The fixture builds one archive of five entries whose order, sizes and contents
 * ExpectContents knows, and the damage tests start from the bytes of that same archive. Both
 * classes report failure through a false result and keep the reason in error(). A written archive
 * counts only after Close; until then it is discarded with its writer.
 */
#include "engine/io/zip_archive.h"

#include <gtest/gtest.h>

#include "engine/io/file_util.h"
#include "io/io_test_util.h"

namespace {

using engine::ZipReader;
using engine::ZipWriter;

// Holds test.zip, whose entries get indexes 0 to 4 in the order they are added. ExpectContents
// relies on those indexes, so a new entry means changes there too.
class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mLarge = iotest::Pattern(200000, 5);
    ZipWriter writer;
    writer.SetModificationTime(1700000000);
    ASSERT_TRUE(writer.Create(mFolder / "test.zip")) << writer.error();
    ASSERT_TRUE(writer.AddText("readme.txt", "hello zip\n"));
    ASSERT_TRUE(writer.AddDirectory("ui"));
    // Stored without compression, so the pattern appears unchanged in the archive;
    // CorruptEntryDataFailsOnRead finds it there by searching.
    ASSERT_TRUE(writer.AddBytes("ui/large.ab", mLarge, ZipWriter::Compression::Store));
    ASSERT_TRUE(writer.AddText("ui/empty.ab", "", ZipWriter::Compression::Store));
    ASSERT_TRUE(writer.AddText("packed.txt", std::string(5000, 'z')));
    ASSERT_TRUE(writer.Close()) << writer.error();
  }

  iotest::TempFolder mFolder;
  std::vector<uint8_t> mLarge;
};

// Shared by the file and memory readers. A failed ASSERT leaves only this function, and the
// calling test goes on.
void ExpectContents(ZipReader& reader, const std::vector<uint8_t>& large) {
  ASSERT_TRUE(reader.isOpen()) << reader.error();
  EXPECT_EQ(reader.entryCount(), 5u);
  // The folder was added as "ui" and is listed with the trailing slash that marks directories in a
  // zip.
  EXPECT_EQ(reader.Names(),
            (std::vector<std::string>{"readme.txt", "ui/", "ui/large.ab", "ui/empty.ab", "packed.txt"}));

  auto folder = reader.Entry(1);
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->isDirectory);

  auto stored = reader.Entry(2);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size, large.size());
  EXPECT_EQ(stored->compressedSize, large.size());

  auto empty = reader.Entry(3);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->compressedSize, 0u);
  EXPECT_FALSE(empty->isDirectory);

  auto packed = reader.Entry(4);
  ASSERT_TRUE(packed);
  EXPECT_LT(packed->compressedSize, packed->size);

  EXPECT_EQ(reader.Read("readme.txt"), iotest::Bytes("hello zip\n"));
  // The size_t type picks the overload that reads by index instead of by name.
  EXPECT_EQ(reader.Read(std::size_t{2}), large);
  // An empty entry reads as a value holding no bytes, which differs from the false result of a
  // failed read.
  EXPECT_EQ(reader.Read("ui/empty.ab"), std::vector<uint8_t>{});
  EXPECT_EQ(reader.Read("packed.txt"), iotest::Bytes(std::string(5000, 'z')));

  std::vector<uint8_t> streamed;
  std::size_t biggest = 0;
  // With a limit of 2048 bytes the 200000 bytes need at least 98 pieces, so the callback has to
  // append them in order.
  ASSERT_TRUE(reader.ReadChunks(2, 2048, [&](std::span<const uint8_t> piece) {
    biggest = std::max(biggest, piece.size());
    streamed.insert(streamed.end(), piece.begin(), piece.end());
    return true;
  }));
  EXPECT_EQ(streamed, large);
  EXPECT_LE(biggest, 2048u);

  EXPECT_FALSE(reader.Read("absent.ab"));
  EXPECT_NE(reader.error().find("absent.ab"), std::string::npos);
  EXPECT_FALSE(reader.Read(std::size_t{99}));
}

TEST_F(ZipArchiveTest, RoundTripsFromFileAndFromMemory) {
  ZipReader fromFile;
  ASSERT_TRUE(fromFile.Open(mFolder / "test.zip")) << fromFile.error();
  EXPECT_EQ(fromFile.sourceSize(), engine::FileSize(mFolder / "test.zip"));
  ExpectContents(fromFile, mLarge);

  ZipReader fromMemory;
  // The vector is a temporary that is gone after this statement, yet the entries are read later,
  // so the reader has to own the bytes itself.
  ASSERT_TRUE(fromMemory.OpenMemory(*engine::ReadAllBytes(mFolder / "test.zip"))) << fromMemory.error();
  ExpectContents(fromMemory, mLarge);

  // Reading must still work after a move, so whatever the reader keeps about its memory source has
  // to move along with it.
  ZipReader moved = std::move(fromMemory);
  EXPECT_EQ(moved.Read("readme.txt"), iotest::Bytes("hello zip\n"));
}

TEST_F(ZipArchiveTest, StoppingAStreamedReadIsReported) {
  ZipReader reader;
  ASSERT_TRUE(reader.Open(mFolder / "test.zip"));
  int pieces = 0;
  // The callback returns true for pieces 1 and 2 and false for piece 3. No fourth call may follow,
  // and the early stop counts as a failed read.
  EXPECT_FALSE(reader.ReadChunks(2, 1000, [&](std::span<const uint8_t>) { return ++pieces < 3; }));
  EXPECT_EQ(pieces, 3);
  EXPECT_FALSE(reader.error().empty());
}

TEST_F(ZipArchiveTest, DamagedOrForeignArchivesFailCleanly) {
  auto good = *engine::ReadAllBytes(mFolder / "test.zip");
  // The last two cases keep a valid beginning and lose the end, where a zip keeps its directory.
  // The closing record is 22 bytes long without a comment, so cutting 10 bytes leaves it
  // incomplete.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"text", iotest::Bytes("this is not a zip archive at all, just some words")},
      {"random", iotest::Pattern(4096, 77)},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"central directory cut", std::vector<uint8_t>(good.begin(), good.end() - 10)},
  };
  for (const auto& [label, bytes] : cases) {
    ASSERT_TRUE(engine::WriteFileAtomic(mFolder / "bad.zip", bytes));
    ZipReader fromFile;
    EXPECT_FALSE(fromFile.Open(mFolder / "bad.zip")) << label;
    EXPECT_FALSE(fromFile.error().empty()) << label;
    // A reader whose Open failed can still be asked: it has no entries, and reads return false.
    EXPECT_EQ(fromFile.entryCount(), 0u);
    EXPECT_FALSE(fromFile.Read("readme.txt"));

    ZipReader fromMemory;
    EXPECT_FALSE(fromMemory.OpenMemory(bytes)) << label;
    EXPECT_FALSE(fromMemory.error().empty()) << label;
  }
  ZipReader missing;
  EXPECT_FALSE(missing.Open(mFolder / "missing.zip"));
  EXPECT_NE(missing.error().find("missing.zip"), std::string::npos);
}

TEST_F(ZipArchiveTest, CorruptEntryDataFailsOnRead) {
  auto bytes = *engine::ReadAllBytes(mFolder / "test.zip");
  ZipReader probe;
  ASSERT_TRUE(probe.OpenMemory(bytes));
  // The stored entry's data is the pattern itself; flip a byte in its middle.
  auto at = std::search(bytes.begin(), bytes.end(), mLarge.begin(), mLarge.begin() + 64);
  ASSERT_NE(at, bytes.end());
  // The iterator stands at the first byte of the entry's data, so index 100000 is the middle of
  // its 200000 bytes.
  at[100000] ^= 0xff;
  ZipReader reader;
  // Opening still succeeds because the directory is intact; the damage shows only when the data is
  // read, and only for this entry.
  ASSERT_TRUE(reader.OpenMemory(bytes)) << reader.error();
  EXPECT_FALSE(reader.Read("ui/large.ab"));
  EXPECT_FALSE(reader.error().empty());
  EXPECT_EQ(reader.Read("readme.txt"), iotest::Bytes("hello zip\n"));
}

TEST(ZipWriter, RefusesUnsafeAndDuplicateNames) {
  iotest::TempFolder folder;
  ZipWriter writer;
  ASSERT_TRUE(writer.Create(folder / "names.zip"));
  for (const char* name : {"../evil.ab", "/abs.ab", "a/../../b", "C:\\x"}) {
    EXPECT_FALSE(writer.AddText(name, "x")) << name;
    EXPECT_NE(writer.error().find("unsafe"), std::string::npos) << writer.error();
  }
  EXPECT_TRUE(writer.AddText("same.txt", "1"));
  // A refused name does not spoil the writer: later entries and Close still succeed, and the
  // listing below holds only the accepted names.
  EXPECT_FALSE(writer.AddText("same.txt", "2"));

  // Hostile archives for tests of the readers that must refuse them.
  writer.SetAllowUnsafeNames(true);
  EXPECT_TRUE(writer.AddText("../evil.ab", "x"));
  ASSERT_TRUE(writer.Close()) << writer.error();

  ZipReader reader;
  ASSERT_TRUE(reader.Open(folder / "names.zip"));
  // The reader lists an unsafe name as it stands, so code that extracts entries has to check names
  // itself.
  EXPECT_EQ(reader.Names(), (std::vector<std::string>{"same.txt", "../evil.ab"}));
}

TEST(ZipWriter, AddsFilesFromDiskAndDiscardsUnclosedArchives) {
  iotest::TempFolder folder;
  auto payload = iotest::Pattern(70000, 11);
  ASSERT_TRUE(engine::WriteFileAtomic(folder / "payload.bin", payload));
  {
    ZipWriter writer;
    ASSERT_TRUE(writer.Create(folder / "files.zip"));
    ASSERT_TRUE(writer.AddFile("data/payload.bin", folder / "payload.bin"));
    ASSERT_TRUE(writer.Close()) << writer.error();
  }
  ZipReader reader;
  ASSERT_TRUE(reader.Open(folder / "files.zip"));
  EXPECT_EQ(reader.Read("data/payload.bin"), payload);

  {
    // This writer goes out of scope without Close, and its destructor must leave no file behind
    // under the final name.
    ZipWriter abandoned;
    ASSERT_TRUE(abandoned.Create(folder / "abandoned.zip"));
    ASSERT_TRUE(abandoned.AddText("a.txt", "a"));
  }
  EXPECT_FALSE(engine::FileExists(folder / "abandoned.zip"));
}

}  // namespace

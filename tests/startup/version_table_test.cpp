// Version tables: decoding, the width filter, the comparison with the cache, and the check
// that tells a table from an error page.
#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/game_manager.h"
#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

using Names = std::vector<std::string>;

// These copies turn either table into a plain vector in iteration order, so the tests compare
// order as well as content.
std::vector<std::pair<std::string, std::string>> Items(const VersionDict& d) { return {d.begin(), d.end()}; }
std::vector<std::pair<std::string, uint64_t>> Items(const VersionSizes& d) { return {d.begin(), d.end()}; }

// Gives each test an empty cache folder for version 1.0.0 inside the temporary data folder, and
// helpers to fill it and to build tables.
class VersionTableTest : public testing_support::EngineTest {
 protected:
  VersionTableTest() {
    // Must come before CachePath(), whose result depends on the version.
    AppConst::AppVersion = "1.0.0";
    cache = AppConst::CachePath();
    engine::CreateDirectories(cache);
  }
  // The settings are static and outlive the test, so they are put back for the next one.
  ~VersionTableTest() override { AppConst::ResetForTesting(); }
  // Writes a cache file, with its parent folders, and returns the digest that a version line for
  // those bytes would carry. Names are appended straight to the cache path, which ends in a slash.
  std::string Put(const std::string& name, const std::string& bytes) {
    engine::CreateDirectories(std::filesystem::path(cache + name).parent_path());
    engine::WriteFileAtomic(cache + name, bytes);
    return engine::Md5Hex(bytes);
  }
  // Lines stay in the order given, which the comparison tests rely on for the order of the fetched
  // files.
  static VersionDict Dict(std::initializer_list<std::pair<std::string, std::string>> items) {
    VersionDict d;
    for (const auto& [k, v] : items) d.Add(k, v);
    return d;
  }
  std::string cache;
};

TEST_F(VersionTableTest, DecodeKeepsLineOrderSizesAndCarriageReturns) {
  VersionDict dict;
  VersionSizes sizes;
  // A line needs a name and a digest; the size is optional and further fields are ignored. So
  // "name-only" and the blank line give nothing, and "c.ab|ccc|7|extra" gives ccc and 7. Lines are
  // split at the newline alone, so "aaa\r" keeps its carriage return as part of the digest.
  GameManager::DecodeVersionFile("b.ab|bbb|12\na.ab|aaa\r\nname-only\n\nc.ab|ccc|7|extra\nd.ab|ddd|5\r\n", dict, sizes);
  EXPECT_EQ(Items(dict), (std::vector<std::pair<std::string, std::string>>{
                             {"b.ab", "bbb"}, {"a.ab", "aaa\r"}, {"c.ab", "ccc"}, {"d.ab", "ddd"}}));
  // "5\r" is not a number: that line has no size.
  EXPECT_EQ(Items(sizes), (std::vector<std::pair<std::string, uint64_t>>{{"b.ab", 12}, {"c.ab", 7}}));
}

TEST_F(VersionTableTest, DecodeLogsARepeatedNameAndKeepsTheFirst) {
  VersionDict dict;
  VersionSizes sizes;
  // The second line is dropped whole: neither its digest "two" nor its size 2 replaces the first.
  GameManager::DecodeVersionFile("a.ab|one|1\na.ab|two|2\n", dict, sizes);
  EXPECT_TRUE(log.Has("Same key name:a.ab"));
  EXPECT_EQ(*dict.Find("a.ab"), "one");
  EXPECT_EQ(*sizes.Find("a.ab"), 1u);
}

TEST_F(VersionTableTest, DecodeOfNothingAddsNothing) {
  VersionDict dict;
  VersionSizes sizes;
  GameManager::DecodeVersionFile("", dict, sizes);
  GameManager::DecodeVersionFile("\n\n", dict, sizes);
  EXPECT_TRUE(dict.empty());
  EXPECT_TRUE(sizes.empty());
}

// True means the bundle is left out. A 64-bit process skips "lua32.ab" and a 32-bit one skips
// "lua64.ab". The match is made at the start of the name and minds case, so "ui_lua32.ab" and
// "Lua32.ab" are kept on both, as is "luaconfig.ab".
TEST_F(VersionTableTest, FilterLeavesOutTheOtherWidthsScriptsOnBothWidths) {
  struct Case {
    const char* name;
    bool on64, on32;
  };
  const Case cases[] = {
      {"lua32.ab", true, false},   {"lua32_ui.ab", true, false}, {"lua64.ab", false, true},
      {"lua64/x.ab", false, true}, {"luaconfig.ab", false, false}, {"luac.ab", true, true},
      {"lua", true, true},         {"ui_lua32.ab", false, false}, {"Lua32.ab", false, false},
  };
  for (const Case& c : cases) {
    // The width is a global setting, so it is set again right before each call.
    AppConst::SetPointerWidthForTesting(8);
    EXPECT_EQ(GameManager::FilterAssetBundle(c.name), c.on64) << c.name << " on 64-bit";
    AppConst::SetPointerWidthForTesting(4);
    EXPECT_EQ(GameManager::FilterAssetBundle(c.name), c.on32) << c.name << " on 32-bit";
  }
}

TEST_F(VersionTableTest, CompareFetchesMissingAndChangedFilesInTableOrder) {
  // Three files are on disk: one current, one with old bytes, and one with the right bytes but no
  // line in the local table.
  const std::string same = Put("same.ab", "same");
  Put("changed.ab", "old");
  const std::string matching = Put("sub/matching.ab", "match");
  VersionDict local = Dict({{"same.ab", same}, {"changed.ab", engine::Md5Hex("old")}});
  // In order: missing.ab isn't on disk, so it is fetched; changed.ab has another digest, so it is
  // fetched; same.ab is current; lua32.ab is absent too, but the width filter drops it; lua64.ab
  // is fetched. This expects a 64-bit process.
  VersionDict remote = Dict({{"missing.ab", engine::Md5Hex("m")},
                             {"changed.ab", engine::Md5Hex("new")},
                             {"same.ab", same},
                             {"sub/matching.ab", matching},
                             {"lua32.ab", "0"},
                             {"lua64.ab", engine::Md5Hex("l")}});
  Names files;
  GameManager::CompareVersionFile(local, {}, remote, files);
  // sub/matching.ab has no local line: hashed, equal, current.
  EXPECT_EQ(files, (Names{"missing.ab", "changed.ab", "lua64.ab"}));
}

TEST_F(VersionTableTest, AFileWhoseLocalLineCarriesTheRemoteDigestIsNotHashed) {
  // The file on disk no longer matches, but its local line says it is current: no hash.
  Put("a.ab", "tampered");
  const std::string digest = engine::Md5Hex("original");
  Names files;
  GameManager::CompareDataVersionFile(Dict({{"a.ab", digest}}), Dict({{"a.ab", digest}}), files);
  EXPECT_TRUE(files.empty());
  // Without the local line it is hashed and fetched.
  GameManager::CompareDataVersionFile({}, Dict({{"a.ab", digest}}), files);
  EXPECT_EQ(files, (Names{"a.ab"}));
}

// Both tables agree on the digest, yet the file is gone. Matching lines count only for a file that
// is present, so it must be fetched.
TEST_F(VersionTableTest, AFileDeletedByHandIsFetchedAgain) {
  const std::string digest = Put("a.ab", "bytes");
  std::filesystem::remove(cache + "a.ab");
  Names files;
  GameManager::CompareVersionFile(Dict({{"a.ab", digest}}), {}, Dict({{"a.ab", digest}}), files);
  EXPECT_EQ(files, (Names{"a.ab"}));
}

TEST_F(VersionTableTest, TheCacheListingAnswersAsTheFileSystemWould) {
  Put("a.ab", "a");
  Put("sub/deep/b.ab", "b");
  // Names that look like bundles but aren't plain files: a folder, a link to a real file and a
  // link to nothing. Only the link to a real file counts as present.
  std::filesystem::create_directories(cache + "folder.ab");
  std::filesystem::create_symlink(cache + "a.ab", cache + "link.ab");
  std::filesystem::create_symlink(cache + "missing.ab", cache + "dangling.ab");
  const GameManager::FileSet present = GameManager::ListFiles(cache);
  EXPECT_EQ(present, (GameManager::FileSet{"a.ab", "sub/deep/b.ab", "link.ab"}));
  // With the listing or without it, the same names are fetched; names that a listing does
  // not spell ("./a.ab", "sub//deep/b.ab") are looked up one by one.
  VersionDict remote = Dict({{"a.ab", "x"}, {"sub/deep/b.ab", "x"}, {"./a.ab", "x"}, {"sub//deep/b.ab", "x"},
                             {"folder.ab", "x"}, {"link.ab", "x"}, {"dangling.ab", "x"}, {"none.ab", "x"}});
  // The digests are equal everywhere, so nothing is hashed and presence alone decides. Only
  // none.ab has no local line.
  VersionDict local = Dict({{"a.ab", "x"}, {"sub/deep/b.ab", "x"}, {"./a.ab", "x"}, {"sub//deep/b.ab", "x"},
                            {"folder.ab", "x"}, {"link.ab", "x"}, {"dangling.ab", "x"}});
  Names listed, looked;
  // The listing is an optional shortcut. Without it each name is looked up on disk, and both ways
  // must give the same list.
  GameManager::CompareVersionFile(local, {}, remote, listed, &present);
  GameManager::CompareVersionFile(local, {}, remote, looked);
  EXPECT_EQ(listed, (Names{"folder.ab", "dangling.ab", "none.ab"}));
  EXPECT_EQ(listed, looked);
}

TEST_F(VersionTableTest, NamesThatLeaveTheCacheAreRefusedWithALine) {
  Names files;
  // All three bad names would lead outside the cache: by a leading "..", by an absolute path, and
  // by "a/../../b.ab", which goes down one folder and up two. Each is skipped with an error, and
  // the rest of the table is still handled.
  GameManager::CompareVersionFile({}, {},
                                  Dict({{"../outside.ab", "d"}, {"/etc/passwd", "d"}, {"a/../../b.ab", "d"}, {"ok.ab", "d"}}),
                                  files);
  EXPECT_EQ(files, (Names{"ok.ab"}));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Refused file name in version table: ../outside.ab"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Refused file name in version table: /etc/passwd"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Refused file name in version table: a/../../b.ab"));
}

TEST_F(VersionTableTest, TablesAreToldFromErrorPagesAndEmptyAnswers) {
  // A digest has 32 lower-case hex digits; the cases below break this one character or one length
  // at a time.
  const std::string d = std::string(32, 'a');
  struct Case {
    std::string text;
    bool needsLines;
    bool ok;
  };
  // An empty answer passes only where no lines are needed, but text without a usable line fails
  // either way. "<p>a|b</p>" has a separator but no digest, substr(1) leaves 31 digits, 'g' isn't
  // hex, and "|" + d has no name. One good line is enough, so a stray "<html>" after it does no
  // harm.
  const Case cases[] = {
      {"a.ab|" + d + "|3\nb.ab|" + d + "\n", true, true},
      {"a.ab|" + d + "|3\nname-only\n\n", true, true},
      {"", false, true},
      {"\n", false, true},
      {"", true, false},
      {"<html><body>Not here</body></html>", false, false},
      {"<html>\n<p>a|b</p>\n</html>", true, false},
      {"a.ab|" + d + "\n<html>", true, true},  // a name-only line adds nothing
      {"a.ab|" + d.substr(1) + "\n", true, false},
      {"a.ab|" + std::string(32, 'g') + "\n", true, false},
      {"a.ab|" + std::string(32, 'A') + "\n", true, false},  // digests are lower case
      {"|" + d + "\n", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameManager::CheckVersionTable(c.text, c.needsLines).empty(), c.ok) << c.text;
  EXPECT_EQ(GameManager::CheckVersionTable("", true), "the version table is empty");
  EXPECT_EQ(GameManager::CheckVersionTable("<h1>oops</h1>", true), "not a version table: \"<h1>oops</h1>\"");
}

TEST_F(VersionTableTest, UnfinishedWritesAreRemovedAndNothingElse) {
  // An unfinished write is named with a leading dot and ends in ".tmp", digits, a dash and digits.
  // ".a.ab.tmp123-0" and the one in the subfolder go. ".hidden" has no such ending, "x.tmp1-2" no
  // leading dot, and ".c.ab.tmpx-1" a letter among the digits, so these stay.
  Put("a.ab", "a");
  Put(".a.ab.tmp123-0", "half");
  Put("sub/.b.ab.tmp9-17", "half");
  Put(".hidden", "kept");
  Put("x.tmp1-2", "kept");
  Put(".c.ab.tmpx-1", "kept");
  GameManager::RemoveUnfinishedWrites(cache);
  std::vector<std::string> left;
  for (auto& e : std::filesystem::recursive_directory_iterator(cache))
    if (e.is_regular_file()) left.push_back(std::filesystem::relative(e.path(), cache).generic_string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (Names{".c.ab.tmpx-1", ".hidden", "a.ab", "x.tmp1-2"}));
}

}  // namespace
}  // namespace host

/*
 * Exercises the file helpers on real files, each test in a temporary folder of its own. The main
 * concern is WriteFileAtomic: after a success the new content is there, after a failure the old
 * content is, and in both cases the folder listing shows that no temporary file stayed behind. The
 * failures are provoked through the operating system, by a file size limit, a target that is a
 * folder and a parent that does not exist.
 */
#include "engine/io/file_util.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "io/io_test_util.h"

namespace {

TEST(FileUtil, ReadsWholeFilesAndReportsMissingOnes) {
  iotest::TempFolder folder;
  auto bytes = iotest::Pattern(200000, 2);
  ASSERT_TRUE(engine::WriteFileAtomic(folder / "a.bin", bytes));
  EXPECT_EQ(engine::ReadAllBytes(folder / "a.bin"), bytes);
  EXPECT_EQ(engine::ReadAllBytesOrThrow(folder / "a.bin"), bytes);
  folder.Write("t.txt", "line 1\nline 2");
  EXPECT_EQ(engine::ReadAllText(folder / "t.txt"), "line 1\nline 2");
  // The file holds arbitrary bytes, so equal sizes show that reading it as text neither stops
  // early nor converts anything that changes the length.
  EXPECT_EQ(engine::ReadAllText(folder / "a.bin")->size(), bytes.size());

  std::string error;
  EXPECT_FALSE(engine::ReadAllBytes(folder / "missing.txt", &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos);
  EXPECT_NE(error.find("No such file or directory"), std::string::npos);
  // A folder exists but cannot be read as a file, so it must be reported as a failure and not as
  // empty text.
  EXPECT_FALSE(engine::ReadAllText(folder.path()));
  EXPECT_THROW(engine::ReadAllTextOrThrow(folder / "missing.txt"), std::runtime_error);
}

TEST(FileUtil, WriteFileAtomicReplacesAndLeavesNoTemporaryFile) {
  iotest::TempFolder folder;
  ASSERT_TRUE(engine::WriteFileAtomic(folder / "prefs.json", std::string_view("{\"a\":1}")));
  ASSERT_TRUE(engine::WriteFileAtomic(folder / "prefs.json", std::string_view("{\"a\":2}")));
  EXPECT_EQ(engine::ReadAllText(folder / "prefs.json"), "{\"a\":2}");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"prefs.json"});
}

TEST(FileUtil, FailedWriteKeepsTheOldFile) {
  iotest::TempFolder folder;
  folder.Write("version.txt", "old table\n");

  // A file size limit makes the write of the new content fail half-way.
  struct sigaction ignore {}, previous {};
  // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
  // the write call returns an error instead, which is the path under test.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Just the soft limit is lowered; the hard one stays, so an ordinary process may raise it again.
  // 4096 bytes is well below the 100000 to be written.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  bool written = engine::WriteFileAtomic(folder / "version.txt", iotest::Pattern(100000), &error);
  // The limit and the signal handler belong to the whole process, so both are put back before the
  // expectations, which may themselves write output.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(engine::ReadAllText(folder / "version.txt"), "old table\n");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"version.txt"});
}

TEST(FileUtil, FailedRenameKeepsTheTargetAndRemovesTheTemporaryFile) {
  iotest::TempFolder folder;
  folder.Write("target/inside.txt", "keep");
  std::string error;
  // A non-empty folder cannot be replaced by a file.
  EXPECT_FALSE(engine::WriteFileAtomic(folder / "target", std::string_view("new"), &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_EQ(engine::ReadAllText(folder / "target/inside.txt"), "keep");
  EXPECT_EQ(folder.List(), (std::vector<std::string>{"target", "target/inside.txt"}));

  // Missing parent folders are not created by the atomic write; the caller has to make them first.
  EXPECT_FALSE(engine::WriteFileAtomic(folder / "no/such/folder/x.txt", std::string_view("x"), &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST(FileUtil, SmallHelpers) {
  iotest::TempFolder folder;
  EXPECT_TRUE(engine::CreateDirectories(folder / "a/b/c"));
  // Repeated on purpose: folders that already exist count as success, while a file in the way,
  // tested below, is a failure.
  EXPECT_TRUE(engine::CreateDirectories(folder / "a/b/c"));
  EXPECT_TRUE(engine::DirectoryExists(folder / "a/b"));
  folder.Write("a/f.bin", "12345");
  EXPECT_FALSE(engine::CreateDirectories(folder / "a/f.bin"));
  EXPECT_TRUE(engine::FileExists(folder / "a/f.bin"));
  EXPECT_FALSE(engine::FileExists(folder / "a/b"));
  EXPECT_EQ(engine::FileSize(folder / "a/f.bin"), 5u);
  EXPECT_FALSE(engine::FileSize(folder / "nope"));
  EXPECT_TRUE(engine::DeleteFile(folder / "a/f.bin"));
  EXPECT_FALSE(engine::FileExists(folder / "a/f.bin"));
  // Deleting a file that is already gone also succeeds, so callers need not check for it first.
  EXPECT_TRUE(engine::DeleteFile(folder / "a/f.bin"));
  EXPECT_FALSE(engine::DeleteFile(folder / "a"));  // a non-empty folder stays
}

}  // namespace

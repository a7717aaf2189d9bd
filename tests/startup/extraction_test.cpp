// The first-run extraction: the worker of the thread manager unpacking zips of initial
// bundles by the rules of the name map, the processor width and the file kind.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "app/aes_tool.h"
#include "app/app_const.h"
#include "app/thread_manager.h"
#include "app/zip.h"
#include "engine/io/file_util.h"
#include "engine/io/zip_archive.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Cipher(const std::string& plain) { return AesTool::Encrypt(B(plain), AppConst::KEY); }

struct Entry {
  std::string name;
  Bytes bytes;
  bool folder = false;
};

// Runs the real worker of ThreadManager against a temporary folder: a test writes a zip, queues an
// event through Run() and compares the files, log and reports afterwards.
class ExtractionTest : public testing_support::EngineTest {
 protected:
  ExtractionTest() {
    main = engine::SceneObject::Create("Main");
    threads = main->AddComponent<ThreadManager>();
    Step();  // the worker starts on the first frame
    target = (tempDir / "out").string() + "/";
  }
  ~ExtractionTest() override {
    // Destroyed in the body, while mutex and reports, which the callbacks use, still exist. The
    // reset undoes a pointer width set by a test.
    engine::DestroyImmediate(main);
    AppConst::ResetForTesting();
  }

  static bool WriteZip(const fs::path& path, const std::vector<Entry>& entries) {
    engine::ZipWriter zip;
    zip.SetAllowUnsafeNames(true);
    if (!zip.Create(path)) return false;
    for (const Entry& e : entries) {
      // Empty content is stored, so the entry takes zero bytes in the zip too; deflate writes a
      // short end block even for no input.
      bool ok = e.folder ? zip.AddDirectory(e.name)
                         : zip.AddBytes(e.name, e.bytes,
                                        e.bytes.empty() ? engine::ZipWriter::Compression::Store
                                                        : engine::ZipWriter::Compression::Deflate);
      if (!ok) return false;
    }
    return zip.Close();
  }

  // Queues the event and steps frames until "ExtractFinish" (true), or until the worker
  // logged that the event failed (false).
  bool Run(ThreadEvent ev) {
    // Failures are compared with this starting count, so one logged by an earlier event in the
    // same test does not end this run.
    const int failuresBefore = log.Count("Thread event ");
    // Shared with the callback, which may still be called after Run() has given up and its locals
    // are gone.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    threads->AddEvent(std::move(ev), [this, finished](const NotiData& d) {
      std::lock_guard lock(mutex);
      if (d.evName == "ExtractUpdate")
        reports.push_back(std::any_cast<float>(d.evParam));
      else if (d.evName == "ExtractFinish")
        finished->store(true);
    });
    // Ends on finish, on a new failure or when the steps run out; the last two both give false.
    for (int i = 0; i < 200000 && !finished->load() && log.Count("Thread event ") == failuresBefore; ++i) {
      Step();
      std::this_thread::yield();
    }
    return finished->load();
  }
  bool RunStream() { return Run({"ExtractStream", {std::string("assets.fenwick"), target}}); }

  // Sorts the names, since directory iteration has no fixed order, and uses forward slashes on
  // each platform. A target that was never created counts as empty; iterating it would throw.
  std::vector<std::string> Written() const {
    std::vector<std::string> out;
    if (!fs::exists(target)) return out;
    for (auto& e : fs::recursive_directory_iterator(target))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), target).generic_string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string Text(const std::string& name) const { return *engine::ReadAllText(target + name); }
  std::vector<float> Reports() {
    std::lock_guard lock(mutex);
    return reports;
  }

  engine::SceneObject* main;
  ThreadManager* threads;
  std::string target;
  std::mutex mutex;
  std::vector<float> reports;
};

TEST_F(ExtractionTest, TheRulesOfTheMapTheWidthTheKindAndTheEnd) {
  const Bytes raw = {'r', 'a', 'w', 0, 1, 2, 0xFF};
  ASSERT_TRUE(WriteZip(streamingDir / "assets.fenwick",
                       {
                           {"hashA", Cipher("main bundle")},
                           {"plain.ab", Cipher("plain")},
                           {"lua32.ab", Cipher("32-bit scripts")},
                           {"hash32", Cipher("32-bit ui scripts")},
                           {"lua64.ab", Cipher("64-bit scripts")},
                           {"notes.txt", raw},
                           {"dir/", {}, true},
                           {"win\\path.ab", Cipher("back slashes")},
                           {"../evil.ab", Cipher("evil")},
                           {"empty.ab", {}},
                           {"after.ab", Cipher("never")},
                       }));
  // A line reads written name, bar, entry name. hash32 thus becomes lua32_ui.ab and is skipped for
  // its width, which shows that the rule looks at the mapped name; the last line matches no entry
  // and has no effect.
  engine::WriteFileAtomic(streamingDir / "map.txt", "ui_main.ab|hashA\nlua32_ui.ab|hash32\nunused.ab|nothing");
  ASSERT_TRUE(RunStream());
  // empty.ab has no content and ends the extraction, so after.ab is never reached.
  EXPECT_EQ(Written(), (std::vector<std::string>{"lua64.ab", "notes.txt", "plain.ab", "ui_main.ab", "win/path.ab"}));
  EXPECT_EQ(Text("ui_main.ab"), "main bundle");
  EXPECT_EQ(Text("plain.ab"), "plain");
  EXPECT_EQ(Text("lua64.ab"), "64-bit scripts");
  EXPECT_EQ(*engine::ReadAllBytes(target + "notes.txt"), raw);
  EXPECT_EQ(Text("win/path.ab"), "back slashes");
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Refused zip entry outside the target folder: ../evil.ab"));
  EXPECT_FALSE(fs::exists(tempDir / "evil.ab"));
  // One report per entry up to the empty one, none for the other width's two entries.
  auto r = Reports();
  // Of eleven entries, two are skipped for their width and two come from the empty one on: 11 - 2
  // - 2 = 7. The folder and the refused entry are reported as well.
  ASSERT_EQ(r.size(), 7u);
  for (size_t i = 1; i < r.size(); ++i) EXPECT_GE(r[i], r[i - 1]);  // a folder entry adds no bytes
  EXPECT_GT(r.front(), 0);
  EXPECT_LT(r.back(), 1);
}

TEST_F(ExtractionTest, A32BitProcessKeepsItsOwnScriptsAndSkipsTheOthers) {
  // Four bytes mean a 32-bit process. The width is set before the event is queued, and the
  // fixture's destructor restores it.
  AppConst::SetPointerWidthForTesting(4);
  ASSERT_TRUE(WriteZip(streamingDir / "assets.fenwick",
                       {{"lua32.ab", Cipher("32")}, {"lua64.ab", Cipher("64")}, {"luaconfig.ab", Cipher("c")}}));
  ASSERT_TRUE(RunStream());
  EXPECT_EQ(Written(), (std::vector<std::string>{"lua32.ab", "luaconfig.ab"}));
  EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(ExtractionTest, MapNamesThatClimbOutAreRefused) {
  ASSERT_TRUE(WriteZip(streamingDir / "assets.fenwick", {{"h1", Cipher("one")}, {"h2", Cipher("two")}}));
  // The entry names themselves stay inside the target; only the mapping turns them into paths
  // outside it, so the check must come after the mapping.
  engine::WriteFileAtomic(streamingDir / "map.txt", "../../outside.ab|h1\n/abs/outside.ab|h2\n");
  ASSERT_TRUE(RunStream());
  EXPECT_TRUE(Written().empty());
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Refused zip entry outside the target folder: ../../outside.ab"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Refused zip entry outside the target folder: /abs/outside.ab"));
  // From out/ the two steps up lead through tempDir to its parent.
  EXPECT_FALSE(fs::exists(tempDir.parent_path() / "outside.ab"));
}

TEST_F(ExtractionTest, AnEntryThatDoesNotDecipherIsLoggedLeavesNoPieceAndTheQueueGoesOn) {
  Bytes broken = Cipher("a bundle of some length");
  broken.resize(broken.size() - 5);
  // good.ab comes first, so it is already written when broken.ab stops the event.
  ASSERT_TRUE(WriteZip(streamingDir / "assets.fenwick", {{"good.ab", Cipher("good")}, {"broken.ab", broken}}));
  EXPECT_FALSE(Run({"ExtractStream", {std::string("assets.fenwick"), target}}));
  // No "ExtractFinish": the error went to the log; what was whole stays whole.
  EXPECT_EQ(Written(), (std::vector<std::string>{"good.ab"}));
  EXPECT_EQ(log.Count("Thread event ExtractStream failed: "), 1);
  // The worker serves the next event: unknown keys are dropped, bytes are unpacked.
  threads->AddEvent({"Unknown", {}}, [](const NotiData&) {});
  Bytes zipBytes;
  {
    ASSERT_TRUE(WriteZip(tempDir / "bytes.zip", {{"from_bytes.ab", Cipher("bytes")}, {"readme.txt", B("hi")}}));
    zipBytes = *engine::ReadAllBytes(tempDir / "bytes.zip");
  }
  // ExtractFile takes the zip as bytes, not as a name. Run() starts from a failure count of 1
  // here, so only a new failure would turn it false.
  ASSERT_TRUE(Run({"ExtractFile", {zipBytes, target}}));
  EXPECT_EQ(Text("from_bytes.ab"), "bytes");
  EXPECT_EQ(Text("readme.txt"), "hi");
}

TEST_F(ExtractionTest, AMissingZipIsAnErrorOfTheWorkerNotACrash) {
  EXPECT_FALSE(Run({"ExtractStream", {std::string("nothing.zip"), target}}));
  EXPECT_EQ(log.Count("Thread event ExtractStream failed: "), 1);
}

TEST_F(ExtractionTest, UnZipDirectoryReportsTheShareOfTheSourceReadAfterEachEntry) {
  ASSERT_TRUE(WriteZip(tempDir / "s.zip", {{"a.ab", Cipher(std::string(5000, 'a'))}, {"b.txt", B(std::string(5000, 'b'))}}));
  engine::ZipReader zip;
  ASSERT_TRUE(zip.Open(tempDir / "s.zip"));
  std::vector<float> shares;
  // Called directly on the test's thread, without worker or events; the reports are complete on
  // return, so shares needs no lock. The empty map leaves the names as they are.
  Zip::UnZipDirectory(zip, target, {}, [&](float p) { shares.push_back(p); }, 2048);
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_GT(shares[0], 0);
  EXPECT_GT(shares[1], shares[0]);
  EXPECT_LE(shares[1], 1);
  EXPECT_EQ(Text("a.ab"), std::string(5000, 'a'));
  EXPECT_EQ(Text("b.txt"), std::string(5000, 'b'));
}

}  // namespace
}  // namespace host

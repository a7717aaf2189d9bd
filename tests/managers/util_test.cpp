/*
 * Covers the static helpers of Util: logging, scene object lookup and copying, files and digests,
 * number conversion, random values, text and device state. Tests that touch the engine, the clock
 * or the disk use the fixture, while the pure number and text tests run without it. Missing scene
 * objects mostly show up as null results, whereas bad numbers and failed file operations throw.
 * The logger switch, the memory hooks and the random seed are shared between calls.
 */
#include "managers/util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "app/app_const.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

// A component whose id tells one instance from another, so tests can see which object a lookup or
// copy came from.
class Marker : public engine::Behaviour {
 public:
  int id = 0;
};
HOST_REGISTER_COMPONENT(Marker, "UtilTestMarker", .Field("id", &Marker::id));

class UtilTest : public testing_support::EngineTest {
 protected:
  // The logging test changes the static logger switch, which would otherwise carry over into later
  // tests.
  ~UtilTest() override { AppConst::ResetForTesting(); }

  std::filesystem::path LogPath() const { return dataDir / "log.txt"; }
  static std::string ReadFile(const std::filesystem::path& p) {
    // Binary mode keeps line ends as written, so sizes and contents compare exactly on every
    // platform.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// ---- Logging ----

TEST_F(UtilTest, LogFollowsTheLoggerSwitchButWarningsAndErrorsAlwaysWrite) {
  // The switch silences only Log; warnings and errors are written even while it is off.
  AppConst::IsLogger = false;
  Util::Log("quiet");
  Util::LogWarning("warned");
  Util::LogError("failed");
  AppConst::IsLogger = true;
  Util::Log("loud");
  EXPECT_FALSE(log.Has("quiet"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "loud"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "warned"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "failed"));
}

TEST_F(UtilTest, LogFileAppendsBelowTheLimitAndRestartsAtIt) {
  Util::LogFile("first");
  Util::LogFile("second");
  EXPECT_EQ(ReadFile(LogPath()), "first\nsecond\n");

  std::string oneMiB(1 << 20, 'a');
  // The temporary stream closes at the end of the statement, so the whole content is on disk
  // before LogFile looks at the size.
  std::ofstream(LogPath(), std::ios::binary) << oneMiB;
  Util::LogFile("appended");
  EXPECT_EQ(ReadFile(LogPath()), oneMiB + "appended\n");

  std::ofstream(LogPath(), std::ios::binary) << std::string(3 << 20, 'b');
  Util::LogFile("fresh");
  EXPECT_EQ(ReadFile(LogPath()), "fresh\n");

  // The boundary counts as full: a file of exactly the limit is started over, just like the larger
  // one above, and its old content is lost.
  std::ofstream(LogPath(), std::ios::binary) << std::string(Util::kLogFileLimit, 'c');
  Util::LogFile("at limit");
  EXPECT_EQ(ReadFile(LogPath()), "at limit\n");
}

// ---- Scene objects ----

class UtilTreeTest : public UtilTest {
 protected:
  // Builds Root with children A and Sibling, and B below A. Only B carries a Marker, with id 7.
  UtilTreeTest() {
    root = engine::SceneObject::Create("Root");
    a = engine::SceneObject::Create("A", root->transform());
    b = engine::SceneObject::Create("B", a->transform());
    sibling = engine::SceneObject::Create("Sibling", root->transform());
    b->AddComponent<Marker>()->id = 7;
  }
  engine::SceneObject* root;
  engine::SceneObject* a;
  engine::SceneObject* b;
  engine::SceneObject* sibling;
};

TEST_F(UtilTreeTest, LookupsByPathGiveNullForMissingChildren) {
  EXPECT_EQ(Util::Find(root->transform(), "A/B"), b->transform());
  EXPECT_EQ(Util::Find(root->transform(), "A/C"), nullptr);
  EXPECT_EQ(Util::Find(nullptr, "A"), nullptr);
  EXPECT_EQ(Util::Child(root, "A/B"), b);
  EXPECT_EQ(Util::Child(root->transform(), "A"), a);
  EXPECT_EQ(Util::Child(root, "missing"), nullptr);
  EXPECT_EQ(Util::Peer(a, "Sibling"), sibling);
  // The path starts at the parent of the given object, so "A/B" leads from A up to Root and down
  // again to B.
  EXPECT_EQ(Util::Peer(a->transform(), "A/B"), b);
  EXPECT_EQ(Util::Peer(root, "A"), nullptr);  // a root has no parent to look under
  // The cast selects an overload, since a bare nullptr would fit both the object and the transform
  // version.
  EXPECT_EQ(Util::Child(static_cast<engine::SceneObject*>(nullptr), "A"), nullptr);
}

TEST_F(UtilTreeTest, GetFindsTheComponentFromAllThreeKindsAndNullOtherwise) {
  // Root's own Marker keeps id 0, so reading 7 proves that the search happens on the object at the
  // path and not on the starting one.
  Marker* onRoot = root->AddComponent<Marker>();
  EXPECT_EQ(Util::Get<Marker>(root, "A/B")->id, 7);
  EXPECT_EQ(Util::Get<Marker>(root->transform(), "A/B")->id, 7);
  EXPECT_EQ(Util::Get<Marker>(onRoot, "A/B")->id, 7);
  EXPECT_EQ(Util::Get<Marker>(root, "A/X"), nullptr);
  EXPECT_EQ(Util::Get<Marker>(root->transform(), "A/X"), nullptr);
  EXPECT_EQ(Util::Get<Marker>(onRoot, "A/X"), nullptr);
  // The object exists but lacks the component; the lookup does not go on to B below it.
  EXPECT_EQ(Util::Get<Marker>(root, "A"), nullptr);  // child without the component
  EXPECT_EQ(Util::Get<Marker>(static_cast<engine::SceneObject*>(nullptr), "A"), nullptr);
  EXPECT_EQ(Util::Get<Marker>(static_cast<engine::Component*>(nullptr), "A"), nullptr);
}

TEST_F(UtilTreeTest, AddReplacesEveryExistingComponentOfTheType) {
  a->AddComponent<Marker>()->id = 1;
  a->AddComponent<Marker>()->id = 2;
  Marker* fresh = Util::Add<Marker>(a);
  fresh->id = 3;
  // Even before the old components are gone, a lookup must already give the new one.
  EXPECT_EQ(a->GetComponent<Marker>(), fresh);
  // The replaced components disappear only at the end of the frame, so the count is checked after
  // a step.
  Step();
  auto left = a->GetComponents<Marker>();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->id, 3);
  EXPECT_EQ(Util::Add<Marker>(static_cast<engine::SceneObject*>(nullptr)), nullptr);
  EXPECT_NE(Util::Add<Marker>(b->transform()), nullptr);
}

TEST_F(UtilTreeTest, ClearChildDestroysEveryChildAtTheEndOfTheFrame) {
  engine::SceneObject::Create("C", root->transform());
  Util::ClearChild(root);
  // Destruction is deferred: A, Sibling and C are still counted until the frame ends, so code
  // running in the same frame sees them.
  EXPECT_EQ(root->transform()->childCount(), 3);
  Step();
  EXPECT_EQ(root->transform()->childCount(), 0);
  Util::ClearChild(static_cast<engine::SceneObject*>(nullptr));
}

TEST_F(UtilTreeTest, AddChildCopiesTheTemplateUnderTheParent) {
  a->transform()->set_localPosition({3, 4, 0});
  // The copy keeps the template's local position under its new parent, so x remains 3.
  engine::SceneObject* copy = Util::AddChild(sibling->transform(), a);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), sibling->transform());
  EXPECT_EQ(copy->transform()->localPosition().x, 3);
  // The typed form returns the component of the copy, with its id carried over, not the one on the
  // template.
  Marker* m = Util::AddChild<Marker>(sibling->transform(), b);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->id, 7);
  EXPECT_NE(m, b->GetComponent<Marker>());
}

// ---- Files and digests ----

TEST_F(UtilTest, Md5OfTextAndFile) {
  EXPECT_EQ(Util::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Util::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  std::ofstream(tempDir / "f.bin", std::ios::binary) << "abc";
  // The file holds the same three bytes as the text above, so both ways must agree on the digest.
  EXPECT_EQ(Util::MD5File((tempDir / "f.bin").string()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(UtilTest, Md5FileFailureNamesItself) {
  try {
    Util::MD5File((tempDir / "missing.bin").string());
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The next check asks for a cause after the prefix.
    EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u) << e.what();
    EXPECT_GT(std::string(e.what()).size(), std::string("md5file() fail, error:").size());
  }
}

TEST_F(UtilTest, FileSizeTextAndFolders) {
  std::ofstream(tempDir / "t.txt", std::ios::binary) << "\xEF\xBB\xBFhello\nworld";
  // The size counts raw bytes: 3 for the byte order mark, 5 + 1 + 5 for the text, 14 in all.
  // GetFileText leaves the mark out.
  EXPECT_EQ(Util::GetFileSize((tempDir / "t.txt").string()), 14);
  EXPECT_EQ(Util::GetFileText((tempDir / "t.txt").string()), "hello\nworld");
  EXPECT_THROW(Util::GetFileSize((tempDir / "none").string()), std::runtime_error);
  EXPECT_THROW(Util::GetFileText((tempDir / "none").string()), std::runtime_error);

  std::string folder = (tempDir / "x" / "y" / "z").string();
  Util::CreateFolder(folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Creating a folder that already exists is not an error, so callers need not check first.
  Util::CreateFolder(folder);
  // A regular file stands where a parent folder would be needed, so creation has to fail.
  EXPECT_THROW(Util::CreateFolder((tempDir / "t.txt" / "sub").string()), std::runtime_error);
}

// ---- Time, numbers and text ----

TEST_F(UtilTest, TimeComesFromTheWallClock) {
  wallClock.Set(1000);
  EXPECT_EQ(Util::GetTime(), 1000);
  EXPECT_EQ(Util::GetTimestamp(), 1000.0);
  // This value does not fit in 32 bits, so the time must stay 64 bits wide all the way through.
  wallClock.Set(1'700'000'000'123);
  EXPECT_EQ(Util::GetTime(), 1'700'000'000'123);
}

TEST(UtilNumbers, IntAndLongRoundHalvesToEvenAndParseTexts) {
  struct Case {
    ScriptValue in;
    int32_t expected;
  };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Empty and null
  // values count as 0, and texts may have surrounding whitespace and one sign.
  const Case cases[] = {
      {ScriptValue(), 0},      {nullptr, 0},       {true, 1},         {false, 0},       {2.5, 2},
      {3.5, 4},                {-2.5, -2},         {-3.5, -4},        {2.4999, 2},      {2.5001, 3},
      {0.5, 0},                {1.5, 2},           {7, 7},            {"42", 42},       {" -17 ", -17},
      {"+8", 8},               {"\t9\r\n", 9},     {2147483647.0, 2147483647},       {-2147483648.5, -2147483648},
      {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Util::Int(c.in), c.expected);
    EXPECT_EQ(Util::Long(c.in), c.expected);
  }
  EXPECT_EQ(Util::Long("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Util::Long("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  // This is 2^53 + 1, which a double cannot hold, so 64-bit integers must not pass through
  // floating point.
  EXPECT_EQ(Util::Long(int64_t{9007199254740993}), 9007199254740993);
  EXPECT_EQ(Util::Long(4294967296.5), 4294967296);
}

TEST(UtilNumbers, IntAndLongRefuseWhatIsNotANumberOrOutOfRange) {
  // Texts have to be whole decimal integers. "1.5" is refused although the number 1.5 would be
  // rounded to 2.
  for (const char* text : {"", " ", "abc", "1.5", "12x", "+-1", "--1", "0x10", "1e3", "- 1"}) {
    EXPECT_THROW(Util::Int(text), std::invalid_argument) << text;
    EXPECT_THROW(Util::Long(text), std::invalid_argument) << text;
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The range is checked after rounding: 2147483647.5 goes to the even 2147483648, one above the
  // maximum. NaN and infinity are reported as overflow too.
  for (ScriptValue v : {ScriptValue(2147483647.5), ScriptValue(-2147483649.0), ScriptValue("2147483648"),
                        ScriptValue(int64_t{1} << 40), ScriptValue(nan), ScriptValue(inf)})
    EXPECT_THROW(Util::Int(v), std::overflow_error);
  // As a double, 9223372036854775808 is exactly 2^63, one past the largest int64_t, so it must be
  // caught before the cast.
  for (ScriptValue v : {ScriptValue(9223372036854775808.0), ScriptValue("9223372036854775808"), ScriptValue(-inf)})
    EXPECT_THROW(Util::Long(v), std::overflow_error);
}

TEST(UtilNumbers, FloatRoundsToTwoDecimals) {
  struct Case {
    ScriptValue in;
    float expected;
  };
  // Halves also go to even at two decimals: 0.125 becomes 12.5 hundredths and gives 0.12, while
  // 0.375 becomes 37.5 and gives 0.38. Both are exact in binary, so these are true ties. A tiny
  // "1e-50" ends as 0 without an error.
  const Case cases[] = {
      {0.5, 0.5f},  {1.2345, 1.23f}, {2.999, 3.0f}, {ScriptValue(), 0.0f}, {true, 1.0f},   {"1.2345", 1.23f},
      {" -0.125 ", -0.12f}, {0.125, 0.12f}, {0.375, 0.38f}, {"1e-50", 0.0f}, {"3", 3.0f}, {".5", 0.5f},
  };
  for (const Case& c : cases) EXPECT_EQ(Util::Float(c.in), c.expected);
  // The words "nan" and "inf" are not accepted as numbers, whereas a NaN passed as a double below
  // is an overflow.
  for (const char* text : {"", "x", "1.2.3", "nan", "inf", "+-1"}) EXPECT_THROW(Util::Float(text), std::invalid_argument) << text;
  EXPECT_THROW(Util::Float("1e39"), std::overflow_error);
  EXPECT_THROW(Util::Float(1e39), std::overflow_error);
  EXPECT_THROW(Util::Float(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
}

TEST(UtilNumbers, RandomNumbersStayInTheirRanges) {
  // A fixed seed makes the run repeatable, so the checks for having seen 3 and 6 cannot fail by
  // chance from run to run.
  Util::SeedRandom(12345);
  bool sawMin = false;
  bool sawLast = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Util::RandomInt(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawMin |= v == 3;
    sawLast |= v == 6;
    // With reversed bounds the first is still included and the second excluded, so the result is
    // 3, 4 or 5.
    int r = Util::RandomInt(5, 2);
    ASSERT_GT(r, 2);
    ASSERT_LE(r, 5);
    float f = Util::Random(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sawMin && sawLast);
  // An empty range returns the bound itself instead of failing.
  EXPECT_EQ(Util::RandomInt(4, 4), 4);
  EXPECT_EQ(Util::Random(2.0f, 2.0f), 2.0f);
  // The width of this range does not fit in an int, so the computation must use a wider or
  // unsigned type.
  int wide = Util::RandomInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(UtilText, StrInsertCountsCharacters) {
  EXPECT_EQ(Util::StrInsert(0, "world", "hello "), "hello world");
  EXPECT_EQ(Util::StrInsert(5, "hello", "!"), "hello!");
  EXPECT_EQ(Util::StrInsert(2, "abcd", "-"), "ab-cd");
  // Index 1 means after the first letter, which is three bytes long; counting bytes would cut that
  // letter apart.
  EXPECT_EQ(Util::StrInsert(1, "\xED\x95\x9C\xEA\xB8\x80", "+"), "\xED\x95\x9C+\xEA\xB8\x80");  // two Hangul letters
  // An index equal to the length appends, as with 5 above; one beyond it throws, as does a
  // negative one.
  EXPECT_THROW(Util::StrInsert(6, "hello", "!"), std::out_of_range);
  EXPECT_THROW(Util::StrInsert(-1, "hello", "!"), std::out_of_range);
}

// ---- Device ----

TEST_F(UtilTest, ReachabilityFromTheApplication) {
  using engine::NetworkReachability;
  struct Case {
    NetworkReachability r;
    bool net, wifi;
  };
  // A carrier connection counts as available but not as wifi; only the local network gives both.
  for (Case c : {Case{NetworkReachability::NotReachable, false, false},
                 Case{NetworkReachability::ViaCarrierDataNetwork, true, false},
                 Case{NetworkReachability::ViaLocalAreaNetwork, true, true}}) {
    eng().app().internetReachability = c.r;
    EXPECT_EQ(Util::NetAvailable(), c.net);
    EXPECT_EQ(Util::IsWifi(), c.wifi);
  }
}

TEST_F(UtilTest, ClearMemoryCollectsThenUnloads) {
  std::vector<std::string> calls;
  Util::ClearMemory();  // no hooks: nothing happens
  Util::SetClearMemoryHooks([&] { calls.push_back("gc"); }, [&] { calls.push_back("unload"); });
  Util::ClearMemory();
  // The hooks refer to the local vector and outlive the test, so they must be cleared before it
  // goes out of scope.
  Util::SetClearMemoryHooks(nullptr, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"gc", "unload"}));
}

TEST_F(UtilTest, PlayMovieLogsAndEndsOnTheNextTouch) {
  Util::PlayMovie("intro.mp4");
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Play movie: intro.mp4"));
  EXPECT_TRUE(Util::IsMoviePlaying());
  // Frames alone do not end the movie; it keeps playing until a touch arrives.
  StepFrames(3);
  EXPECT_TRUE(Util::IsMoviePlaying());
  eng().input().InjectPointerDown({10, 10});
  // The injected touch is only noticed when a frame runs, so the state is checked after this step.
  Step();
  EXPECT_FALSE(Util::IsMoviePlaying());
  Step();
  Util::CopyText("ignored");
}

}  // namespace
}  // namespace host

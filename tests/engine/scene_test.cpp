/*
 * Builds scene objects from JSON, copies them and loads scenes, then checks that fields,
 * references and life cycle come out right. A test component registered under a type name lets the
 * loader fill its members by key, and the tests read them back through GetComponent. Other tests
 * cover stored preferences, file access below the streaming folder and the range checks that guard
 * integer fields. Bad input is expected to end in a log line, an empty result or a specific
 * exception, which the tests match.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_loader.h"
#include "engine/core/streaming_assets.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Has a field of each kind the loader must fill: number, text, a reference to an object and one to
// a component. The two members about Awake are not registered; they only record what happened.
class Mover : public Behaviour {
 public:
  float speed = 1;
  std::string label;
  Ref<SceneObject> target;
  Ref<Mover> peer;
  int awakeCount = 0;
  int steps = 0;
  bool targetSetInAwake = false;
  void Awake() override {
    ++awakeCount;
    // Shows whether references were already resolved when Awake ran.
    targetSetInAwake = static_cast<bool>(target);
  }
};

HOST_REGISTER_COMPONENT(Mover, "TestMover",
                        .Field("speed", &Mover::speed).Field("label", &Mover::label).Field("target", &Mover::target)
                            .Field("peer", &Mover::peer).Field("steps", &Mover::steps));

using SceneTest = testing_support::EngineTest;

// References are written as paths from the object that holds the component: "A/B" is the object B
// below A, and the peer "A" stands for the Mover on A. B starts inactive, to show that a path also
// reaches inactive objects.
const char* kTree = R"({
  "name": "Root", "tag": "UIRoot",
  "components": [{"type": "TestMover", "speed": 2.5, "label": "x", "target": "A/B", "peer": "A"}],
  "children": [{"name": "A", "components": [{"type": "TestMover", "label": "a"}],
                "children": [{"name": "B", "active": false}]},
               {"name": "Panel", "ui": true, "rect": {"sizeDelta": [30, 40], "pivot": [0, 0]}}]
})";

TEST_F(SceneTest, TemplateBuildsTreeWithResolvedReferencesBeforeAwake) {
  Template tpl("T", Json::parse(kTree));
  SceneObject* root = tpl.Instantiate();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Root(Clone)");
  auto* m = root->GetComponent<Mover>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->speed, 2.5f);
  EXPECT_EQ(m->target.Get(), root->transform()->Find("A/B")->sceneObject());
  EXPECT_EQ(m->peer.Get(), root->transform()->Find("A")->sceneObject()->GetComponent<Mover>());
  EXPECT_TRUE(m->targetSetInAwake);
  EXPECT_EQ(m->awakeCount, 1);
  EXPECT_FALSE(root->transform()->Find("A/B")->sceneObject()->activeSelf());
  // With the pivot at (0, 0) the local rectangle starts at the origin and its size is the
  // sizeDelta.
  EXPECT_EQ(root->transform()->Find("Panel")->sceneObject()->rect()->rect(), Rect(0, 0, 30, 40));
  EXPECT_EQ(eng().FindWithTag("UIRoot"), root);
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
  Template tpl("T", Json::parse(kTree));
  SceneObject* original = tpl.Instantiate();
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* copy = Instantiate(original, parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  auto* m = copy->GetComponent<Mover>();
  EXPECT_EQ(m->label, "x");
  // The copied reference must lead to the copy's own B. If the pointer were copied as it is, the
  // new tree would still refer to the original's child.
  EXPECT_EQ(m->target.Get(), copy->transform()->Find("A/B")->sceneObject());
  EXPECT_NE(m->target.Get(), original->GetComponent<Mover>()->target.Get());
}

TEST_F(SceneTest, BadTreesAreLoggedNotFatal) {
  // An array is no object description, so nothing is built and the result is null.
  EXPECT_EQ(BuildObjectTree(Json::parse("[1,2]"), nullptr), nullptr);
  // Both components are faulty in their own way, an unknown type and text for a number, yet the
  // object itself is still returned.
  SceneObject* o = BuildObjectTree(Json::parse(R"({"name":"n","components":[{"type":"Nope"},
      {"type":"TestMover","speed":"fast"}]})"), nullptr);
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Unknown component type \"Nope\" on n"));
  EXPECT_EQ(log.Count("Bad fields of TestMover on n"), 1);
}

TEST_F(SceneTest, LoadingSceneZeroReplacesAllButKeptObjects) {
  auto path = tempDir / "scene0.json";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the engine reads it.
  std::ofstream(path) << R"({"objects": [{"name": "Main", "components": [{"type": "TestMover"}]}]})";
  eng().SetBuildList({path.string()});
  ASSERT_TRUE(eng().LoadSceneNow(0));
  SceneObject* kept = SceneObject::Create("kept");
  eng().KeepAcrossLoads(kept);
  // Held as a Ref because the reload destroys this object: the handle then reads as null, where a
  // raw pointer would dangle.
  Ref<SceneObject> firstMain(eng().Find("Main"));
  ASSERT_TRUE(firstMain);
  int loaded = -1;
  eng().AddSceneLoadedListener([&](int i) { loaded = i; });
  // Only asks for the load. The scene changes in the next Step, so the listener has not been
  // called right after this line.
  eng().LoadScene(0);
  EXPECT_EQ(loaded, -1);
  Step();
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(firstMain);
  EXPECT_NE(eng().Find("Main"), nullptr);
  EXPECT_EQ(eng().Find("kept"), kept);
}

TEST_F(SceneTest, PrefsPersistAndSurviveDamage) {
  {
    // The block ends this Prefs before another one opens the same file, so the values read below
    // have gone through the disk.
    Prefs p((dataDir / "prefs.json").string());
    p.SetString("LANGUAGE", "th");
    p.SetInt("MUSIC", 0);
  }
  Prefs again((dataDir / "prefs.json").string());
  EXPECT_EQ(again.GetString("LANGUAGE"), "th");
  // A stored 0 is a value and wins over the fallback of 1; SOUND was never stored, so the next
  // line gets its fallback.
  EXPECT_EQ(again.GetInt("MUSIC", 1), 0);
  EXPECT_EQ(again.GetInt("SOUND", 1), 1);
  std::ofstream(dataDir / "prefs.json") << "{not json";
  Prefs damaged((dataDir / "prefs.json").string());
  // Damaged text leaves the preferences empty and logs one message instead of throwing.
  EXPECT_FALSE(damaged.HasKey("LANGUAGE"));
  EXPECT_EQ(log.Count("Stored preferences are damaged"), 1);
}

TEST_F(SceneTest, StreamingAssetsReadsFolderAndRefusesClimbing) {
  std::ofstream(streamingDir / "assets.txt") << "abc";
  StreamingAssets& sa = eng().streamingAssets();
  sa.Initialize(streamingDir.string());
  EXPECT_EQ(sa.ReadAllText("assets.txt").value_or(""), "abc");
  EXPECT_FALSE(sa.ReadAllText("missing.txt").has_value());
  EXPECT_FALSE(sa.ReadAllText("../data/prefs.json").has_value());
  // Goes down one level and up two, so it ends above the folder although it begins with a plain
  // name.
  EXPECT_FALSE(sa.Exists("a/../../x"));
  // A full path names a file outside the package, such as the host's cache.
  std::ofstream(dataDir / "version.txt") << "v";
  EXPECT_EQ(sa.ReadAllText((dataDir / "version.txt").string()).value_or(""), "v");
}

// Integer fields take any JSON number the type can hold and refuse the others, whole
// numbers or not, instead of converting out of range.
TEST(JsonToInteger, AcceptsWhatTheTypeHoldsAndRefusesTheRest) {
  struct Case {
    const char* json;
    bool ok;
    long long value;
  };
  // Fractions are cut toward zero before the limit counts: -3.9 gives -3, and 2147483647.5 gives
  // 2147483647 and is accepted, while 2147483648 is one too many. The value of a refused case is
  // not read.
  const Case intCases[] = {{"3", true, 3},           {"-3.9", true, -3},         {"2147483647", true, 2147483647},
                           {"-2147483648", true, -2147483648LL}, {"2147483648", false, 0}, {"7e51", false, 0},
                           {"-1e300", false, 0},     {"2147483647.5", true, 2147483647}, {"18446744073709551615", false, 0}};
  for (const Case& c : intCases) {
    SCOPED_TRACE(c.json);
    Json j = Json::parse(c.json);
    if (c.ok)
      EXPECT_EQ(JsonToInteger<int>(j), c.value);
    else
      EXPECT_THROW(JsonToInteger<int>(j), std::out_of_range);
  }
  // Refused instead of wrapping around to a large positive number.
  EXPECT_THROW(JsonToInteger<unsigned>(Json(-1)), std::out_of_range);
  EXPECT_EQ(JsonToInteger<uint8_t>(Json(255)), 255);
  EXPECT_THROW(JsonToInteger<uint8_t>(Json(256)), std::out_of_range);
  // The largest int64_t is about 9.22e18, so this double lies just above it.
  EXPECT_THROW(JsonToInteger<int64_t>(Json(9.3e18)), std::out_of_range);
  // Text is the wrong kind of value, not a number out of range, and so raises a different
  // exception.
  EXPECT_THROW(JsonToInteger<int>(Json("3")), nlohmann::json::type_error);
}

TEST_F(SceneTest, AnOutOfRangeNumberIsABadFieldAndTheTreeStillBuilds) {
  SceneObject* o = BuildObjectTree(
      Json::parse(R"({"name":"n","components":[{"type":"TestMover","speed":4,"steps":7e51}]})"), nullptr);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(log.Count("Bad fields of TestMover on n"), 1);
  // The good field keeps its value of 4 although its neighbour was refused, and steps stays at its
  // default of 0.
  EXPECT_EQ(o->GetComponent<Mover>()->speed, 4);
  EXPECT_EQ(o->GetComponent<Mover>()->steps, 0);
  // The layer belongs to the object itself and not to a component, so here the whole tree is given
  // up and the result is null.
  EXPECT_EQ(BuildObjectTree(Json::parse(R"({"name":"m","layer":1e300})"), nullptr), nullptr);
  EXPECT_EQ(log.Count("Bad object tree: number 1e+300 is out of range"), 1);
}

}  // namespace

namespace {

// Keeps its reference private, so the loader can reach it only through the registered getter and
// setter.
class Linker : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> target() const { return mTarget; }
  void set_target(engine::Ref<engine::SceneObject> t) { mTarget = std::move(t); }

 private:
  engine::Ref<engine::SceneObject> mTarget;
};

HOST_REGISTER_COMPONENT(Linker, "TestLinker", .Property("target", &Linker::target, &Linker::set_target));

TEST_F(SceneTest, PropertyReferencesResolveThroughTheSetter) {
  engine::Template tpl("T", engine::Json::parse(
                                R"({"name": "R", "components": [{"type": "TestLinker", "target": "C"}],
                                    "children": [{"name": "C"}]})"));
  engine::SceneObject* root = tpl.Instantiate();
  ASSERT_NE(root, nullptr);
  // The path "C" must have been turned into the child object and handed to set_target.
  EXPECT_EQ(root->GetComponent<Linker>()->target().Get(), root->transform()->Find("C")->sceneObject());
}

}  // namespace

/*
 * Checks the order in which the engine calls a Behaviour's methods, when destruction takes effect,
 * and how transforms and UI rects derive their values. A Probe writes its tag and the method name
 * to the vector behind gEvents, which the fixture points at its own `events`, and tests compare
 * that list with the exact order they expect. Step advances the engine by a frame; what is
 * recorded before it comes straight from calls such as AddComponent or SetActive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Takes events that arrive while no test's own vector is in place, so that gEvents does not dangle
// between tests.
std::vector<std::string> gSink;
std::vector<std::string>* gEvents = &gSink;

class Probe : public Behaviour {
 public:
  // On an active object Awake and OnEnable run inside AddComponent, so a tag set on its result
  // comes too late for them; those two are recorded under "p".
  std::string tag = "p";
  bool throwInUpdate = false;
  void Awake() override { gEvents->push_back(tag + ".Awake"); }
  void OnEnable() override { gEvents->push_back(tag + ".OnEnable"); }
  void Start() override { gEvents->push_back(tag + ".Start"); }
  void Update() override {
    gEvents->push_back(tag + ".Update");
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void LateUpdate() override { gEvents->push_back(tag + ".LateUpdate"); }
  void OnDisable() override { gEvents->push_back(tag + ".OnDisable"); }
  void OnDestroy() override { gEvents->push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  LifecycleTest() { gEvents = &events; }
  // The engine outlives this fixture's members and reports destruction on its way out.
  ~LifecycleTest() override { gEvents = &gSink; }
  std::vector<std::string> events;
};

TEST_F(LifecycleTest, AddComponentRunsCreationStepBeforeReturning) {
  auto* go = SceneObject::Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  // Start waits for the first frame and then runs ahead of that frame's Update.
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  auto* go = SceneObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Probe>();
  Step();
  EXPECT_TRUE(events.empty());
  go->SetActive(true);
  // Activation runs both at once, without a Step. While the object was inactive, not even Awake
  // was called.
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  go->SetActive(false);
  EXPECT_EQ(events.back(), "p.OnDisable");
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
  auto* parent = SceneObject::Create("parent");
  auto* child = SceneObject::Create("child", parent->transform());
  child->AddComponent<Probe>()->tag = "c";
  events.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched; what changed is the state it inherits from its parent.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable"}));
  Step();
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(LifecycleTest, DestroyWaitsForEndOfFrameAndRefsReadNull) {
  auto* go = SceneObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  Ref<SceneObject> ref(go);
  Ref<Probe> pref(p);
  Step();
  events.clear();
  Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  // Find skips the object at once, although references to it hold until the Step. The final list
  // has no p.Update, so a probe waiting for destruction gets no more updates.
  EXPECT_EQ(eng().Find("a"), nullptr);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  // Destroyed before this frame's updates? No: it was queued last frame and went at its end.
  EXPECT_EQ(events, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedComponentIsSkippedByLookupsAtOnce) {
  auto* go = SceneObject::Create("a");
  auto* first = go->AddComponent<Probe>();
  Destroy(first);
  auto* second = go->AddComponent<Probe>();
  EXPECT_EQ(go->GetComponent<Probe>(), second);
  Step();
  EXPECT_EQ(go->GetComponents<Probe>().size(), 1u);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersGoOn) {
  auto* a = SceneObject::Create("a");
  a->AddComponent<Probe>()->throwInUpdate = true;
  auto* b = SceneObject::Create("b");
  b->AddComponent<Probe>()->tag = "q";
  Step();
  Step();
  // Two frames give two log lines, so a probe that throws is not switched off and is called again
  // in the next frame.
  EXPECT_EQ(log.Count("Exception in Behaviour on a.Update: boom"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "q.Update"), 2);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdate) {
  auto* go = SceneObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  // This frame gets Start out of the way. The last check then shows that enabling the probe again
  // brings OnEnable but no second Start.
  Step();
  p->set_enabled(false);
  events.clear();
  Step();
  EXPECT_TRUE(events.empty());
  p->set_enabled(true);
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"p.OnEnable", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, TransformFindAndWorldPosition) {
  auto* root = SceneObject::Create("root");
  auto* a = SceneObject::Create("a", root->transform());
  auto* b = SceneObject::Create("b", a->transform());
  root->transform()->set_localPosition({10, 0, 0});
  root->transform()->set_localScale({2, 2, 1});
  b->transform()->set_localPosition({1, 1, 0});
  EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
  EXPECT_EQ(root->transform()->Find("a/c"), nullptr);
  // The root's scale applies to the child's offset before the root's position is added: 10 + 2 * 1
  // = 12 and 0 + 2 * 1 = 2. Passing true to SetParent below keeps this world position.
  EXPECT_EQ(b->transform()->position(), Vector3(12, 2, 0));
  b->transform()->SetParent(nullptr, true);
  EXPECT_EQ(b->transform()->position(), Vector3(12, 2, 0));
}

TEST_F(LifecycleTest, UiRectComputesRectFromAnchors) {
  auto* parent = SceneObject::Create("parent", nullptr, true);
  parent->rect()->set_sizeDelta({200, 100});
  auto* child = SceneObject::Create("child", parent->transform(), true);
  UiRect* r = child->rect();
  r->set_anchorMin({0, 0});
  r->set_anchorMax({1, 1});
  r->set_sizeDelta({-20, -10});
  // Stretched over the parent, the size is 200 - 20 = 180 by 100 - 10 = 90. The pivot is in the
  // middle, so the rect starts at (-90, -45).
  EXPECT_EQ(r->rect(), Rect(-90, -45, 180, 90));
  r->set_anchorMin({0, 1});
  r->set_anchorMax({0, 1});
  r->set_pivot({0, 1});
  r->set_sizeDelta({50, 20});
  r->set_anchoredPosition({5, -5});
  // The top-left corner of the parent is at (-100, 50) from its pivot.
  EXPECT_EQ(r->localPosition(), Vector3(-95, 45, 0));
  // With the pivot at the top left, the lower edge lies 20 below the anchored position: -5 - 20 =
  // -25. Adding the size (50, 20) to this corner gives the maximum (55, -5).
  EXPECT_EQ(r->offsetMin(), Vector2(5, -25));
  EXPECT_EQ(r->offsetMax(), Vector2(55, -5));
}

}  // namespace

// The UI layers: the first scene's root and layers, the wide-screen rule, the top and bottom
// inset, and the layers that scripts may build.
#include "managers/layer_manager.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

using engine::Vector2;
using engine::Vector3;

// The scene and the templates are read straight from the source tree, so the tests don't depend on
// the working directory.
const std::string kResources = std::string(HOST_SOURCE_DIR) + "/src/player/resources";
// Same order as Layers() returns, because the first test compares the two index by index.
const char* kLayers[] = {"UIBackground", "UIModule", "UIWindow", "UIPopup", "UIEffect"};

// A test builds the UI root first, with LoadFirstScene or MakeRoot, and the manager second, with
// Make. The order matters: a manager initialized while there is no root keeps its layers unset.
class LayerManagerTest : public testing_support::EngineTest {
 protected:
  LayerManagerTest() { engine::Resources::SetFolder(kResources); }
  // Resources is static and outlives the fixture, so what one test loaded is dropped before the
  // next one starts.
  ~LayerManagerTest() override { engine::Resources::UnloadAll(); }

  // The player's first scene on a screen of w x h pixels (its entry component never runs:
  // no frame is stepped).
  void LoadFirstScene(int w, int h) {
    eng().app().screen.width = w;
    eng().app().screen.height = h;
    eng().SetBuildList({kResources + "/scene0.json"});
    ASSERT_TRUE(eng().LoadSceneNow(0));
  }
  // A root whose size is set by hand, with the layers given.
  engine::SceneObject* MakeRoot(Vector2 size, std::vector<std::string> layers) {
    auto* root = engine::SceneObject::Create("UIRoot", nullptr, true);
    root->set_tag("UIRoot");
    root->rect()->set_sizeDelta(size);
    root->AddComponent<engine::CanvasScaler>();
    for (const auto& name : layers) {
      auto* layer = engine::SceneObject::Create(name, root->transform(), true);
      // Anchors at 0 and 1 with a zero sizeDelta make the layer fill the root, so both offsets
      // start at 0 and an inset seen later was set by the manager.
      layer->rect()->set_anchorMin({0, 0});
      layer->rect()->set_anchorMax({1, 1});
      layer->rect()->set_sizeDelta({0, 0});
    }
    return root;
  }
  LayerManager* Make() {
    auto* layers = engine::SceneObject::Create("Managers")->AddComponent<LayerManager>();
    layers->Initialize();
    return layers;
  }
  static std::vector<engine::Transform*> Layers(const LayerManager* m) {
    return {m->UIBackground(), m->UIModule(), m->UIWindow(), m->UIPopup(), m->UIEffect()};
  }
  // offsetMin holds the left and bottom inset and offsetMax the right and top one, where a
  // negative value moves the edge inwards: {120, 0} with {-120, 0} takes 120 units from each side.
  static void ExpectInsets(const LayerManager* m, Vector2 min, Vector2 max) {
    for (engine::Transform* t : Layers(m)) {
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->AsRect()->offsetMin(), min) << t->sceneObject()->name();
      EXPECT_EQ(t->AsRect()->offsetMax(), max) << t->sceneObject()->name();
    }
  }
  // Counts direct children of the root, duplicates included, to show whether an earlier overlay is
  // still there beside a newer one.
  int Overlays(const char* name) const {
    int n = 0;
    for (auto* t : mRootChildren())
      if (t->sceneObject()->name() == name) ++n;
    return n;
  }
  std::vector<engine::Transform*> mRootChildren() const {
    std::vector<engine::Transform*> out;
    // The search by tag needs a non-const engine, hence the cast in a const method. A root must
    // exist, as the result is used directly.
    engine::SceneObject* root = const_cast<engine::Engine&>(*engine::Engine::TryGet()).FindWithTag("UIRoot");
    for (int i = 0; i < root->transform()->childCount(); ++i) out.push_back(root->transform()->GetChild(i));
    return out;
  }
};

TEST_F(LayerManagerTest, TheFirstSceneHasTheRootAndItsFiveLayers) {
  LoadFirstScene(720, 1280);
  LayerManager* m = Make();
  ASSERT_NE(m->UIRoot(), nullptr);
  EXPECT_EQ(m->UIRoot()->sceneObject()->name(), "UIRoot");
  auto layers = Layers(m);
  for (size_t i = 0; i < layers.size(); ++i) {
    ASSERT_NE(layers[i], nullptr) << kLayers[i];
    EXPECT_EQ(layers[i]->sceneObject()->name(), kLayers[i]);
    EXPECT_EQ(layers[i]->parent(), m->UIRoot());
  }
  ASSERT_NE(m->Native(), nullptr);
  EXPECT_EQ(m->Native()->sceneObject()->name(), "Native");
  EXPECT_EQ(m->Native()->parent(), nullptr);
  auto* scaler = m->UIRoot()->sceneObject()->GetComponent<engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->referenceResolution(), (Vector2{720, 1280}));
}

TEST_F(LayerManagerTest, PortraitScreensKeepTheReferenceLayout) {
  struct Case {
    int w, h;
    float scale;
  };
  // All three have the ratio 0.5625 (720 / 1280), just under the wide-screen limit of 0.57. The
  // scale is the width over 720: 1080 / 720 = 1.5 and 360 / 720 = 0.5, while ScreenSize stays in
  // reference units.
  for (const Case& c : {Case{720, 1280, 1}, Case{1080, 1920, 1.5f}, Case{360, 640, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    LoadFirstScene(c.w, c.h);
    LayerManager* m = Make();
    EXPECT_NEAR(m->ScreenSize().x, 720, 1e-3);
    EXPECT_NEAR(m->ScreenSize().y, 1280, 1e-3);
    EXPECT_NEAR(m->ScreenScale().x, c.scale, 1e-5);
    ExpectInsets(m, {0, 0}, {0, 0});
    EXPECT_EQ(m->Adjustor(), nullptr);
    EXPECT_EQ(m->UIRoot()->sceneObject()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight(), 0);
    engine::DestroyImmediate(m->sceneObject());
  }
}

TEST_F(LayerManagerTest, AWideScreenMatchesHeightAndInsetsTheLayersToTheReferenceWidth) {
  LoadFirstScene(720, 960);  // ratio 0.75: a = 0.75, b = 240
  LayerManager* m = Make();
  // Matching the height gives a scale of 960 / 1280 = 0.75 and a canvas 720 / 0.75 = 960 units
  // wide. The 240 units beyond the reference width are split into 120 on each side.
  ExpectInsets(m, {120, 0}, {-120, 0});
  // This is the area left for the layers, not the 960-unit canvas.
  EXPECT_EQ(m->ScreenSize(), (Vector2{720, 1280}));
  EXPECT_NEAR(m->ScreenScale().x, 0.75f, 1e-6);
  EXPECT_NEAR(m->ScreenScale().y, 0.75f, 1e-6);
  EXPECT_EQ(m->UIRoot()->sceneObject()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight(), 1);
  ASSERT_NE(m->Adjustor(), nullptr);
  EXPECT_EQ(m->Adjustor()->name(), "WideView(Clone)");
  EXPECT_EQ(m->Adjustor()->transform()->parent(), m->UIRoot());
  // The canvas now matches height: 960 x 1280 units, with a 720-unit column for the layers.
  EXPECT_NEAR(m->UIRoot()->localScale().x, 0.75f, 1e-6);
  EXPECT_NEAR(m->UIModule()->AsRect()->rect().width, 720, 1e-3);
  EXPECT_NEAR(m->UIModule()->AsRect()->rect().height, 1280, 1e-3);
}

TEST_F(LayerManagerTest, ARatioOfExactly057ChangesNothingAndAnyMoreIsWide) {
  // The root is sized by hand to hit the limit exactly: 570 / 1000 = 0.57 must not count as wide,
  // 571 / 1000 = 0.571 must.
  MakeRoot({570, 1000}, {"UIBackground", "UIModule", "UIWindow", "UIPopup", "UIEffect"});
  LayerManager* m = Make();
  EXPECT_EQ(m->ScreenSize(), (Vector2{570, 1000}));
  EXPECT_EQ(m->Adjustor(), nullptr);
  // The first root has to go at once; otherwise two objects would carry the tag and the second
  // manager could pick up the old one.
  engine::DestroyImmediate(eng().FindWithTag("UIRoot"));
  MakeRoot({571, 1000}, {"UIBackground", "UIModule", "UIWindow", "UIPopup", "UIEffect"});
  m = Make();
  EXPECT_NE(m->Adjustor(), nullptr);
  EXPECT_NEAR(m->ScreenSize().y, 1280, 1e-3);
}

TEST_F(LayerManagerTest, AdjustInsetsTopAndBottomOnlyAboveItsPixelAndEachTimeAgain) {
  LoadFirstScene(720, 960);
  LayerManager* m = Make();
  m->Adjust(1280);  // not above 1280
  EXPECT_EQ(m->ScreenSize(), (Vector2{720, 1280}));
  EXPECT_EQ(m->Adjustor()->name(), "WideView(Clone)");
  m->Adjust(1200);
  // A call that takes effect lowers the height by 116, which is 58 at the top and 58 at the
  // bottom: 1280 - 116 = 1164.
  EXPECT_EQ(m->ScreenSize(), (Vector2{720, 1164}));
  // The offsets replace the wide-screen ones.
  ExpectInsets(m, {0, 58}, {0, -58});
  EXPECT_EQ(m->Adjustor()->name(), "AdjustView(Clone)");
  EXPECT_EQ(Overlays("WideView(Clone)"), 1);  // the earlier overlay stays
  m->Adjust(1000);
  EXPECT_EQ(m->ScreenSize(), (Vector2{720, 1048}));
  // The height has dropped by another 116, from 1164 to 1048, yet the offsets are still 58: they
  // are set anew and don't add up.
  ExpectInsets(m, {0, 58}, {0, -58});
  EXPECT_EQ(Overlays("AdjustView(Clone)"), 2);
}

TEST_F(LayerManagerTest, WithoutARootItLogsAndLeavesEverythingUnset) {
  LayerManager* m = Make();
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "UIRoot is null!!"));
  EXPECT_EQ(m->UIRoot(), nullptr);
  EXPECT_EQ(m->UIModule(), nullptr);
  EXPECT_EQ(m->Native(), nullptr);
  EXPECT_EQ(m->ScreenSize(), (Vector2{0, 0}));
  m->Adjust(10);  // nothing to inset, no crash
  EXPECT_EQ(m->ScreenSize(), (Vector2{0, 0}));
}

TEST_F(LayerManagerTest, AMissingLayerIsLeftEmptyAndSkipped) {
  MakeRoot({720, 960}, {"UIBackground", "UIWindow", "UIEffect"});
  LayerManager* m = Make();
  EXPECT_EQ(m->UIModule(), nullptr);
  EXPECT_EQ(m->UIPopup(), nullptr);
  // UIWindow comes after the missing UIModule, so its inset shows that a gap doesn't keep later
  // layers from being adjusted.
  EXPECT_EQ(m->UIWindow()->AsRect()->offsetMin(), (Vector2{120, 0}));
  EXPECT_EQ(m->ScreenSize(), (Vector2{720, 1280}));
}

TEST_F(LayerManagerTest, AMissingOverlayTemplateStillAppliesTheSizes) {
  // Replaces the folder set in the constructor with one that doesn't exist, so no template can be
  // loaded. The next fixture sets its own folder again.
  engine::Resources::SetFolder((tempDir / "none").string());
  MakeRoot({720, 960}, {"UIBackground", "UIModule", "UIWindow", "UIPopup", "UIEffect"});
  LayerManager* m = Make();
  EXPECT_EQ(m->Adjustor(), nullptr);
  EXPECT_EQ(m->ScreenSize(), (Vector2{720, 1280}));
  m->Adjust(1200);
  EXPECT_EQ(m->ScreenSize(), (Vector2{720, 1164}));
}

TEST_F(LayerManagerTest, CreateLayerBuildsAStretchedLayerWithItsOwnSortingOrder) {
  LoadFirstScene(720, 1280);
  LayerManager* m = Make();
  engine::Transform* t = m->CreateLayer(m->UIRoot(), "UIGuide", 7);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->parent(), m->UIRoot());
  EXPECT_EQ(t->AsRect()->anchorMin(), (Vector2{0, 0}));
  EXPECT_EQ(t->AsRect()->anchorMax(), (Vector2{1, 1}));
  EXPECT_EQ(t->AsRect()->offsetMin(), (Vector2{0, 0}));
  EXPECT_EQ(t->AsRect()->offsetMax(), (Vector2{0, 0}));
  EXPECT_EQ(t->localScale(), (Vector3{1, 1, 1}));
  auto* canvas = t->sceneObject()->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The order 7 takes effect on a nested canvas only when it overrides the sorting of its parent,
  // so both are checked.
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 7);
  EXPECT_NE(t->sceneObject()->GetComponent<engine::GraphicRaycaster>(), nullptr);
  EXPECT_NEAR(t->AsRect()->rect().width, 720, 1e-3);
}

}  // namespace
}  // namespace host

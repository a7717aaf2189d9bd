/*
 * Tests a full-screen mask with a rectangular hole whose place and size are passed to a shader as
 * material values. Set takes a target as numbers or as another rectangle and shows the hole at
 * once; Play then shrinks it from the whole screen onto that target and disables the component
 * when done. The fixture packs a material into a bundle, starts the managers the mask relies on
 * and compares the four shader values with expected fractions of the screen.
 */
#include "ui/ui_hollow_mask.h"

#include <gtest/gtest.h>

#include "assets/asset_test_util.h"
#include "engine/assets/material.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/image.h"
#include "ui/ui_host_fixture.h"

namespace host {
namespace {

struct Hole {
  float centerX, centerY, sizeX, sizeY;
};

class UIHollowMaskTest : public uikit_test::HostUiTest {
 protected:
  UIHollowMaskTest() {
    // The configuration and the bundle must be on disk before the asset manager is initialized and
    // the mask asks for its material.
    WriteConfig("Shaders|1");
    hostpack::BundleWriter shaders("shaders.ab");
    EXPECT_TRUE(shaders.Add("Shaders/MaskHollow.mat", engine::AssetKind::Material,
                            assettest::Bytes(R"({"shader": "UI/MaskHollow", "floats": {"_centerX": 0.5}})")));
    WriteBundle(shaders);
    assets = MakeAssets();
    MakeLayers(720, 1280);
    auto* panel = engine::SceneObject::Create("Panel", nullptr, true);
    panel->rect()->set_sizeDelta({720, 1280});
    auto* o = engine::SceneObject::Create("Mask", panel->transform(), true);
    image = o->AddComponent<engine::Image>();
    mask = o->AddComponent<UIHollowMask>();
  }
  Hole Current() const {
    const engine::Material* m = image->material();
    // Negative values cannot be mistaken for a real hole, so a missing material fails the
    // comparison without a crash.
    if (!m) return {-1, -1, -1, -1};
    return {m->GetFloat("_centerX"), m->GetFloat("_centerY"), m->GetFloat("_sizeX"), m->GetFloat("_sizeY")};
  }
  static void ExpectHole(const Hole& actual, const Hole& expected) {
    EXPECT_NEAR(actual.centerX, expected.centerX, 1e-4f);
    EXPECT_NEAR(actual.centerY, expected.centerY, 1e-4f);
    EXPECT_NEAR(actual.sizeX, expected.sizeX, 1e-4f);
    EXPECT_NEAR(actual.sizeY, expected.sizeY, 1e-4f);
  }
  // The hole of (x, y, w, h) on the 720 x 1280 screen.
  static Hole HoleOf(float x, float y, float w, float h) {
    // The centre is measured from the screen's middle and the sizes are half extents. A hole of
    // (0, 0, 200, 100) gives 0.5, 0.5, 100 / 720 and 50 / 1280.
    return {(360 + x) / 720, (640 + y) / 1280, w * 0.5f / 720, h * 0.5f / 1280};
  }

  AssetManager* assets;
  engine::Image* image;
  UIHollowMask* mask;
};

TEST_F(UIHollowMaskTest, FirstFrameGivesTheImageItsOwnCopyOfTheMaterial) {
  Step();
  ASSERT_TRUE(mask->prepared());
  EXPECT_FALSE(mask->enabled());
  EXPECT_EQ(mask->sceneSize(), (engine::Vector2{720, 1280}));
  engine::Material* shared = assets->LoadAsset<engine::Material>("Shaders/MaskHollow.mat");
  ASSERT_NE(image->material(), nullptr);
  EXPECT_NE(image->material(), shared);
  EXPECT_EQ(image->material()->shaderName(), "UI/MaskHollow");
  mask->Set(0, 0, 200, 100, 0);
  // Writing to the shared asset would change the hole of each image that uses it, so Set must
  // touch the copy alone.
  EXPECT_FLOAT_EQ(shared->GetFloat("_sizeX"), 0);
}

TEST_F(UIHollowMaskTest, SetPlacesTheHoleAtOnce) {
  mask->Set(0, 0, 200, 100, 0);  // prepares before the first frame
  ExpectHole(Current(), {0.5f, 0.5f, 0.1389f, 0.0391f});
  mask->Set(0, 100, 200, 100, 1);
  // The last argument shifts the hole by half the screen height: 100 + 640 = 740 for 1 and 100 -
  // 640 = -540 for -1.
  EXPECT_EQ(mask->rect(), (engine::Rect{0, 740, 200, 100}));
  mask->Set(0, 100, 200, 100, -1);
  EXPECT_EQ(mask->rect(), (engine::Rect{0, -540, 200, 100}));
  ExpectHole(Current(), HoleOf(0, -540, 200, 100));
  Step();
  EXPECT_FALSE(mask->enabled());
}

TEST_F(UIHollowMaskTest, SetFromARectangleUsesItsPlaceInTheMasksParent) {
  auto* target = engine::SceneObject::Create("Target", nullptr, true);
  target->transform()->set_localPosition({150, -60, 0});
  target->rect()->set_sizeDelta({80, 40});
  // Moving the parent makes the two spaces differ: 150 - 50 = 100 and -60 - 40 = -100.
  image->transform()->parent()->set_localPosition({50, 40, 0});
  mask->Set(target->rect(), 0);
  EXPECT_EQ(mask->rect(), (engine::Rect{100, -100, 80, 40}));
  ExpectHole(Current(), HoleOf(100, -100, 80, 40));
}

TEST_F(UIHollowMaskTest, PlayShrinksTheHoleFromTheScreenOntoTheTarget) {
  mask->Set(72, -128, 144, 256, 0);
  mask->Play();
  // Play starts from a centred hole as large as the screen, so at first nothing is covered.
  ExpectHole(Current(), HoleOf(0, 0, 720, 1280));
  EXPECT_TRUE(mask->enabled());
  const UIHollowMask::Speed s = mask->speed();
  // Speeds are the distance from start to target divided by the 0.15 second run: 72 / 0.15 = 480
  // units per second across.
  EXPECT_FLOAT_EQ(s.x, 72 / 0.15f);
  EXPECT_FLOAT_EQ(s.w, (1280 - 256) / 0.15f);
  Step(0.05);
  const float t = 0.05f;
  // A third of the way through, x has gone 24 of its 72 units and the width has shrunk from 720 to
  // 528.
  ExpectHole(Current(), HoleOf(s.x * t, s.y * t, 720 - s.z * t, 1280 - s.w * t));
  EXPECT_TRUE(mask->enabled());
  Step(0.2);  // past the end: the last step shows the target and stops
  // The steps total 0.25 seconds, but time is held at 0.15 so the hole cannot shrink past its
  // target.
  EXPECT_FLOAT_EQ(mask->animTime(), 0.15f);
  EXPECT_FALSE(mask->enabled());
  ExpectHole(Current(), HoleOf(72, -128, 144, 256));
  const Hole end = Current();
  Step(0.1);
  ExpectHole(Current(), end);
}

TEST_F(UIHollowMaskTest, PlayWithoutATargetOnlyStops) {
  // A width of zero counts as no target, even though the height is set.
  mask->Set(10, 20, 0, 50, 0);
  const Hole before = Current();
  mask->Play();
  EXPECT_FALSE(mask->enabled());
  Step(0.2);
  ExpectHole(Current(), before);
}

TEST_F(UIHollowMaskTest, ScriptsCallBothSetsAndPlay) {
  auto* target = engine::SceneObject::Create("Target", nullptr, true);
  target->rect()->set_sizeDelta({80, 40});
  SetGlobal("mask", mask);
  SetGlobal("target", target->rect());
  Run("mask:Set(0, 0, 200, 100, 0)");
  ExpectHole(Current(), HoleOf(0, 0, 200, 100));
  // The same script name serves both forms, told apart by the arguments: five numbers, or a
  // rectangle and a shift.
  Run("mask:Set(target, 0); mask:Play()");
  EXPECT_EQ(mask->rect(), (engine::Rect{0, 0, 80, 40}));
  EXPECT_TRUE(mask->enabled());
}

}  // namespace
}  // namespace host

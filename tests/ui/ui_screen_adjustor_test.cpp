/*
 * Checks the scale a panel gets on its first frame from the shape of the screen as the layer
 * manager reports it. The manager, with any inset applied, must therefore be ready before the
 * panel is stepped. A screen of the reference shape, a missing manager and a manager without a
 * root all leave the panel's scale alone.
 */
#include "ui/ui_screen_adjustor.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "ui/ui_host_fixture.h"

namespace host {
namespace {

class UIScreenAdjustorTest : public uikit_test::HostUiTest {
 protected:
  engine::Vector3 ScaleAfterFirstFrame() {
    auto* o = engine::SceneObject::Create("Panel", nullptr, true);
    // Starting at 3 tells an untouched panel from one that was given a scale of 1.
    o->transform()->set_localScale({3, 3, 3});
    o->AddComponent<UIScreenAdjustor>();
    Step();
    return o->transform()->localScale();
  }
};

TEST_F(UIScreenAdjustorTest, ScalesByTheReferenceShape) {
  struct Case {
    float width, height, adjust;  // adjust: the layer manager's top and bottom inset first, 0 for none
    float scale;                  // 0: unchanged
  };
  // The factor is 0.5625 (720 / 1280) over the reported width / height. For 1080 x 2340 that is
  // 0.5625 / 0.461538 = 1.21875; with the inset the reported height is 1164, giving about 0.909.
  const Case cases[] = {
      {720, 1280, 0, 0},     {1080, 1920, 0, 0},       {1440, 2560, 0, 0},
      {1080, 2340, 0, 1.21875f},
      {720, 960, 0, 0},  // wider than 0.57: the layer manager reports 720 x 1280
      {720, 960, 1200, 0.5625f / (720.0f / 1164)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " adjust " << c.adjust);
    // Each case needs its own manager and UI root, so those of the case before are removed first;
    // the fixture's main object stays.
    AppFacade::Instance().RemoveManager<LayerManager>();
    for (engine::SceneObject* root : eng().RootObjects())
      if (root != main) eng().DestroyImmediate(root);
    LayerManager* layers = MakeLayers(c.width, c.height);
    if (c.adjust > 0) layers->Adjust(c.adjust);
    const engine::Vector3 s = ScaleAfterFirstFrame();
    if (c.scale == 0) {
      EXPECT_EQ(s, (engine::Vector3{3, 3, 3}));
    } else {
      EXPECT_FLOAT_EQ(s.x, c.scale);
      EXPECT_FLOAT_EQ(s.y, c.scale);
      // z is set to 1 rather than kept at 3, so an adjusted panel loses its old depth scale.
      EXPECT_EQ(s.z, 1);
    }
  }
}

TEST_F(UIScreenAdjustorTest, WithoutALayerManagerNothingChanges) {
  EXPECT_EQ(ScaleAfterFirstFrame(), (engine::Vector3{3, 3, 3}));
}

TEST_F(UIScreenAdjustorTest, ALayerManagerWithoutRootChangesNothing) {
  AppFacade::Instance().AddManager<LayerManager>()->Initialize();  // "UIRoot is null!!": zero size
  EXPECT_EQ(ScaleAfterFirstFrame(), (engine::Vector3{3, 3, 3}));
}

}  // namespace
}  // namespace host

#include "ui/ui_screen_adjustor.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "ui/ui_host_fixture.h"
#include "ui/ui_native_adjustor.h"

namespace host {
namespace {

class UIScreenAdjustorTest : public uikit_test::HostUiTest {
 protected:
  engine::Vector3 ScaleAfterFirstFrame() {
    auto* o = engine::SceneObject::Create("Panel", nullptr, true);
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
  const Case cases[] = {
      {720, 1280, 0, 0},     {1080, 1920, 0, 0},       {1440, 2560, 0, 0},
      {1080, 2340, 0, 1.21875f},
      {720, 960, 0, 0},  // wider than 0.57: the layer manager reports 720 x 1280
      {720, 960, 1200, 0.5625f / (720.0f / 1164)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " adjust " << c.adjust);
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

class UINativeAdjustorTest : public uikit_test::HostUiTest {
 protected:
  UINativeAdjustor* Make(float scale) {
    auto* o = engine::SceneObject::Create("Native", nullptr, true);
    auto* adjustor = o->AddComponent<UINativeAdjustor>();
    adjustor->scale = scale;
    return adjustor;
  }
};

TEST_F(UINativeAdjustorTest, DividesByTheScreenScale) {
  LayerManager* layers = MakeLayers(720, 1280);
  layers->UIRoot()->set_localScale({0.5f, 0.25f, 2});
  AppFacade::Instance().RemoveManager<LayerManager>();
  Step();
  layers = AppFacade::Instance().AddManager<LayerManager>();
  layers->Initialize();
  ASSERT_EQ(layers->ScreenScale(), (engine::Vector3{0.5f, 0.25f, 2}));
  UINativeAdjustor* adjustor = Make(2);
  Step();
  EXPECT_EQ(adjustor->transform()->localScale(), (engine::Vector3{4, 8, 1}));
}

TEST_F(UINativeAdjustorTest, NoLayerManagerOrNoScaleLeavesTheScale) {
  UINativeAdjustor* adjustor = Make(2);
  Step();
  EXPECT_EQ(adjustor->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  AppFacade::Instance().AddManager<LayerManager>()->Initialize();  // no UI root: zero scale
  adjustor = Make(2);
  Step();
  EXPECT_EQ(adjustor->transform()->localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(UINativeAdjustorTest, ResetUsesTheUIRootScale) {
  auto* root = engine::SceneObject::Create("Root", nullptr, true);
  root->set_tag("UIRoot");
  root->transform()->set_localScale({0.5f, 0.5f, 1});
  UINativeAdjustor* adjustor = Make(1);
  adjustor->Reset();
  EXPECT_EQ(adjustor->transform()->localScale(), (engine::Vector3{2, 2, 1}));
}

}  // namespace
}  // namespace host

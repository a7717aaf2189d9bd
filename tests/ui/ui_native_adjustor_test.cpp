/*
 * Checks that an object's local scale becomes the adjustor's own scale divided, axis by axis, by
 * the screen scale. The layer manager holds that screen scale, so it has to be initialized against
 * the UI root before the Step that adjusts the object. Reset is a second way in: it works from the
 * tagged root with no layer manager added.
 */
#include "ui/ui_native_adjustor.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "ui/ui_host_fixture.h"

namespace host {
namespace {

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
  // The root was rescaled after MakeLayers, so a new manager is initialized against the root as it
  // now stands.
  AppFacade::Instance().RemoveManager<LayerManager>();
  Step();
  layers = AppFacade::Instance().AddManager<LayerManager>();
  layers->Initialize();
  ASSERT_EQ(layers->ScreenScale(), (engine::Vector3{0.5f, 0.25f, 2}));
  UINativeAdjustor* adjustor = Make(2);
  Step();
  // Per axis: 2 / 0.5 = 4, 2 / 0.25 = 8 and 2 / 2 = 1.
  EXPECT_EQ(adjustor->transform()->localScale(), (engine::Vector3{4, 8, 1}));
}

TEST_F(UINativeAdjustorTest, NoLayerManagerOrNoScaleLeavesTheScale) {
  UINativeAdjustor* adjustor = Make(2);
  Step();
  EXPECT_EQ(adjustor->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  AppFacade::Instance().AddManager<LayerManager>()->Initialize();  // no UI root: zero scale
  // A fresh adjustor, so that its first frame runs with the manager present.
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

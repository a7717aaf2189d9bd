// The screen-point conversions of the utility class, through the main camera or without one.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/world/camera.h"
#include "managers/util.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

// Camera conversion goes through float arithmetic, so results are compared within a thousandth of
// a unit.
void ExpectNear(engine::Vector2 actual, engine::Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class UtilScreenPointTest : public testing_support::EngineTest {
 protected:
  UtilScreenPointTest() {
    eng().app().screen = {720, 1280};
    parent = engine::SceneObject::Create("Panel", nullptr, true);
    // Offset and scale make local results differ from world ones: local = (world - position) / 2
    // on both axes.
    parent->transform()->set_localPosition({100, 200, 5});
    parent->transform()->set_localScale({2, 2, 1});
  }
  engine::Camera* AddMainCamera(engine::Vector3 at) {
    auto* o = engine::SceneObject::Create("Camera");
    // The tag is what makes this the main camera for the conversions.
    o->set_tag(engine::Camera::kMainCameraTag);
    o->transform()->set_localPosition(at);
    auto* cam = o->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height, so 640 matches half of the 1280 pixel
    // screen.
    cam->set_orthographicSize(640);  // one world unit per pixel on this screen
    return cam;
  }
  engine::SceneObject* parent;
};

TEST_F(UtilScreenPointTest, WithoutMainCameraPixelsAreWorldUnits) {
  EXPECT_EQ(Util::ScreenPointToWorld(parent->transform(), {300, 400}), (engine::Vector2{300, 400}));
  // (300 - 100) / 2 = 100 and (400 - 200) / 2 = 100.
  EXPECT_EQ(Util::ScreenPointToLocal(parent->transform(), {300, 400}), (engine::Vector2{100, 100}));
  EXPECT_EQ(Util::ScreenPointToLocalPoint(parent->transform(), {300, 400}), (engine::Vector2{100, 100}));
}

TEST_F(UtilScreenPointTest, ThroughTheMainCamera) {
  AddMainCamera({0, 0, -10});
  // The screen centre is the camera's position; one pixel is one unit.
  ExpectNear(Util::ScreenPointToWorld(parent->transform(), {360, 640}), {0, 0});
  // Measured from the screen centre: 460 - 360 = 100 and 840 - 640 = 200.
  ExpectNear(Util::ScreenPointToWorld(parent->transform(), {460, 840}), {100, 200});
  // The world point is (200, 400); taking off the panel's (100, 200) and halving gives (50, 100).
  ExpectNear(Util::ScreenPointToLocal(parent->transform(), {560, 1040}), {50, 100});
}

// A null transform yields the zero vector whatever the pixel, not the pixel itself.
TEST_F(UtilScreenPointTest, NullGivesZero) {
  EXPECT_EQ(Util::ScreenPointToLocal(nullptr, {1, 2}), engine::Vector2{});
  EXPECT_EQ(Util::ScreenPointToWorld(nullptr, {1, 2}), engine::Vector2{});
}

}  // namespace
}  // namespace host

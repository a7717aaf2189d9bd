/*
 * Checks the orthographic camera's conversions between screen pixels and world units, and the rule
 * that picks the main camera. The tests set the screen size on the running engine, build a camera
 * through one helper and compare points within a tolerance. The conversions read the screen size,
 * so it is set before they are called.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/world/camera.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using CameraTest = testing_support::EngineTest;

Camera* MakeCamera(const char* tag, Vector3 position, float size) {
  SceneObject* o = SceneObject::Create("Camera");
  o->set_tag(tag);
  o->transform()->set_position(position);
  auto* cam = o->AddComponent<Camera>();
  cam->set_orthographicSize(size);
  return cam;
}

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripForSeveralScreensAndSizes) {
  struct Case {
    int width, height;
    float size;
    Vector3 position;
    float rotation;
  };
  // Covers portrait and landscape screens, a camera away from the origin, rotated cameras and a
  // one-pixel screen.
  const Case cases[] = {
      {720, 1280, 5, {0, 0, -10}, 0},
      {1280, 720, 10, {3.5f, -2, -10}, 0},
      {1080, 2340, 6.4f, {100, 50, -5}, 0},
      {768, 1024, 2, {-1, 1, -10}, 90},
      {1, 1, 0.5f, {0, 0, 0}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    eng().app().screen.width = c.width;
    eng().app().screen.height = c.height;
    Camera* cam = MakeCamera("MainCamera", c.position, c.size);
    cam->transform()->set_localRotation(c.rotation);
    const Vector3 screens[] = {{0, 0, 10}, {static_cast<float>(c.width), static_cast<float>(c.height), 10},
                               {c.width * 0.25f, c.height * 0.75f, 3}};
    // Goes from pixels to world and back, so the tolerance is in pixels. It is looser than the
    // default because two conversions add up rounding on screens up to 2340 pixels high.
    for (Vector3 s : screens) ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-2f);
    // The screen centre is the camera's own x and y; z is measured from the camera.
    ExpectNear(cam->ScreenToWorldPoint({c.width / 2.0f, c.height / 2.0f, 10}),
               {c.position.x, c.position.y, c.position.z + 10});
    DestroyImmediate(cam->sceneObject());
  }
}

TEST_F(CameraTest, ScreenCornersSpanTheOrthographicView) {
  eng().app().screen.width = 720;
  eng().app().screen.height = 1280;
  Camera* cam = MakeCamera("MainCamera", {2, 3, -10}, 8);
  // Half height 8 world units, half width 8 * 720 / 1280 = 4.5.
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-2.5f, -5, 0});
  // The top-right pixel lies one half extent from the camera: 2 + 4.5 = 6.5 and 3 + 8 = 11. Depth
  // 10 from a camera at z = -10 lands on z = 0.
  ExpectNear(cam->ScreenToWorldPoint({720, 1280, 10}), {6.5f, 11, 0});
  // Here the second argument is a world z, not a distance from the camera, so the result has z = 4
  // exactly as passed.
  ExpectNear(cam->ScreenPointToPlane({360, 1280}, 4), {2, 11, 4});
  Bounds view = cam->viewBounds();
  // The view bounds are flat and lie at the camera's own z.
  ExpectNear(view.min(), {-2.5f, -5, -10});
  ExpectNear(view.max(), {6.5f, 11, -10});
  ExpectNear(cam->WorldToScreenPoint({2, 3, 0}), {360, 640, 10});
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = MakeCamera("Untagged", {}, 5);
  Camera* disabled = MakeCamera("MainCamera", {}, 5);
  disabled->set_enabled(false);
  // The tag alone is not enough: one camera is enabled but untagged, the other tagged but
  // disabled.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* main = MakeCamera("MainCamera", {}, 5);
  EXPECT_EQ(Camera::main(), main);
  main->sceneObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The lookup follows the current state, so a camera passed over earlier is found once it is
  // enabled and the other one's object is inactive.
  disabled->set_enabled(true);
  EXPECT_EQ(Camera::main(), disabled);
  (void)other;
}

TEST_F(CameraTest, ScreenWithoutAreaDoesNotDivideByZero) {
  eng().app().screen.width = 0;
  eng().app().screen.height = 0;
  Camera* cam = MakeCamera("MainCamera", {}, 5);
  // Width over height would be 0 / 0 here, so the aspect falls back to 1 and the conversion below
  // stays finite.
  EXPECT_FLOAT_EQ(cam->aspect(), 1);
  Vector3 p = cam->ScreenToWorldPoint({0, 0, 0});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace

/*
 * Checks the orthographic size worked out from the screen height, the scale factor and the pixels
 * per unit, both as set on the main camera and as written to the log. Screen height and fields
 * must be in place before the Step that applies them. The log line appears even when there is no
 * camera to size.
 */
#include "ui/ui_pixel_perfect_camera.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/world/camera.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class UIPixelPerfectCameraTest : public testing_support::EngineTest {
 protected:
  engine::Camera* MakeMainCamera() {
    auto* o = engine::SceneObject::Create("Main Camera");
    // The tag is what marks this camera as the main one; a camera component alone would not do.
    o->set_tag(engine::Camera::kMainCameraTag);
    return o->AddComponent<engine::Camera>();
  }
};

TEST_F(UIPixelPerfectCameraTest, SizesTheMainCameraAndLogsTheSize) {
  struct Case {
    int height, ppuScale, pixelsPerUnit;
    const char* logged;
    float size;
  };
  // The size is half the height over ppuScale x pixelsPerUnit: 1280 / (2 x 32) / 2 = 10, and 1280
  // / (1 x 16) / 2 = 40.
  const Case cases[] = {
      {1280, 2, 32, "######:10", 10},
      {720, 2, 32, "######:5.625", 5.625f},
      {1280, 1, 16, "######:40", 40},
      // Float steps before the division in double precision.
      {1920, 2, 32, "######:14.999999046325684", 14.999999f},
  };
  engine::Camera* camera = MakeMainCamera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    eng().app().screen.height = c.height;
    auto* fitter = engine::SceneObject::Create("Fitter")->AddComponent<UIPixelPerfectCamera>();
    fitter->ppuScale = c.ppuScale;
    fitter->pixelsPerUnit = c.pixelsPerUnit;
    // Cleared before the Step so that a line logged by an earlier case cannot satisfy this one.
    log.Clear();
    Step();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, c.logged)) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size);
  }
}

TEST_F(UIPixelPerfectCameraTest, WithoutMainCameraItOnlyLogs) {
  engine::SceneObject::Create("Fitter")->AddComponent<UIPixelPerfectCamera>();
  Step();
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "######:10"));
}

}  // namespace
}  // namespace host

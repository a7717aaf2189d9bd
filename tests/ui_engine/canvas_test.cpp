/*
 * Tests how a UI canvas gets its size and how screen points find their way into it. The first part
 * checks the scale factor computed from screen size, reference size and match; the rest builds
 * live canvases and reads scale, size, sorting order and group state back from the objects. A
 * changed match or render mode shows at once, while a new screen size is taken up by the next
 * Step. The last test puts a small camera behind the canvas and expects the same local points as
 * without it.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/screen_camera.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// match weighs the two ratios: 0 takes the width's alone, 1 the height's alone.
struct ScalerCase {
  int width, height;
  float match;
  float factor;
};

class CanvasScalerFactor : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerFactor, InterpolatesWidthAndHeightRatiosInLogSpace) {
  const ScalerCase& c = GetParam();
  float f = CanvasScaler::ScaleFactorFor({static_cast<float>(c.width), static_cast<float>(c.height)}, {720, 1280},
                                         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, c.match);
  EXPECT_NEAR(f, c.factor, 1e-4f);
}

// The first two screens have the reference's own shape, so both ratios agree and the match makes
// no difference. The other two are wider and narrower than the reference and do put the
// interpolation to the test.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalerFactor,
    ::testing::Values(ScalerCase{720, 1280, 0, 1}, ScalerCase{720, 1280, 0.5f, 1}, ScalerCase{720, 1280, 1, 1},
                      ScalerCase{1080, 1920, 0, 1.5f}, ScalerCase{1080, 1920, 0.5f, 1.5f},
                      ScalerCase{1080, 1920, 1, 1.5f},
                      // 768 x 1024: width ratio 1.0667, height ratio 0.8
                      ScalerCase{768, 1024, 0, 1.0666667f}, ScalerCase{768, 1024, 0.5f, 0.9237604f},
                      ScalerCase{768, 1024, 1, 0.8f},
                      // 1080 x 2340: width ratio 1.5, height ratio 1.828125
                      ScalerCase{1080, 2340, 0, 1.5f}, ScalerCase{1080, 2340, 0.5f, 1.6559552f},
                      ScalerCase{1080, 2340, 1, 1.828125f},
                      // out-of-range matches are clamped
                      ScalerCase{768, 1024, -1, 1.0666667f}, ScalerCase{768, 1024, 2, 0.8f}));

TEST(CanvasScalerModes, ExpandAndShrinkTakeTheSmallerAndLargerRatio) {
  EXPECT_FLOAT_EQ(CanvasScaler::ScaleFactorFor({768, 1024}, {720, 1280}, CanvasScaler::ScreenMatchMode::Expand, 0),
                  0.8f);
  EXPECT_FLOAT_EQ(CanvasScaler::ScaleFactorFor({768, 1024}, {720, 1280}, CanvasScaler::ScreenMatchMode::Shrink, 0),
                  768.0f / 720.0f);
  // A zero width gives 1 instead of the larger ratio, which would be 0.8.
  EXPECT_FLOAT_EQ(CanvasScaler::ScaleFactorFor({0, 1024}, {720, 1280}, CanvasScaler::ScreenMatchMode::Shrink, 0), 1);
}

class CanvasTest : public ui_test::UiTest {
 protected:
  // The UI root as the player's first scene has it: reference 720 x 1280, matching width.
  Canvas* MakeRoot() {
    // The screen size has to be set before this runs, since tests read the scaled size without a
    // Step in between. The match is left alone, as the scaler starts out matching width.
    Canvas* c = MakeCanvas("UIRoot");
    scaler = c->sceneObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({720, 1280});
    return c;
  }
  CanvasScaler* scaler = nullptr;
};

TEST_F(CanvasTest, RootCanvasTakesTheScreenSizeInCanvasUnits) {
  eng().app().screen = {1080, 1920};
  Canvas* c = MakeRoot();
  UiRect* r = c->sceneObject()->rect();
  EXPECT_FLOAT_EQ(c->scaleFactor(), 1.5f);
  EXPECT_EQ(r->sizeDelta(), (Vector2{720, 1280}));
  EXPECT_EQ(r->localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
  // World space of an overlay canvas is the screen: its corners are the screen's.
  Vector3 corners[4];
  r->GetWorldCorners(corners);
  EXPECT_EQ(corners[0], (Vector3{0, 0, 0}));
  EXPECT_EQ(corners[2], (Vector3{1080, 1920, 0}));
}

TEST_F(CanvasTest, ChangingTheMatchRescalesAtOnceAndScreenChangesNextFrame) {
  eng().app().screen = {720, 960};
  Canvas* c = MakeRoot();
  UiRect* r = c->sceneObject()->rect();
  EXPECT_EQ(r->sizeDelta(), (Vector2{720, 960}));
  scaler->set_matchWidthOrHeight(1);
  EXPECT_FLOAT_EQ(c->scaleFactor(), 0.75f);
  // Matching height gives 960 / 1280 = 0.75, and the width grows to 720 / 0.75 = 960 units.
  EXPECT_EQ(r->sizeDelta(), (Vector2{960, 1280}));
  EXPECT_EQ(r->localScale(), (Vector3{0.75f, 0.75f, 0.75f}));

  eng().app().screen = {1440, 2560};
  Step();
  EXPECT_FLOAT_EQ(c->scaleFactor(), 2);
  EXPECT_EQ(r->sizeDelta(), (Vector2{720, 1280}));
}

TEST_F(CanvasTest, NestedCanvasInheritsSortingUnlessItOverrides) {
  Canvas* root = MakeCanvas("Root", 4);
  auto* child = ui_test::UiTest::MakeRect(root->transform(), "Child", 0, 0, 10, 10);
  Canvas* nested = child->AddComponent<Canvas>();
  // The canvas stores its own order while it still inherits, and uses it once the override is on.
  nested->set_sortingOrder(9);
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), root);
  EXPECT_EQ(nested->sortingOrder(), 4);
  nested->set_overrideSorting(true);
  EXPECT_EQ(nested->sortingOrder(), 9);
  // A nested canvas keeps the size its parent gives it.
  EXPECT_EQ(child->rect()->sizeDelta(), (Vector2{10, 10}));
}

TEST_F(CanvasTest, CanvasGroupsCombineUpToOneThatIgnoresItsParents) {
  auto* a = SceneObject::Create("A", nullptr, true);
  auto* b = SceneObject::Create("B", a->transform(), true);
  auto* c = SceneObject::Create("C", b->transform(), true);
  auto* ga = a->AddComponent<CanvasGroup>();
  auto* gb = b->AddComponent<CanvasGroup>();
  ga->set_alpha(0.5f);
  gb->set_alpha(0.4f);
  // C has no group of its own: the lookup climbs its parents and multiplies, 0.4 * 0.5.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(c), 0.2f);
  EXPECT_FLOAT_EQ(gb->effectiveAlpha(), 0.2f);
  gb->set_alpha(3);
  EXPECT_FLOAT_EQ(gb->alpha(), 1);
  ga->set_interactable(false);
  EXPECT_FALSE(CanvasGroup::InteractableOf(c));
  gb->set_ignoreParentGroups(true);
  EXPECT_TRUE(CanvasGroup::InteractableOf(c));
  // A's 0.5 no longer counts, and B's alpha was clamped to 1 above.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(c), 1);
  ga->set_blocksRaycasts(false);
  EXPECT_TRUE(CanvasGroup::BlocksRaycastsOf(c));
  EXPECT_FALSE(CanvasGroup::BlocksRaycastsOf(a));
}

// An orthographic camera at (cx, cy) showing `height` world units over the screen height.
class FakeCamera : public Behaviour, public IScreenCamera {
 public:
  Vector2 center{0, 0};
  float height = 10;
  // Pixels are measured from the middle of the screen, which maps to center. With center.y 5 and
  // 1280 pixels for 10 units, y 260 gives 5 + (260 - 640) / 128 = 2.03125. Both axes use the scale
  // taken from the height, so nothing is stretched.
  Vector3 ScreenToWorldPoint(Vector3 s) const override {
    const Screen& screen = Engine::Get().app().screen;
    float unitsPerPixel = height / static_cast<float>(screen.height);
    return {center.x + (s.x - screen.width * 0.5f) * unitsPerPixel,
            center.y + (s.y - screen.height * 0.5f) * unitsPerPixel, s.z};
  }
  // Undoes ScreenToWorldPoint in x and y: 2.03125 goes back to (2.03125 - 5) * 128 + 640 = 260.
  // The depth is not kept; z comes back as 0.
  Vector3 WorldToScreenPoint(Vector3 w) const override {
    const Screen& screen = Engine::Get().app().screen;
    float pixelsPerUnit = static_cast<float>(screen.height) / height;
    return {(w.x - center.x) * pixelsPerUnit + screen.width * 0.5f,
            (w.y - center.y) * pixelsPerUnit + screen.height * 0.5f, 0};
  }
};

TEST_F(CanvasTest, ScreenPointsMapIntoRectanglesThroughOverlayOrCamera) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* panel = MakeRect(canvas->transform(), "Panel", 100, 200, 300, 300);
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel->rect(), {150, 260}, nullptr, local));
  EXPECT_EQ(local, (Vector2{50, 60}));  // pivot at the lower left
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {0, 0}, nullptr, local));

  auto* camObject = SceneObject::Create("Camera");
  auto* cam = camObject->AddComponent<FakeCamera>();
  cam->center = {5, 5};
  canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
  canvas->set_worldCamera(cam);
  // The camera canvas fills the camera's view: 10 units over 1280 pixels.
  EXPECT_NEAR(canvas->sceneObject()->rect()->localScale().x, 10.0f / 1280, 1e-7f);
  EXPECT_EQ(canvas->eventCamera(), cam);
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel->rect(), {150, 260}, cam, local));
  // The same local point as in the overlay, within a tolerance because it passed through world
  // units.
  EXPECT_NEAR(local.x, 50, 1e-3f);
  EXPECT_NEAR(local.y, 60, 1e-3f);
  // The panel spans 100 to 400 in x and 200 to 500 in y, so the two points lie a pixel either side
  // of its right edge.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(panel->rect(), {399, 499}, cam));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(panel->rect(), {401, 499}, cam));

  // Pointer events come through the camera too, and name it.
  auto* clicks = panel->AddComponent<Image>()->sceneObject()->AddComponent<ui_test::ClickCounter>();
  Click({150, 260});
  EXPECT_EQ(clicks->clicks, 1);
  EXPECT_EQ(events->pointerEventData()->pressEventCamera(), cam);
}

}  // namespace

/*
 * Computes how many screen pixels one canvas unit covers and pushes it to the Canvas on the same
 * object. The setters store their value and call Apply while the component is active; values set
 * while it is inactive wait for OnEnable, which calls Apply too. The link runs both ways: Apply
 * asks the canvas to lay itself out, and that layout can call ComputeScaleFactor again.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"

namespace engine {

HOST_REGISTER_COMPONENT(CanvasScaler, "CanvasScaler",
                        .Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::set_uiScaleMode)
                            .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::set_scaleFactor)
                            .Property("referenceResolution", &CanvasScaler::referenceResolution,
                                      &CanvasScaler::set_referenceResolution)
                            .Property("screenMatchMode", &CanvasScaler::screenMatchMode,
                                      &CanvasScaler::set_screenMatchMode)
                            .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight,
                                      &CanvasScaler::set_matchWidthOrHeight)
                            .Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
                                      &CanvasScaler::set_referencePixelsPerUnit)
                            .Property("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI,
                                      &CanvasScaler::set_defaultSpriteDPI));

float CanvasScaler::ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
  // Sizes that are zero, negative or NaN give 1, which keeps the divisions and logarithms below
  // defined.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
  const float rw = screen.x / reference.x, rh = screen.y / reference.y;
  switch (mode) {
    // A 1600x600 screen against 800x600 gives ratios 2 and 1: Expand takes 1, so the whole
    // reference area fits, and Shrink takes 2.
    case ScreenMatchMode::Expand:
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
    default:
      // Halfway in log space is the geometric mean: ratios 2 and 0.5 at match 0.5 give 1, where a
      // plain average would give 1.25.
      return std::exp2(Lerp(std::log2(rw), std::log2(rh), Clamp01(match)));
  }
}

float CanvasScaler::ComputeScaleFactor() const {
  switch (mScaleMode) {
    case ScaleMode::ScaleWithScreenSize: {
      const Screen& s = Engine::Get().app().screen;
      return ScaleFactorFor({static_cast<float>(s.width), static_cast<float>(s.height)}, mReferenceResolution,
                            mMatchMode, mMatch);
    }
    case ScaleMode::ConstantPhysicalSize: {
      float dpi = Engine::Get().app().screen.dpi;
      // A 192 dpi screen with a default of 96 gives 2; a dpi of 0 falls back to 1.
      return dpi > 0 && mDefaultSpriteDpi > 0 ? dpi / mDefaultSpriteDpi : 1;
    }
    case ScaleMode::ConstantPixelSize:
    default:
      return mScaleFactor;
  }
}

void CanvasScaler::Apply() {
  auto* canvas = sceneObject()->GetComponent<Canvas>();
  if (!canvas) return;
  // Set here as well as in the layout, because UpdateRootLayout leaves a world-space canvas before
  // it reads the scaler.
  canvas->set_scaleFactor(ComputeScaleFactor());
  canvas->set_referencePixelsPerUnit(mReferencePixelsPerUnit);
  if (canvas->IsActiveAndEnabled() && canvas->isRootCanvas()) canvas->UpdateRootLayout();
}

void CanvasScaler::set_uiScaleMode(ScaleMode mode) {
  mScaleMode = mode;
  if (IsActiveAndEnabled()) Apply();
}

void CanvasScaler::set_scaleFactor(float factor) {
  // Zero, negative, NaN and infinite factors are dropped and the old one stays.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  mScaleFactor = factor;
  if (IsActiveAndEnabled()) Apply();
}

void CanvasScaler::set_referenceResolution(Vector2 resolution) {
  mReferenceResolution = resolution;
  if (IsActiveAndEnabled()) Apply();
}

void CanvasScaler::set_screenMatchMode(ScreenMatchMode mode) {
  mMatchMode = mode;
  if (IsActiveAndEnabled()) Apply();
}

void CanvasScaler::set_matchWidthOrHeight(float match) {
  mMatch = Clamp01(match);
  if (IsActiveAndEnabled()) Apply();
}

void CanvasScaler::set_referencePixelsPerUnit(float v) {
  mReferencePixelsPerUnit = v;
  if (IsActiveAndEnabled()) Apply();
}

void CanvasScaler::set_defaultSpriteDPI(float dpi) {
  mDefaultSpriteDpi = dpi;
  if (IsActiveAndEnabled()) Apply();
}

void CanvasScaler::OnEnable() { Apply(); }

void CanvasScaler::OnDisable() {
  if (auto* canvas = sceneObject()->GetComponent<Canvas>()) {
    // Back to one pixel per unit, so the canvas does not keep a factor that this scaler no longer
    // maintains.
    canvas->set_scaleFactor(1);
    if (canvas->IsActiveAndEnabled() && canvas->isRootCanvas()) canvas->UpdateRootLayout();
  }
}

}  // namespace engine

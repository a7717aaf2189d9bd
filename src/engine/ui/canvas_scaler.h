// Sets the scale factor of the root canvas beside it. With ScaleWithScreenSize and
// MatchWidthOrHeight the factor interpolates between the width and height ratios of the
// screen to the reference resolution in log space:
//   2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match)
// so match 0 follows the width, 1 the height.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  const char* TypeName() const override { return "CanvasScaler"; }

  ScaleMode uiScaleMode() const { return mScaleMode; }
  void set_uiScaleMode(ScaleMode mode);
  // The factor of ConstantPixelSize.
  float scaleFactor() const { return mScaleFactor; }
  void set_scaleFactor(float factor);
  Vector2 referenceResolution() const { return mReferenceResolution; }
  void set_referenceResolution(Vector2 resolution);
  ScreenMatchMode screenMatchMode() const { return mMatchMode; }
  void set_screenMatchMode(ScreenMatchMode mode);
  // Clamped to 0..1.
  float matchWidthOrHeight() const { return mMatch; }
  void set_matchWidthOrHeight(float match);
  float referencePixelsPerUnit() const { return mReferencePixelsPerUnit; }
  void set_referencePixelsPerUnit(float v);
  float defaultSpriteDPI() const { return mDefaultSpriteDpi; }
  void set_defaultSpriteDPI(float dpi);

  // The factor for a screen of the given size.
  static float ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);
  // The factor for the current screen.
  float ComputeScaleFactor() const;
  // Gives the canvas its factor and lays it out now.
  void Apply();


 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ScaleMode mScaleMode = ScaleMode::ConstantPixelSize;
  float mScaleFactor = 1;
  Vector2 mReferenceResolution{800, 600};
  ScreenMatchMode mMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float mMatch = 0;
  float mReferencePixelsPerUnit = 100;
  float mDefaultSpriteDpi = 96;
};

}  // namespace engine

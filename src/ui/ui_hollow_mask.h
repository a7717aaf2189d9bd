// Covers the screen with a UI image except for one rectangular hole, drawn by a hole
// material ("Shaders/MaskHollow.mat") that reads the hole's centre and half-size as
// fractions of the screen. Play shrinks the hole from the whole screen onto the target in
// ANIM_TIME seconds.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/image.h"

namespace host {

class UIHollowMask final : public engine::Behaviour {
 public:
  static constexpr float ANIM_TIME = 0.15f;
  static constexpr const char* kMaterialPath = "Shaders/MaskHollow.mat";

  // Rates of change of the hole's x, y, width and height during the animation.
  struct Speed {
    float x = 0, y = 0, z = 0, w = 0;
  };

  const char* TypeName() const override { return "UIHollowMask"; }

  // Shows the hole at (x, y, w, h) at once, x and y from the screen centre in the mask's
  // parent's units; a pivot other than 0 moves y by pivot half screen heights.
  void Set(float x, float y, float w, float h, int pivot);
  // The same for the rectangle of trans, placed in the mask's parent's space.
  void Set(const engine::UiRect* trans, int pivot);
  // Animates the hole from the whole screen onto the target; nothing but a stop without one.
  void Play();

  engine::Rect rect() const { return mRect; }
  engine::Vector2 sceneSize() const { return mSceneSize; }
  Speed speed() const { return mSpeed; }
  float animTime() const { return mTime; }
  bool prepared() const { return mIsStart; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // Takes the image and the screen size and gives the image its own copy of the hole
  // material; once only.
  void Prepare();
  void SetHole(float x, float y, float w, float h);

  bool mIsStart = false;
  engine::Ref<engine::Image> mImage;
  engine::Vector2 mSceneSize;
  engine::Rect mRect;
  float mTime = 0;
  Speed mSpeed;
};

}  // namespace host

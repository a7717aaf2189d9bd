// A graphic showing a sprite, whole, sliced, tiled or filled by an amount.
#pragma once

#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  const char* TypeName() const override { return "Image"; }

  Sprite* sprite() const { return mSprite.Get(); }
  void set_sprite(Sprite* sprite);
  Ref<Sprite> spriteRef() const { return mSprite; }
  void set_spriteRef(Ref<Sprite> sprite) { set_sprite(sprite.Get()); }
  Type type() const { return mType; }
  void set_type(Type type);
  FillMethod fillMethod() const { return mFillMethod; }
  void set_fillMethod(FillMethod method);
  // Clamped to 0..1.
  float fillAmount() const { return mFillAmount; }
  void set_fillAmount(float amount);
  // Which edge or corner the fill starts from (0 = left / bottom for the linear fills).
  int fillOrigin() const { return mFillOrigin; }
  void set_fillOrigin(int origin);
  bool fillClockwise() const { return mFillClockwise; }
  void set_fillClockwise(bool on);
  bool preserveAspect() const { return mPreserveAspect; }
  void set_preserveAspect(bool on);

  // Sprite texels per canvas unit.
  float pixelsPerUnit() const;
  // Sizes the rectangle to the sprite's size (anchors collapsed to anchorMin); nothing
  // without a sprite.
  void SetNativeSize() override;


 protected:
  void OnPopulateMesh(std::vector<UIVertex>& stream) override;

 private:
  Ref<Sprite> mSprite;
  Type mType = Type::Simple;
  FillMethod mFillMethod = FillMethod::Radial360;
  float mFillAmount = 1;
  int mFillOrigin = 0;
  bool mFillClockwise = true;
  bool mPreserveAspect = false;
};

}  // namespace engine

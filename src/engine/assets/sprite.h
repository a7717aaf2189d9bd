// A sprite: a rectangle of a texture with a pivot, in texels.
#pragma once

#include <string>

#include "engine/assets/texture.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Sprite final : public Object {
 public:
  // pivot is normalised (0.5, 0.5 is the centre of the rectangle).
  Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
         std::string name = "");
  const char* TypeName() const override { return "Sprite"; }

  Texture* texture() const { return mTexture.Get(); }
  const Ref<Texture>& textureRef() const { return mTexture; }
  Rect rect() const { return mRect; }
  Vector2 pivot() const { return mPivot; }
  float pixelsPerUnit() const { return mPixelsPerUnit; }
  // Size in world units.
  Vector2 boundsSize() const { return {mRect.width / mPixelsPerUnit, mRect.height / mPixelsPerUnit}; }

 private:
  Ref<Texture> mTexture;
  Rect mRect;
  Vector2 mPivot;
  float mPixelsPerUnit;
};

}  // namespace engine

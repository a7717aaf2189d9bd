/*
 * Builds a sprite from its parts; a scale that is not above zero becomes 100, because boundsSize
 * divides by it.
 */
#include "engine/assets/sprite.h"

namespace engine {

Sprite::Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, std::string name)
    : Object(std::move(name)), mTexture(std::move(texture)), mRect(rect), mPivot(pivot),
      mPixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {}

}  // namespace engine

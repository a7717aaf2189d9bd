// Draws a sprite at its object's transform, tinted by a colour, optionally mirrored.
#pragma once

#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/world/renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  const char* TypeName() const override { return "SpriteRenderer"; }

  Ref<Sprite> sprite() const { return mSprite; }
  void set_sprite(Ref<Sprite> sprite) { mSprite = std::move(sprite); }
  Color color() const { return mColor; }
  void set_color(Color color) { mColor = color; }
  // Changes only the alpha, keeping red, green and blue.
  void set_alpha(float alpha) { mColor.a = alpha; }
  bool flipX() const { return mFlipX; }
  void set_flipX(bool flip) { mFlipX = flip; }
  bool flipY() const { return mFlipY; }
  void set_flipY(bool flip) { mFlipY = flip; }

  // The sprite's rectangle in the object's local space (mirrored about the pivot when
  // flipped); empty at the pivot without a sprite.
  Rect localRect() const;
  // The local rectangle through the transform (scale, rotation, position), as a box.
  Bounds bounds() const override;

 private:
  Ref<Sprite> mSprite;
  Color mColor = Color::white();
  bool mFlipX = false;
  bool mFlipY = false;
};

}  // namespace engine

// Turns the sprite of a UI image into an editable copy and clears soft-edged round holes
// into it: texels within `radius` of the centre become transparent and the fog thins
// linearly out to `alpha` texels. A hole never thickens the fog. Scripts save and restore
// the fog through GetPixels and SetPixels.
#pragma once

#include <vector>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace host {

class UIFogImage final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIFogImage"; }

  // Texels within this distance of a hole's centre become fully transparent.
  int radius = 15;
  // The outer radius of a hole in texels.
  int alpha = 40;

  // Makes a fresh editable copy of the source sprite (the image's sprite at the first call),
  // which brings the whole fog back.
  void Init();
  // Clears a hole around pos (the image's local units, (0, 0) at the picture's centre).
  void SetPixel(engine::Vector2 pos);
  // The alpha of the texel under pos; 0 outside the picture or before Init.
  float GetPixelAlpha(engine::Vector2 pos) const;
  // Every texel of the copy, rows from the bottom; empty before Init.
  std::vector<engine::Color> GetPixels() const;
  // Writes texels taken by GetPixels back and uploads them; a list of another size is
  // refused with an error line.
  void SetPixels(const std::vector<engine::Color>& colors);

  engine::Texture* texture() const { return mTexture.Get(); }
  engine::Vector2 scale() const { return mScale; }

 private:
  // The texel under pos; false when there is no copy or pos lies outside the number range.
  bool Map(engine::Vector2 pos, int& column, int& row) const;

  engine::Ref<engine::Image> mImage;
  engine::Ref<engine::Sprite> mSprite;
  engine::Ref<engine::Texture> mTexture;
  engine::Vector2 mScale;
  bool mIsInit = false;
};

}  // namespace host

/*
 * Cuts soft-edged holes into an image by lowering the alpha of a private copy of its texture. Init
 * must run first: it makes the copy, shows it through a new sprite and records the scale between
 * the image's rectangle and the texels. Map then turns positions into texel indexes for both
 * cutting and reading. Until a copy exists, writes do nothing and reads return 0 or an empty list.
 * Changes reach the display through the texture's Apply, called once per operation.
 */
#include "ui/ui_fog_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"

namespace host {

HOST_REGISTER_COMPONENT(UIFogImage, "UIFogImage",
                        .Field("radius", &UIFogImage::radius).Field("alpha", &UIFogImage::alpha));

namespace {
// The byte a texel stores for an alpha value (as Texture::SetPixel rounds it).
uint8_t AlphaByte(float a) { return static_cast<uint8_t>(std::lround(engine::Clamp01(a) * 255.0f)); }
}  // namespace

void UIFogImage::Init() {
  // The original sprite is remembered on the first call only. Later calls therefore copy the
  // untouched picture again, not the copy already on show, and so remove all holes.
  if (!mIsInit) {
    mImage = sceneObject()->GetComponent<engine::Image>();
    if (engine::Image* image = mImage.Get()) mSprite = image->sprite();
    mIsInit = true;
  }
  engine::Sprite* source = mSprite.Get();
  engine::Texture* sourceTexture = source ? source->texture() : nullptr;
  engine::Image* image = mImage.Get();
  if (!sourceTexture || !image) return;

  engine::AssetStore& store = engine::AssetStore::Instance();
  auto copy = std::make_unique<engine::Texture>(sourceTexture->width(), sourceTexture->height(),
                                                sourceTexture->format(), sourceTexture->name());
  // The source texture may be used by other sprites, so its pixels are copied and the holes go
  // into the copy.
  copy->mutablePixels() = sourceTexture->pixels();
  copy->Apply();
  engine::Texture* texture = store.Adopt(std::move(copy));
  mTexture = texture;
  image->set_sprite(store.Adopt(std::make_unique<engine::Sprite>(engine::Ref<engine::Texture>(texture), source->rect(),
                                                                 source->pivot(), source->pixelsPerUnit(),
                                                                 source->name())));
  const engine::Rect area = image->rectTransform() ? image->rectTransform()->rect() : engine::Rect{};
  // Units per texel: a rectangle 200 wide over a texture 100 wide gives 2.
  mScale = {area.width / static_cast<float>(texture->width()), area.height / static_cast<float>(texture->height())};
}

bool UIFogImage::Map(engine::Vector2 pos, int& column, int& row) const {
  const engine::Texture* texture = mTexture.Get();
  if (!texture) return false;
  // Position 0 is the middle of the texture. With scale 2 and width 100, x = 10 gives 10 / 2 + 50,
  // column 55. The result may lie outside the texture, so SetPixel clips it.
  const float x = std::floor(pos.x / mScale.x + static_cast<float>(texture->width()) * 0.5f);
  const float y = std::floor(pos.y / mScale.y + static_cast<float>(texture->height()) * 0.5f);
  // A texel index far outside the picture (or no number at all) names no texel.
  constexpr float kLimit = 1e9f;
  // Written as negated comparisons so that NaN fails too; this also keeps the conversions to int
  // in range.
  if (!(std::fabs(x) < kLimit) || !(std::fabs(y) < kLimit)) return false;
  column = static_cast<int>(x);
  row = static_cast<int>(y);
  return true;
}

void UIFogImage::SetPixel(engine::Vector2 pos) {
  engine::Texture* texture = mTexture.Get();
  int column = 0, row = 0;
  if (!texture || !Map(pos, column, row)) return;
  const int width = texture->width(), height = texture->height();
  bool changed = false;
  // The square of offsets -alpha .. alpha - 1, cut to the texels that exist.
  const int64_t dyFirst = std::max<int64_t>(-static_cast<int64_t>(alpha), -static_cast<int64_t>(row));
  const int64_t dyEnd = std::min<int64_t>(alpha, static_cast<int64_t>(height) - row);
  const int64_t dxFirst = std::max<int64_t>(-static_cast<int64_t>(alpha), -static_cast<int64_t>(column));
  const int64_t dxEnd = std::min<int64_t>(alpha, static_cast<int64_t>(width) - column);
  for (int64_t dy = dyFirst; dy < dyEnd; ++dy) {
    for (int64_t dx = dxFirst; dx < dxEnd; ++dx) {
      const int x = static_cast<int>(column + dx), y = static_cast<int>(row + dy);
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // Trims the square to a circle of radius alpha.
      if (d > static_cast<float>(alpha)) continue;
      engine::Color32 texel = texture->GetPixel32(x, y);
      uint8_t target;
      if (d < static_cast<float>(radius)) {
        target = 0;
      } else {
        // Alpha rises from 0 at radius to 1 at the outer edge: with radius 10 and alpha 20,
        // distance 15 gives 0.5, stored as 128. If both are equal, this is 0 / 0, and the NaN
        // makes the next test skip the texel.
        const float a = (d - static_cast<float>(radius)) / (static_cast<float>(alpha) - static_cast<float>(radius));
        // Texels are never made more opaque, so overlapping holes keep the lower alpha of the two.
        if (!(texel.a / 255.0f > a)) continue;
        target = AlphaByte(a);
      }
      // Compared as stored, so a second hole at the same place changes nothing.
      if (texel.a <= target) continue;
      texel.a = target;
      texture->SetPixel32(x, y, texel);
      changed = true;
    }
  }
  if (changed) texture->Apply();
}

float UIFogImage::GetPixelAlpha(engine::Vector2 pos) const {
  int column = 0, row = 0;
  // Success also means the texture exists, which the dereference below relies on. A failed mapping
  // reads as 0, the same as a fully cleared texel.
  if (!Map(pos, column, row)) return 0;
  return mTexture->GetPixel(column, row).a;
}

std::vector<engine::Color> UIFogImage::GetPixels() const {
  std::vector<engine::Color> out;
  const engine::Texture* texture = mTexture.Get();
  if (!texture) return out;
  out.reserve(texture->pixels().size());
  // Keeps the texture's own pixel order, with bytes scaled to 0..1.
  for (const engine::Color32& c : texture->pixels()) out.push_back({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
  return out;
}

void UIFogImage::SetPixels(const std::vector<engine::Color>& colors) {
  engine::Texture* texture = mTexture.Get();
  if (!texture) return;
  const size_t expected = texture->pixels().size();
  // Checked before any write, so a list of the wrong length leaves the picture as it was.
  if (colors.size() != expected) {
    engine::Log::Error("UIFogImage.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                       std::to_string(expected) + " texels");
    return;
  }
  const int width = texture->width();
  // Colours are taken row by row: at width 5, index 7 is column 2 of row 1.
  for (size_t i = 0; i < colors.size(); ++i)
    texture->SetPixel(static_cast<int>(i % static_cast<size_t>(width)), static_cast<int>(i / static_cast<size_t>(width)),
                      colors[i]);
  texture->Apply();
}

}  // namespace host

/*
 * Erases pixels of a private texture copy where the pointer is held and counts them until enough
 * are gone. Start remembers the image's first sprite and Reset builds the copy from it. The
 * pointer handlers set mIsDown, and while it is set Update turns the mouse position into a texture
 * pixel for Brush. Brush compares mChangePixels with mTotalPixels, both set up by Reset, and
 * reports the end.
 */
#include "ui/ui_scrape_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/world/camera.h"

HOST_REGISTER_COMPONENT(host::UIScrapeImage, "UIScrapeImage",
                        .Field("padding", &host::UIScrapeImage::padding)
                            .Field("radius", &host::UIScrapeImage::radius)
                            .Field("percent", &host::UIScrapeImage::percent));

namespace host {

UIScrapeImage::UIScrapeImage() = default;
UIScrapeImage::~UIScrapeImage() = default;

void UIScrapeImage::Start() {
  mImage = engine::Ref<engine::Image>(sceneObject()->GetComponent<engine::Image>());
  mTransform = engine::Ref<engine::Transform>(transform());
  // Taken once, before Reset puts the scratch sprite on the image, so later Resets copy the
  // original and not a scratched texture.
  mSprite = mImage ? mImage->spriteRef() : engine::Ref<engine::Sprite>();
  Reset();
}

void UIScrapeImage::Reset() {
  engine::Sprite* first = mSprite.Get();
  engine::Texture* source = first ? first->texture() : nullptr;
  if (!source) return;
  auto copy = std::make_unique<engine::Texture>(source->width(), source->height(), source->format(),
                                                source->name() + " (scratch)");
  copy->mutablePixels() = source->pixels();
  copy->Apply();
  auto sprite = std::make_unique<engine::Sprite>(engine::Ref<engine::Texture>(copy.get()), first->rect(), first->pivot(),
                                                 first->pixelsPerUnit(), first->name());
  if (engine::Image* image = mImage.Get()) image->set_sprite(sprite.get());
  // The image holds the new sprite now; the old copy can go.
  mScratchSprite = std::move(sprite);
  mTexture = std::move(copy);

  mChangePixels = 0;
  const int w = mTexture->width(), h = mTexture->height();
  mInteraction.x = padding.left;
  mInteraction.y = padding.top;
  mInteraction.width = std::max(0, w - padding.left - padding.right);
  mInteraction.height = std::max(0, h - padding.top - padding.bottom);
  // Multiplied in 64 bits, since the product of two ints can overflow; the count is then capped at
  // the int maximum.
  const int64_t area = int64_t{mInteraction.width} * mInteraction.height;
  mTotalPixels = static_cast<int>(std::min<int64_t>(area, 2147483647));
  percent = std::min(1.0f, percent);
  set_enabled(true);
  mIsDown = false;
}

void UIScrapeImage::OnPointerDown(engine::PointerEventData&) {
  mIsDown = true;
  if (!onStart) return;
  // A local copy keeps the function alive if the script replaces onStart during the call.
  luab::LuaFunction fn = onStart;
  fn.Call();
}

void UIScrapeImage::OnPointerUp(engine::PointerEventData&) { mIsDown = false; }

void UIScrapeImage::Update() {
  if (!mIsDown || !mTexture) return;
  engine::Transform* own = mTransform.Get();
  engine::Transform* up = own ? own->parent() : nullptr;
  engine::UiRect* parent = up ? up->AsRect() : nullptr;
  if (!parent) return;
  const engine::Vector2 screen = engine::Engine::Get().input().mousePosition();
  engine::Vector2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screen, engine::Camera::main(), local);
  // Half the texture size moves the origin from the parent's local zero to the texture's corner:
  // at a width of 200, local x -100 becomes 0 and 0 becomes 100.
  const float x = local.x + static_cast<float>(mTexture->width()) * 0.5f;
  const float y = local.y + static_cast<float>(mTexture->height()) * 0.5f;
  // Far outside the int range the brush touches nothing anyway.
  if (!(std::fabs(x) < 1e9f && std::fabs(y) < 1e9f)) return;
  Brush(static_cast<int>(x), static_cast<int>(y));
}

void UIScrapeImage::Brush(int x, int y) {
  engine::Texture* tex = mTexture.get();
  if (!tex) return;
  const int64_t w = tex->width(), h = tex->height(), r = radius;
  const int64_t cx = x, cy = y;
  // Only the centre is tested, edges included: when it lies in the area, the stroke's pixels in
  // the padding count too.
  const bool centreInside = cx >= mInteraction.x && cx <= int64_t{mInteraction.x} + mInteraction.width &&
                            cy >= mInteraction.y && cy <= int64_t{mInteraction.y} + mInteraction.height;
  auto& pixels = tex->mutablePixels();
  // Offsets -r .. r - 1 on both axes, limited to those that land on the texture.
  const int64_t iFrom = std::max(-r, -cy), iTo = std::min(r, h - cy);
  // Near an edge the range shrinks: centre x 3, radius 10 and width 100 give offsets -3 to 9. For
  // a brush wholly off the texture it is empty.
  const int64_t jFrom = std::max(-r, -cx), jTo = std::min(r, w - cx);
  for (int64_t i = iFrom; i < iTo; ++i) {
    for (int64_t j = jFrom; j < jTo; ++j) {
      if (std::sqrt(static_cast<double>(i * i + j * j)) > static_cast<double>(r)) continue;
      engine::Color32& c = pixels[static_cast<size_t>((cy + i) * w + (cx + j))];
      // Between two Resets a pixel counts once, however often the brush passes; pixels already
      // transparent in the original never count.
      if (c.a == 0) continue;
      c.a = 0;
      if (centreInside) ++mChangePixels;
    }
  }
  tex->Apply();
  // With 10000 pixels and percent 0.5 the card is done at 5000; with an area of zero the first
  // counted pixel is enough.
  const bool cleared = mTotalPixels > 0
                           ? static_cast<float>(mChangePixels) / static_cast<float>(mTotalPixels) >= percent
                           : mChangePixels > 0;
  if (!cleared || !onFinish) return;
  // The callback may destroy this component, so it is disabled afterwards only if the reference
  // still resolves. Disabling stops Update, so onFinish is not called again each frame.
  engine::Ref<UIScrapeImage> self(this);
  luab::LuaFunction fn = onFinish;
  fn.Call();
  if (self) set_enabled(false);
}

}  // namespace host

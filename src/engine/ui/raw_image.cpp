/*
 * Draws one quad that shows the mUvRect part of a texture over the object's rectangle. The setters
 * compare first and mark only what a change touches: a new texture dirties everything, a new UV
 * rectangle just the vertices. The quad is built from the current state when OnPopulateMesh is
 * called.
 */
#include "engine/ui/raw_image.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/ui_rect.h"

namespace engine {

HOST_REGISTER_COMPONENT(RawImage, "RawImage",
                        .Property<Color>("color", &RawImage::color, &RawImage::set_color)
                            .Property<bool>("raycastTarget", &RawImage::raycastTarget, &RawImage::set_raycastTarget)
                            .Property<Ref<Material>>("material", &RawImage::materialRef, &RawImage::set_materialRef)
                            .Property("texture", &RawImage::textureRef, &RawImage::set_textureRef)
                            .Property("uvRect", &RawImage::uvRect, &RawImage::set_uvRect));

void RawImage::set_texture(Texture* texture) {
  if (mTexture.Get() == texture) return;
  mTexture = Ref<Texture>(texture);
  SetAllDirty();
}

void RawImage::set_uvRect(Rect uv) {
  if (mUvRect == uv) return;
  mUvRect = uv;
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  Texture* tex = mTexture.Get();
  UiRect* r = rectTransform();
  if (!tex || !r) return;
  // Texels shown, rounded to whole units: a texture 256 wide with a UV width of 0.5 gives 128.
  float w = static_cast<float>(std::lround(tex->width() * mUvRect.width));
  float h = static_cast<float>(std::lround(tex->height() * mUvRect.height));
  // With both anchors in one point the size delta is the size itself, whatever the parent's size.
  r->set_anchorMax(r->anchorMin());
  r->set_sizeDelta({w, h});
  SetAllDirty();
}

void RawImage::OnPopulateMesh(std::vector<UIVertex>& stream) {
  if (UiRect* r = rectTransform()) AddQuad(stream, r->rect(), ToColor32(color()), mUvRect);
}

}  // namespace engine

/*
 * Draws a sprite as a single textured quad. Setters return early on an unchanged value and
 * otherwise mark the mesh dirty, which queues a rebuild. On rebuild OnPopulateMesh takes the
 * object's rectangle and the sprite's texture region, fits the aspect ratio if asked, cuts both
 * for linear fills and passes them to AddQuad.
 */
#include "engine/ui/image.h"

#include "engine/core/component_registry.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/canvas.h"

namespace engine {

HOST_REGISTER_COMPONENT(Image, "Image",
                        .Property<Color>("color", &Image::color, &Image::set_color)
                            .Property<bool>("raycastTarget", &Image::raycastTarget, &Image::set_raycastTarget)
                            .Property<Ref<Material>>("material", &Image::materialRef, &Image::set_materialRef)
                            .Property("sprite", &Image::spriteRef, &Image::set_spriteRef)
                            .Property("imageType", &Image::type, &Image::set_type)
                            .Property("fillMethod", &Image::fillMethod, &Image::set_fillMethod)
                            .Property("fillAmount", &Image::fillAmount, &Image::set_fillAmount)
                            .Property("fillOrigin", &Image::fillOrigin, &Image::set_fillOrigin)
                            .Property("fillClockwise", &Image::fillClockwise, &Image::set_fillClockwise)
                            .Property("preserveAspect", &Image::preserveAspect, &Image::set_preserveAspect));

void Image::set_sprite(Sprite* sprite) {
  if (mSprite.Get() == sprite) return;
  mSprite = Ref<Sprite>(sprite);
  SetAllDirty();
}

void Image::set_type(Type type) {
  if (mType == type) return;
  mType = type;
  SetVerticesDirty();
}

void Image::set_fillMethod(FillMethod method) {
  if (mFillMethod == method) return;
  mFillMethod = method;
  SetVerticesDirty();
}

void Image::set_fillAmount(float amount) {
  // Clamped before the comparison, so setting 1.5 on a full image counts as unchanged.
  float clamped = Clamp01(amount);
  if (mFillAmount == clamped) return;
  mFillAmount = clamped;
  SetVerticesDirty();
}

void Image::set_fillOrigin(int origin) {
  if (mFillOrigin == origin) return;
  mFillOrigin = origin;
  SetVerticesDirty();
}

void Image::set_fillClockwise(bool on) {
  if (mFillClockwise == on) return;
  mFillClockwise = on;
  SetVerticesDirty();
}

void Image::set_preserveAspect(bool on) {
  if (mPreserveAspect == on) return;
  mPreserveAspect = on;
  SetVerticesDirty();
}

// Divides the sprite's density by the canvas's reference: 200 against 100 gives 2, so
// SetNativeSize makes a sprite 100 texels wide 50 units wide. Without a sprite or canvas that side
// falls back to 100.
float Image::pixelsPerUnit() const {
  float spritePpu = mSprite ? mSprite->pixelsPerUnit() : 100;
  float referencePpu = 100;
  if (Canvas* c = canvas()) referencePpu = c->referencePixelsPerUnit();
  return referencePpu > 0 ? spritePpu / referencePpu : spritePpu;
}

void Image::SetNativeSize() {
  Sprite* s = mSprite.Get();
  UiRect* r = rectTransform();
  if (!s || !r) return;
  float ppu = pixelsPerUnit();
  // The negated test refuses NaN as well as zero and negative values.
  if (!(ppu > 0)) return;
  // With both anchors at one point the rectangle no longer stretches with its parent, so sizeDelta
  // is the full size.
  r->set_anchorMax(r->anchorMin());
  r->set_sizeDelta({s->rect().width / ppu, s->rect().height / ppu});
  SetAllDirty();
}

void Image::OnPopulateMesh(std::vector<UIVertex>& stream) {
  UiRect* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Rect uv(0, 0, 1, 1);
  Sprite* s = mSprite.Get();
  if (s) {
    // Turns texels into 0..1 coordinates: x 64 and width 32 in a 256-wide texture give 0.25 and
    // 0.125. A texture without size keeps the full range, which avoids dividing by zero.
    if (Texture* tex = s->texture(); tex && tex->width() > 0 && tex->height() > 0) {
      Rect sr = s->rect();
      uv = Rect(sr.x / tex->width(), sr.y / tex->height(), sr.width / tex->width(), sr.height / tex->height());
    }
    if (mPreserveAspect && (mType == Type::Simple || mType == Type::Filled) && s->rect().height > 0 &&
        r.height > 0) {
      float spriteRatio = s->rect().width / s->rect().height;
      float rectRatio = r.width / r.height;
      Vector2 pivot = rt->pivot();
      // Shrinks the side that is too long and places the rest by the pivot. A 200x100 sprite in a
      // 100x100 rectangle gets height 50, and y moves by 25 with pivot 0.5.
      if (spriteRatio > rectRatio) {
        float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
      } else {
        float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
      }
    }
  }
  if (mType == Type::Filled) {
    // Returning before AddQuad leaves the stream empty, so an unfilled image has no vertices of
    // its own.
    if (mFillAmount <= 0) return;
    // Linear fills cut the quad; radial fills are kept whole (nothing here draws them).
    if (mFillMethod == FillMethod::Horizontal) {
      // Rectangle and texture region are cut by the same fraction, so the sprite is cropped, not
      // squeezed. At 0.25 a 100-wide quad keeps 25; with origin 1 it first moves by 75, while
      // r.width still holds the old width.
      float w = r.width * mFillAmount, uw = uv.width * mFillAmount;
      if (mFillOrigin == 1) {
        r.x += r.width - w;
        uv.x += uv.width - uw;
      }
      r.width = w;
      uv.width = uw;
    } else if (mFillMethod == FillMethod::Vertical) {
      float h = r.height * mFillAmount, uh = uv.height * mFillAmount;
      if (mFillOrigin == 1) {
        r.y += r.height - h;
        uv.y += uv.height - uh;
      }
      r.height = h;
      uv.height = uh;
    }
  }
  AddQuad(stream, r, ToColor32(color()), uv);
}

}  // namespace engine

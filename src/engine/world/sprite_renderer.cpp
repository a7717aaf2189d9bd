/*
 * Computes the area a sprite covers, first as a rectangle around its pivot and then as a world
 * box. The pivot is a fraction of the sprite's size and lies at the local origin, so flipping
 * mirrors the rectangle about that origin.
 */
#include "engine/world/sprite_renderer.h"

#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace engine {

Rect SpriteRenderer::localRect() const {
  const Sprite* s = mSprite.Get();
  if (!s) return {};
  Vector2 size = s->boundsSize();
  Vector2 pivot = s->pivot();
  // A width of 2 with pivot.x 0.25 spans -0.5 to 1.5; flipped, it spans -1.5 to 0.5.
  float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
  float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
  // Mirroring about the pivot turns [a, b] into [-b, -a].
  if (mFlipX) x0 = -std::exchange(x1, -x0);
  // The exchange stores -y0 in y1 and hands back the old y1, so neither edge is lost.
  if (mFlipY) y0 = -std::exchange(y1, -y0);
  return {x0, y0, x1 - x0, y1 - y0};
}

Bounds SpriteRenderer::bounds() const {
  Transform* t = transform();
  if (!t) return {};
  Rect r = localRect();
  // All four corners are needed, since under rotation any of them can be the extreme one.
  Vector3 corners[4] = {t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0}),
                        t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0})};
  return Bounds::Enclosing(corners, 4);
}

HOST_REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer",
                        .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::set_sprite)
                            .Property("color", &SpriteRenderer::color, &SpriteRenderer::set_color)
                            .Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::set_flipX)
                            .Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::set_flipY)
                            .Property<bool>("enabled", &SpriteRenderer::enabled, &SpriteRenderer::set_enabled)
                            .Property<std::string>("sortingLayerName", &SpriteRenderer::sortingLayerName,
                                                   &SpriteRenderer::set_sortingLayerName)
                            .Property<int>("sortingOrder", &SpriteRenderer::sortingOrder,
                                           &SpriteRenderer::set_sortingOrder));

}  // namespace engine

#include "ui/ui_infinite_scroller.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

HOST_REGISTER_COMPONENT(host::UIInfiniteScroller, "UIInfiniteScroller",
                        .Field("speed", &host::UIInfiniteScroller::speed));

namespace host {

void UIInfiniteScroller::Start() {
  mRect = engine::Ref<engine::UiRect>(sceneObject()->rect());
  if (mRect) mSize = mRect->rect().size();
}

void UIInfiniteScroller::Update() {
  engine::UiRect* rect = mRect.Get();
  if (!rect) return;
  const float dt = engine::Engine::Get().time().deltaTime;
  engine::Vector2 p = rect->anchoredPosition();
  float x = p.x - speed.x * dt;
  float y = p.y + speed.y * dt;
  if (x < -mSize.x) x += mSize.x;
  if (y < -mSize.y) y += mSize.y;
  rect->set_anchoredPosition({x, y});
}

}  // namespace host

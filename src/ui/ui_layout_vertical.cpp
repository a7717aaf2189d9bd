#include "ui/ui_layout_vertical.h"

#include <cstdlib>

#include "engine/core/component_registry.h"
#include "engine/ui/scroll_rect.h"

HOST_REGISTER_COMPONENT(host::UILayoutVertical, "UILayoutVertical",
                        .Field<host::RectOffset>("padding", &host::UILayout::padding)
                            .Field("spacing", &host::UILayoutVertical::spacing)
                            .Field("cellHeight", &host::UILayoutVertical::cellHeight)
                            .Property<engine::Ref<engine::SceneObject>>("itemRenderer",
                                                                        &host::UILayout::itemRendererObject,
                                                                        &host::UILayout::set_itemRendererObject));

namespace host {

namespace {
constexpr engine::Vector2 kAnchor{0.5f, 1};
}

void UILayoutVertical::Start() {
  UILayout::Start();
  if (engine::ScrollRect* view = mScroll.Get()) {
    view->set_vertical(true);
    view->set_horizontal(false);
  }
  SetContentAnchor(kAnchor);
}

int UILayoutVertical::CalculateChindrenCount() const { return CeilToInt(ViewportSize(1) / Line()) + 1; }

int UILayoutVertical::CalculateIndex(engine::Vector2 pos) const { return std::abs(TruncToInt(pos.y / Line())); }

float UILayoutVertical::CalculateExtents() const {
  return Line() * 0.5f * static_cast<float>(mChildren.size());
}

void UILayoutVertical::CalculateBounds() {
  engine::UiRect* content = mContent.Get();
  if (!content) return;
  const float height = static_cast<float>(mDataCount) * Line() + static_cast<float>(padding.top) +
                       static_cast<float>(padding.bottom) - spacing;
  content->set_sizeDelta({content->sizeDelta().x, height});
}

void UILayoutVertical::UpdateContent() { RecycleVertical(Line(), mDataCount); }

void UILayoutVertical::ResetContent() {
  const float line = Line();
  ResetRows(
      [&](int i) {
        return engine::Vector2(static_cast<float>(padding.left),
                               -static_cast<float>(i) * line - static_cast<float>(padding.top));
      },
      kAnchor);
  if (engine::UiRect* content = mContent.Get()) content->set_anchoredPosition({content->anchoredPosition().x, 0});
  if (engine::ScrollRect* view = mScroll.Get()) view->StopMovement();
}

void UILayoutVertical::RefreshContent() { RewindVertical(Line() * static_cast<float>(mChildren.size())); }

}  // namespace host

#include "ui/ui_layout_horizontal.h"

#include <cstdlib>

#include "engine/core/component_registry.h"
#include "engine/ui/scroll_rect.h"

HOST_REGISTER_COMPONENT(host::UILayoutHorizontal, "UILayoutHorizontal",
                        .Field<host::RectOffset>("padding", &host::UILayout::padding)
                            .Field("spacing", &host::UILayoutHorizontal::spacing)
                            .Field("cellWidth", &host::UILayoutHorizontal::cellWidth)
                            .Property<engine::Ref<engine::SceneObject>>("itemRenderer",
                                                                        &host::UILayout::itemRendererObject,
                                                                        &host::UILayout::set_itemRendererObject));

namespace host {

namespace {
constexpr engine::Vector2 kAnchor{0, 0.5f};
}

void UILayoutHorizontal::Start() {
  UILayout::Start();
  if (engine::ScrollRect* view = mScroll.Get()) {
    view->set_vertical(false);
    view->set_horizontal(true);
  }
  SetContentAnchor(kAnchor);
}

int UILayoutHorizontal::CalculateChindrenCount() const { return CeilToInt(ViewportSize(0) / Line()) + 1; }

int UILayoutHorizontal::CalculateIndex(engine::Vector2 pos) const { return std::abs(TruncToInt(pos.x / Line())); }

float UILayoutHorizontal::CalculateExtents() const {
  return Line() * 0.5f * static_cast<float>(mChildren.size());
}

void UILayoutHorizontal::CalculateBounds() {
  engine::UiRect* content = mContent.Get();
  if (!content) return;
  const float width = static_cast<float>(mDataCount) * Line() + static_cast<float>(padding.left) +
                      static_cast<float>(padding.right) - spacing;
  content->set_sizeDelta({width, content->sizeDelta().y});
}

void UILayoutHorizontal::UpdateContent() { RecycleHorizontal(Line(), mDataCount); }

void UILayoutHorizontal::ResetContent() {
  const float line = Line();
  ResetRows(
      [&](int i) {
        return engine::Vector2(static_cast<float>(padding.left) + static_cast<float>(i) * line,
                               -static_cast<float>(padding.top));
      },
      kAnchor);
  if (engine::UiRect* content = mContent.Get()) content->set_anchoredPosition({0, content->anchoredPosition().y});
}

void UILayoutHorizontal::RefreshContent() { RewindHorizontal(Line() * static_cast<float>(mChildren.size())); }

}  // namespace host

#include "ui/ui_layout_horizontal_tiled.h"

#include <cstdlib>

#include "engine/core/component_registry.h"
#include "engine/ui/scroll_rect.h"

HOST_REGISTER_COMPONENT(host::UILayoutHorizontalTiled, "UILayoutHorizontalTiled",
                        .Field<host::RectOffset>("padding", &host::UILayout::padding)
                            .Field("spacing", &host::UILayoutHorizontalTiled::spacing)
                            .Field("cellWidth", &host::UILayoutHorizontalTiled::cellWidth)
                            .Field("cellHeight", &host::UILayoutHorizontalTiled::cellHeight)
                            .Field("rowLimit", &host::UILayoutHorizontalTiled::rowLimit)
                            .Property<engine::Ref<engine::SceneObject>>("itemRenderer",
                                                                        &host::UILayout::itemRendererObject,
                                                                        &host::UILayout::set_itemRendererObject));

namespace host {

namespace {
constexpr engine::Vector2 kAnchor{0, 1};
}

void UILayoutHorizontalTiled::Start() {
  UILayout::Start();
  if (engine::ScrollRect* view = mScroll.Get()) {
    view->set_vertical(false);
    view->set_horizontal(true);
  }
  SetContentAnchor(kAnchor);
}

int UILayoutHorizontalTiled::CalculateChindrenCount() const { return K() * (CeilToInt(ViewportSize(0) / W()) + 1); }

int UILayoutHorizontalTiled::CalculateIndex(engine::Vector2 pos) const {
  return std::abs(TruncToInt(pos.y / H())) + K() * TruncToInt(pos.x / W());
}

float UILayoutHorizontalTiled::CalculateExtents() const {
  if (K() == 0) return 0;
  return W() * 0.5f * static_cast<float>(static_cast<int>(mChildren.size()) / K());
}

void UILayoutHorizontalTiled::CalculateBounds() {
  engine::UiRect* content = mContent.Get();
  if (!content) return;
  const float width = static_cast<float>(Lines()) * W() + static_cast<float>(padding.left) +
                      static_cast<float>(padding.right) - spacing.x;
  const float height = static_cast<float>(K()) * H() + static_cast<float>(padding.top) +
                       static_cast<float>(padding.bottom) - spacing.y;
  content->set_sizeDelta({width, height});
}

void UILayoutHorizontalTiled::UpdateContent() { RecycleHorizontal(W(), Lines()); }

void UILayoutHorizontalTiled::ResetContent() {
  const int k = K();
  const float w = W(), h = H();
  ResetRows(
      [&](int i) {
        const int line = k > 0 ? i / k : 0;
        const int place = i - line * k;
        return engine::Vector2(static_cast<float>(line) * w + static_cast<float>(padding.left),
                               -static_cast<float>(place) * h - static_cast<float>(padding.top));
      },
      kAnchor);
  if (engine::UiRect* content = mContent.Get()) content->set_anchoredPosition({0, content->anchoredPosition().y});
}

void UILayoutHorizontalTiled::RefreshContent() { RewindHorizontal(CalculateExtents() * 2); }

}  // namespace host

#include "ui/ui_layout_vertical_tiled.h"

#include <cstdlib>

#include "engine/core/component_registry.h"
#include "engine/ui/scroll_rect.h"

HOST_REGISTER_COMPONENT(host::UILayoutVerticalTiled, "UILayoutVerticalTiled",
                        .Field<host::RectOffset>("padding", &host::UILayout::padding)
                            .Field("spacing", &host::UILayoutVerticalTiled::spacing)
                            .Field("cellWidth", &host::UILayoutVerticalTiled::cellWidth)
                            .Field("cellHeight", &host::UILayoutVerticalTiled::cellHeight)
                            .Field("columnLimit", &host::UILayoutVerticalTiled::columnLimit)
                            .Property<engine::Ref<engine::SceneObject>>("itemRenderer",
                                                                        &host::UILayout::itemRendererObject,
                                                                        &host::UILayout::set_itemRendererObject));

namespace host {

namespace {
constexpr engine::Vector2 kAnchor{0, 1};
}

void UILayoutVerticalTiled::Start() {
  UILayout::Start();
  if (engine::ScrollRect* view = mScroll.Get()) {
    view->set_vertical(true);
    view->set_horizontal(false);
  }
  SetContentAnchor(kAnchor);
}

int UILayoutVerticalTiled::CalculateChindrenCount() const { return K() * (CeilToInt(ViewportSize(1) / H()) + 1); }

int UILayoutVerticalTiled::CalculateIndex(engine::Vector2 pos) const {
  return TruncToInt(pos.x / W()) + K() * std::abs(TruncToInt(pos.y / H()));
}

float UILayoutVerticalTiled::CalculateExtents() const {
  if (K() == 0) return 0;
  return H() * 0.5f * static_cast<float>(static_cast<int>(mChildren.size()) / K());
}

void UILayoutVerticalTiled::CalculateBounds() {
  engine::UiRect* content = mContent.Get();
  if (!content) return;
  const float width = static_cast<float>(K()) * W() + static_cast<float>(padding.left) +
                      static_cast<float>(padding.right) - spacing.x;
  const float height = static_cast<float>(Lines()) * H() + static_cast<float>(padding.top) +
                       static_cast<float>(padding.bottom) - spacing.y;
  content->set_sizeDelta({width, height});
}

void UILayoutVerticalTiled::UpdateContent() { RecycleVertical(H(), Lines()); }

void UILayoutVerticalTiled::ResetContent() {
  const int k = K();
  const float w = W(), h = H();
  ResetRows(
      [&](int i) {
        const int line = k > 0 ? i / k : 0;
        const int place = i - line * k;
        return engine::Vector2(static_cast<float>(place) * w + static_cast<float>(padding.left),
                               -static_cast<float>(line) * h - static_cast<float>(padding.top));
      },
      kAnchor);
  if (engine::UiRect* content = mContent.Get()) content->set_anchoredPosition({content->anchoredPosition().x, 0});
}

void UILayoutVerticalTiled::RefreshContent() { RewindVertical(CalculateExtents() * 2); }

}  // namespace host

#include "ui/ui_layout.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_rect.h"
#include "managers/util.h"

namespace host {

int UILayout::TruncToInt(float v) {
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  return static_cast<int>(v);
}

int UILayout::CeilToInt(float v) { return TruncToInt(std::ceil(v)); }

engine::ScrollRect* UILayout::scroll() const { return mScroll.Get(); }

engine::Ref<engine::SceneObject> UILayout::itemRendererObject() const {
  return engine::Ref<engine::SceneObject>(dynamic_cast<engine::SceneObject*>(mItemRenderer.Get()));
}

void UILayout::SetDataCount(int count) {
  mDataCount = count;
  InvalidateData();
}

void UILayout::set_ItemRenderer(engine::Object* itemTemplate) {
  if (itemTemplate && !dynamic_cast<engine::SceneObject*>(itemTemplate) && !dynamic_cast<engine::Template*>(itemTemplate))
    throw std::invalid_argument("the item template of a list must be a scene object or a template");
  if (mItemRenderer.Get() == itemTemplate) return;
  mItemRenderer = engine::Ref<engine::Object>(itemTemplate);
  InvalidateRender();
}

void UILayout::InvalidateBounds() { CalculateBounds(); }

void UILayout::InvalidateRender() {
  mInvalidateRender = true;
  if (!mIsStart) return;
  mInvalidateRender = false;
  DestroyRows();
  CreateRows();
}

void UILayout::InvalidateData() {
  mInvalidateData = true;
  if (!mIsStart) return;
  mInvalidateData = false;
  Cull();
  CalculateBounds();
  ResetContent();
}

void UILayout::Refresh() {
  Cull();
  CalculateBounds();
  RefreshContent();
}

void UILayout::Rebuild() {
  Cull();
  CalculateBounds();
  ResetContent();
}

void UILayout::Clear() {
  mDataCount = 0;
  Cull();
}

void UILayout::Start() {
  engine::Transform* up = transform()->parent();
  engine::ScrollRect* view = up ? up->sceneObject()->GetComponentInParent<engine::ScrollRect>() : nullptr;
  mScroll = engine::Ref<engine::ScrollRect>(view);
  if (view) {
    engine::Ref<UILayout> self(this);
    mScrollRoute = view->onValueChanged.AddListener([self](engine::Vector2) {
      if (UILayout* layout = self.Get()) layout->UpdateContent();
    });
    mScrollTrans = engine::Ref<engine::UiRect>(view->sceneObject()->rect());
  }
  mContent = engine::Ref<engine::UiRect>(sceneObject()->rect());
  mIsStart = true;
  if (mInvalidateRender) {
    mInvalidateRender = false;
    DestroyRows();
    CreateRows();
  }
  if (mInvalidateData) {
    mInvalidateData = false;
    Cull();
    CalculateBounds();
    ResetContent();
  }
}

void UILayout::OnDestroy() {
  if (engine::ScrollRect* view = mScroll.Get()) view->onValueChanged.RemoveListener(mScrollRoute);
  onCreate = nullptr;
  onUpdate = nullptr;
}

engine::Vector2 UILayout::CalculateCenter() const {
  engine::UiRect* view = mScrollTrans.Get();
  engine::UiRect* content = mContent.Get();
  if (!view || !content) return {};
  engine::Vector3 world = view->TransformPoint(engine::Vector3(view->rect().center()));
  return content->InverseTransformPoint(world).xy();
}

float UILayout::ViewportSize(int axis) const {
  engine::UiRect* view = mScrollTrans.Get();
  if (!view) return 0;
  return axis == 0 ? view->rect().width : view->rect().height;
}

std::vector<engine::Ref<engine::UiRect>> UILayout::Rows() const { return mChildren; }

void UILayout::CreateRows() {
  engine::Object* tpl = mItemRenderer.Get();
  engine::UiRect* content = mContent.Get();
  if (!tpl || !content) return;
  const int n = CalculateChindrenCount();
  engine::Ref<UILayout> self(this);
  for (int i = 0; i < n; ++i) {
    engine::SceneObject* row = nullptr;
    if (auto* object = dynamic_cast<engine::SceneObject*>(tpl))
      row = Util::AddChild(content, object);
    else if (auto* stored = dynamic_cast<engine::Template*>(tpl))
      row = Util::AddChild(content, stored);
    if (!row) return;
    if (!row->rect()) {
      engine::Log::Error("UILayout: the item template \"" + tpl->name() + "\" is not a UI object");
      engine::Destroy(row);
      return;
    }
    row->SetActive(i < mDataCount);
    mChildren.emplace_back(row->rect());
    if (onCreate) {
      auto fn = onCreate;  // the callback may replace onCreate
      fn(row);
    }
    // A callback that changed the template or destroyed this layout ends the loop.
    if (!self || mItemRenderer.Get() != tpl) return;
  }
}

void UILayout::DestroyRows() {
  auto rows = std::move(mChildren);
  mChildren.clear();
  for (const auto& row : rows)
    if (row) engine::Destroy(row->sceneObject());
}

void UILayout::Cull() {
  int i = 0;
  for (const auto& r : mChildren) {
    if (engine::UiRect* row = r.Get()) row->sceneObject()->SetActive(i < mDataCount);
    ++i;
  }
}

void UILayout::UpdateItem(engine::UiRect* item, int index) {
  if (!item || mDataCount == 0 || index >= mDataCount || !onUpdate) return;
  auto fn = onUpdate;
  fn(item->sceneObject(), index + 1);
}

void UILayout::PlaceRow(engine::UiRect* row, engine::Vector2 anchoredPosition, engine::Vector2 anchor) {
  row->set_anchoredPosition(anchoredPosition);
  row->set_anchorMin(anchor);
  row->set_anchorMax(anchor);
  row->set_pivot(anchor);
}

void UILayout::ResetRows(const std::function<engine::Vector2(int)>& position, engine::Vector2 anchor) {
  engine::Ref<UILayout> self(this);
  const auto rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::UiRect* row = rows[i].Get();
    if (!row) continue;
    const int index = static_cast<int>(i);
    PlaceRow(row, position(index), anchor);
    UpdateItem(row, index);
    if (!self) return;
  }
}

void UILayout::SetContentAnchor(engine::Vector2 anchor) {
  engine::UiRect* content = mContent.Get();
  if (!content) return;
  content->set_anchorMin(anchor);
  content->set_anchorMax(anchor);
  content->set_pivot(anchor);
}

// A row that has drifted more than the extents from the viewport's centre jumps by the
// ring's length to the other end, as long as it stays inside the data; a long jump of the
// content moves it as many times as it takes.
void UILayout::RecycleVertical(float lineLength, int lineCount) {
  const float extents = CalculateExtents();
  if (!(extents > 0)) return;
  const engine::Vector2 center = CalculateCenter();
  const float end = -static_cast<float>(lineCount) * lineLength;
  engine::Ref<UILayout> self(this);
  for (const auto& ref : Rows()) {
    engine::UiRect* row = ref.Get();
    if (!row) continue;
    engine::Vector3 p = row->localPosition();
    float y = p.y;
    bool moved = false;
    float d = y - center.y - lineLength * 0.5f;
    while (d > extents && y - extents * 2 > end) {
      y -= extents * 2;
      moved = true;
      d = y - center.y - lineLength * 0.5f;
    }
    while (d < -extents && y + extents * 2 <= 0) {
      y += extents * 2;
      moved = true;
      d = y - center.y - lineLength * 0.5f;
    }
    if (!moved) continue;
    p.y = y;
    row->set_localPosition(p);
    UpdateItem(row, CalculateIndex(row->anchoredPosition()));
    if (!self) return;
  }
}

void UILayout::RecycleHorizontal(float lineLength, int lineCount) {
  const float extents = CalculateExtents();
  if (!(extents > 0)) return;
  const engine::Vector2 center = CalculateCenter();
  const float end = static_cast<float>(lineCount) * lineLength;
  engine::Ref<UILayout> self(this);
  for (const auto& ref : Rows()) {
    engine::UiRect* row = ref.Get();
    if (!row) continue;
    engine::Vector3 p = row->localPosition();
    float x = p.x;
    bool moved = false;
    float d = x + lineLength * 0.5f - center.x;
    while (d < -extents && x + extents * 2 < end) {
      x += extents * 2;
      moved = true;
      d = x + lineLength * 0.5f - center.x;
    }
    while (d > extents && x - extents * 2 >= 0) {
      x -= extents * 2;
      moved = true;
      d = x + lineLength * 0.5f - center.x;
    }
    if (!moved) continue;
    p.x = x;
    row->set_localPosition(p);
    UpdateItem(row, CalculateIndex(row->anchoredPosition()));
    if (!self) return;
  }
}

// A shown row that lies past the data moves back by the ring's length; every row is then
// bound where it stands.
void UILayout::RewindVertical(float ring) {
  engine::Ref<UILayout> self(this);
  for (const auto& ref : Rows()) {
    engine::UiRect* row = ref.Get();
    if (!row) continue;
    engine::Vector2 p = row->anchoredPosition();
    int index = CalculateIndex(p);
    if (index >= mDataCount && row->sceneObject()->activeSelf()) {
      p.y += ring;
      row->set_anchoredPosition(p);
      index = CalculateIndex(p);
    }
    UpdateItem(row, index);
    if (!self) return;
  }
}

void UILayout::RewindHorizontal(float ring) {
  engine::Ref<UILayout> self(this);
  for (const auto& ref : Rows()) {
    engine::UiRect* row = ref.Get();
    if (!row) continue;
    engine::Vector2 p = row->anchoredPosition();
    int index = CalculateIndex(p);
    if (index >= mDataCount && row->sceneObject()->activeSelf()) {
      p.x -= ring;
      row->set_anchoredPosition(p);
      index = CalculateIndex(p);
    }
    UpdateItem(row, index);
    if (!self) return;
  }
}

}  // namespace host

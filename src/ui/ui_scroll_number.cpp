/*
 * Shows a list of strings in a layout and tweens the layout's content until the last string is in
 * view. Start connects the layout's two row callbacks to mList and mRenders; Play and Clear then
 * replace mList and set the data count, and the callbacks write the texts. Play needs the layout
 * found in Start and throws without it.
 */
#include "ui/ui_scroll_number.h"

#include <stdexcept>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/services/tween/tween_service.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "managers/util.h"
#include "ui/ui_layout.h"
#include "ui/ui_layout_vertical.h"

HOST_REGISTER_COMPONENT(host::UIScrollNumber, "UIScrollNumber",
                        .Field("count", &host::UIScrollNumber::count)
                            .Field("time", &host::UIScrollNumber::time)
                            .Field("ease", &host::UIScrollNumber::ease));

namespace host {

void UIScrollNumber::Start() {
  mScroll = engine::Ref<engine::ScrollRect>(sceneObject()->GetComponent<engine::ScrollRect>());
  mLayout = engine::Ref<UILayout>(Util::Get<UILayout>(this, "Viewport/Content"));
  // Set before the early return, so Clear works even when no layout was found.
  mIsStart = true;
  UILayout* layout = mLayout.Get();
  if (!layout) return;
  // The layout keeps these callbacks, so they hold a reference that can be tested and not a bare
  // this, which could dangle.
  engine::Ref<UIScrollNumber> self(this);
  layout->onCreate = [self](engine::SceneObject* row) {
    UIScrollNumber* number = self.Get();
    if (!number || !row) return;
    number->mRenders[row->GetInstanceID()] = engine::Ref<engine::Text>(row->GetComponentInChildren<engine::Text>(true));
  };
  layout->onUpdate = [self](engine::SceneObject* row, int index) {
    UIScrollNumber* number = self.Get();
    if (!number || !row) return;
    auto it = number->mRenders.find(row->GetInstanceID());
    engine::Text* text = it == number->mRenders.end() ? nullptr : it->second.Get();
    // Rows count from 1: index 1 shows mList[0]. An index outside the list leaves the text alone.
    if (text && index >= 1 && index <= static_cast<int>(number->mList.size()))
      text->set_text(number->mList[static_cast<size_t>(index - 1)]);
  };
  engine::Transform* render = transform()->Find("Viewport/Content/Render");
  layout->set_ItemRenderer(render ? render->sceneObject() : nullptr);
  mList = {"-"};
  layout->set_DataCount(1);
  layout->InvalidateData();
}

void UIScrollNumber::Play(const std::string& result, std::function<void()> callback) {
  UILayout* layout = mLayout.Get();
  if (!layout) throw std::logic_error("UIScrollNumber.Play: no list layout at Viewport/Content (or not started)");
  auto* vertical = dynamic_cast<UILayoutVertical*>(layout);
  if (!vertical) throw std::logic_error("UIScrollNumber.Play: the list at Viewport/Content is not a UILayoutVertical");
  mList.clear();
  mList.push_back("-");
  // With count 20 the list has 21 entries: "-", 19 digits and the result. Rolling 20 cells then
  // brings the result to where "-" was.
  for (int i = 0; i < count - 1; ++i) mList.push_back(std::to_string(Util::RandomInt(0, 10)));
  mList.push_back(result);
  layout->SetDataCount(static_cast<int>(mList.size()));
  engine::UiRect* content = layout->content();
  // Without content there is nothing to roll, and the callback is not called.
  if (!content) return;
  content->set_anchoredPosition({content->anchoredPosition().x, 0});
  engine::Tween roll = engine::TweenService::AnchorPosY(content, vertical->cellHeight * static_cast<float>(count), time);
  roll.SetEase(ease);
  if (callback) roll.OnComplete(std::move(callback));
}

void UIScrollNumber::Clear() {
  if (!mIsStart) return;
  if (engine::ScrollRect* view = mScroll.Get()) view->set_vertical(false);
  // The list changes before the count, so rows refreshed by the layout already find the new entry.
  mList = {"-"};
  if (UILayout* layout = mLayout.Get()) layout->SetDataCount(1);
}

}  // namespace host

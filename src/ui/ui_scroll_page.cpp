/*
 * Turns a finished drag into a tween of the content to a page position. OnBeginDrag stores the
 * content's place in position; OnEndDrag keeps it or shifts it by a page through NextPage or
 * PreviousPage, and Snap tweens the content to it. MoveToPage reaches the same Snap and Finish
 * without a drag. Start must run first, as it finds the scroll view and measures the page width.
 */
#include "ui/ui_scroll_page.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/services/tween/tween_service.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/scroll_rect.h"

HOST_REGISTER_COMPONENT(host::UIScrollPage, "UIScrollPage",
                        .Field("currentPage", &host::UIScrollPage::currentPage)
                            .Field("nextPageThreshold", &host::UIScrollPage::nextPageThreshold)
                            .Field("springStrength", &host::UIScrollPage::springStrength)
                            .Field("offset", &host::UIScrollPage::offset)
                            .Field("isAbsolute", &host::UIScrollPage::isAbsolute));

namespace host {

namespace {
void CallBack(const std::function<void()>& callback) {
  if (!callback) return;
  auto fn = callback;  // the callback may replace itself
  fn();
}
}  // namespace

void UIScrollPage::Start() {
  target = engine::Ref<engine::ScrollRect>(sceneObject()->GetComponent<engine::ScrollRect>());
  // Measured once: a later change of the view's width does not alter the paging.
  if (engine::UiRect* own = sceneObject()->rect()) viewWidth = own->rect().width;
  if (engine::UiRect* content = Content()) startPosition = content->anchoredPosition();
}

engine::UiRect* UIScrollPage::Content() const {
  engine::ScrollRect* view = target.Get();
  return view ? view->content() : nullptr;
}

int UIScrollPage::PageCount() const {
  engine::UiRect* content = Content();
  if (!content || !(viewWidth > 0)) return 0;
  const float pages = std::ceil(content->rect().width / viewWidth);
  // A content width of 1000 over a view of 320 gives 4 pages. The cap avoids converting a float
  // too large for int, which is undefined.
  return pages < 2147483647.0f ? static_cast<int>(pages) : 2147483647;
}

void UIScrollPage::Snap() {
  if (engine::UiRect* content = Content())
    engine::TweenService::AnchorPos(content, {position.x, position.y}, springStrength);
}

void UIScrollPage::Finish() {
  if (!onFinish) return;
  // Runs right after the snap tween is started, not at its end; the copy survives a handler that
  // replaces onFinish.
  auto fn = onFinish;
  fn(currentPage);
}

void UIScrollPage::NextPage() {
  if (currentPage >= PageCount()) return;
  const int p = currentPage;
  currentPage = p + 1;
  // Leaving page 1 with width 300 and offset 20, the absolute form gives -320; the relative form
  // subtracts 320 from the stored position.
  position.x = isAbsolute ? -static_cast<float>(p) * (viewWidth + offset) : position.x - viewWidth - offset;
  Snap();
  Finish();
}

void UIScrollPage::PreviousPage() {
  if (currentPage < 2) return;
  const int p = currentPage;
  currentPage = p - 1;
  // With the same numbers, going back from page 3 gives -320 in the absolute form, the place of
  // page 2.
  position.x = isAbsolute ? -static_cast<float>(p - 2) * (viewWidth + offset) : position.x + viewWidth + offset;
  Snap();
  Finish();
}

void UIScrollPage::OnBeginDrag(engine::PointerEventData&) {
  engine::UiRect* content = Content();
  if (!content) return;
  position = engine::Vector3(content->anchoredPosition());
  CallBack(onBegin);
}

void UIScrollPage::OnEndDrag(engine::PointerEventData& eventData) {
  if (!Content()) return;
  const float dx = eventData.position.x - eventData.pressPosition.x;
  if (std::fabs(dx) > nextPageThreshold) {
    if (dx > 0)
      PreviousPage();
    else
      NextPage();
  } else {
    Snap();
  }
  CallBack(onEnd);
}

void UIScrollPage::MoveToPage(int page) {
  engine::UiRect* content = Content();
  if (!content) return;
  // The inner max keeps the upper bound at 1 or more when there are no pages, as std::clamp
  // requires.
  const int p = std::clamp(page, 1, std::max(1, PageCount()));
  if (p == currentPage) return;
  const engine::Vector2 at = content->anchoredPosition();
  position.y = at.y;
  position.z = content->localPosition().z;
  position.x = -static_cast<float>(p - 1) * (viewWidth + offset);
  Snap();
  // Set before Finish, which passes currentPage to onFinish.
  currentPage = p;
  Finish();
}

}  // namespace host

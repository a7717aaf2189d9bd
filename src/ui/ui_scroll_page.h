// UIScrollPage: snaps a horizontal scroll view to whole pages of its own width (plus
// `offset` between pages). A swipe longer than nextPageThreshold screen pixels turns one
// page (right: back, left: on); a shorter one snaps back. Snaps are tweens of the content's
// anchored position lasting springStrength seconds. Pages count from 1.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class ScrollRect;
class UiRect;
}  // namespace engine

namespace host {

class UIScrollPage : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  const char* TypeName() const override { return "UIScrollPage"; }

  // ceil(content width / viewWidth); 0 without a page width.
  int PageCount() const;
  // Goes to page (clamped to the pages) unless it is the current one.
  void MoveToPage(int page);

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  engine::Ref<engine::ScrollRect> target;
  engine::Vector3 position;
  engine::Vector2 startPosition;
  float viewWidth = 0;
  int currentPage = 1;
  float nextPageThreshold = 100;
  float springStrength = 0.3f;
  float offset = 0;
  bool isAbsolute = false;
  std::function<void()> onBegin;
  std::function<void()> onEnd;
  std::function<void(int)> onFinish;

 protected:
  void Start() override;

 private:
  engine::UiRect* Content() const;
  void Snap();
  void NextPage();
  void PreviousPage();
  void Finish();
};

}  // namespace host

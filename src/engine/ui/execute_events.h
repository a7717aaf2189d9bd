// Sending an event to the handlers of an object by hand, as the event system does: the
// enabled components of an active object that implement the handler interface, in
// component order. Widgets use it to pass drags on to the scroll view behind them:
//
//   ExecuteEvents::ExecuteHierarchy(parent, eventData, ExecuteEvents::dragHandler);
#pragma once

#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ExecuteEvents {

template <class H>
using EventFunction = void (*)(H& handler, BaseEventData& data);

namespace detail {
inline PointerEventData& AsPointer(BaseEventData& data) {
  auto* p = dynamic_cast<PointerEventData*>(&data);
  if (!p) throw std::invalid_argument("pointer event sent with a record that is not a PointerEventData");
  return *p;
}

inline bool ShouldSendTo(const Component* c) {
  if (c->IsDestroyRequested() || !c->sceneObject() || !c->sceneObject()->activeInHierarchy()) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->IsActiveAndEnabled();
  return true;
}

template <class H>
std::vector<Ref<Component>> HandlersOf(const SceneObject* target) {
  std::vector<Ref<Component>> out;
  if (!target || !target->activeInHierarchy()) return out;
  for (const auto& c : target->components())
    if (dynamic_cast<H*>(c.get()) && ShouldSendTo(c.get())) out.emplace_back(c.get());
  return out;
}
}  // namespace detail

inline constexpr EventFunction<IPointerEnterHandler> pointerEnterHandler =
    [](IPointerEnterHandler& h, BaseEventData& d) { h.OnPointerEnter(detail::AsPointer(d)); };
inline constexpr EventFunction<IPointerExitHandler> pointerExitHandler =
    [](IPointerExitHandler& h, BaseEventData& d) { h.OnPointerExit(detail::AsPointer(d)); };
inline constexpr EventFunction<IPointerDownHandler> pointerDownHandler =
    [](IPointerDownHandler& h, BaseEventData& d) { h.OnPointerDown(detail::AsPointer(d)); };
inline constexpr EventFunction<IPointerUpHandler> pointerUpHandler =
    [](IPointerUpHandler& h, BaseEventData& d) { h.OnPointerUp(detail::AsPointer(d)); };
inline constexpr EventFunction<IPointerClickHandler> pointerClickHandler =
    [](IPointerClickHandler& h, BaseEventData& d) { h.OnPointerClick(detail::AsPointer(d)); };
inline constexpr EventFunction<IInitializePotentialDragHandler> initializePotentialDrag =
    [](IInitializePotentialDragHandler& h, BaseEventData& d) { h.OnInitializePotentialDrag(detail::AsPointer(d)); };
inline constexpr EventFunction<IBeginDragHandler> beginDragHandler =
    [](IBeginDragHandler& h, BaseEventData& d) { h.OnBeginDrag(detail::AsPointer(d)); };
inline constexpr EventFunction<IDragHandler> dragHandler =
    [](IDragHandler& h, BaseEventData& d) { h.OnDrag(detail::AsPointer(d)); };
inline constexpr EventFunction<IEndDragHandler> endDragHandler =
    [](IEndDragHandler& h, BaseEventData& d) { h.OnEndDrag(detail::AsPointer(d)); };
inline constexpr EventFunction<IDropHandler> dropHandler =
    [](IDropHandler& h, BaseEventData& d) { h.OnDrop(detail::AsPointer(d)); };
inline constexpr EventFunction<ISelectHandler> selectHandler =
    [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); };
inline constexpr EventFunction<IDeselectHandler> deselectHandler =
    [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); };

template <class H>
bool CanHandleEvent(const SceneObject* target) {
  return !detail::HandlersOf<H>(target).empty();
}

// Calls fn on every handler of target; true when there was one. A handler that throws is
// logged and the others still run.
template <class H>
bool Execute(SceneObject* target, BaseEventData& data, EventFunction<H> fn) {
  auto handlers = detail::HandlersOf<H>(target);
  for (auto& ref : handlers) {
    Component* c = ref.Get();
    if (!c || !detail::ShouldSendTo(c)) continue;
    Engine::Guard(c, "event", [&] { fn(*dynamic_cast<H*>(c), data); });
  }
  return !handlers.empty();
}

// The object at or above root that has a handler of that kind, or null.
template <class H>
SceneObject* GetEventHandler(SceneObject* root) {
  for (SceneObject* o = root; o;) {
    if (CanHandleEvent<H>(o)) return o;
    Transform* p = o->transform()->parent();
    o = p ? p->sceneObject() : nullptr;
  }
  return nullptr;
}

// Sends to the nearest object at or above root that handles it; returns that object.
template <class H>
SceneObject* ExecuteHierarchy(SceneObject* root, BaseEventData& data, EventFunction<H> fn) {
  SceneObject* target = GetEventHandler<H>(root);
  if (target) Execute(target, data, fn);
  return target;
}

}  // namespace engine::ExecuteEvents

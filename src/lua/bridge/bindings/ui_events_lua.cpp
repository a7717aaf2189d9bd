// Bindings of the pointer event system: the event records handed to handlers (and to
// scripts through the host's listeners), raycast hits and the event system itself.
#include <vector>

#include "engine/ui/base_event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/bindings/enum_table.h"
#include "lua/bridge/lua_class.h"

namespace {

using engine::BaseEventData;
using engine::EventSystem;
using engine::PointerEventData;
using engine::RaycastResult;

}  // namespace

// RaycastResult is bound without a base class and without any setter, so a script can inspect a
// hit but cannot edit it. The fields are read from the record itself, while isValid goes through a
// getter function.
HOST_LUA_BINDING(EngineUiEventData, luab::kBindEngineCore) {
  // Hits are copies: a script keeps what the record said when it read it.
  luab::Class<RaycastResult>(L, "RaycastResult")
      .ReadOnlyField("gameObject", &RaycastResult::gameObject)
      .ReadOnlyField("module", &RaycastResult::module)
      .ReadOnlyField("screenPosition", &RaycastResult::screenPosition)
      .ReadOnlyField("sortingOrder", &RaycastResult::sortingOrder)
      .ReadOnlyField("index", &RaycastResult::index)
      .Property("isValid", &RaycastResult::isValid);

  // The used flag has only a getter, so a script calls Use or Reset instead of assigning it. In
  // this class, selectedObject is the one property with a setter.
  luab::Class<BaseEventData, engine::Object>(L, "BaseEventData")
      .Property("eventSystem", &BaseEventData::eventSystem)
      .Property("selectedObject", &BaseEventData::selectedObject, &BaseEventData::set_selectedObject)
      .Property("used", &BaseEventData::used)
      .Method("Use", &BaseEventData::Use)
      .Method("Reset", &BaseEventData::Reset);
}

// PointerEventData names BaseEventData as its base, and that base is bound under kBindEngineCore,
// a different phase from this one. Look at both bindings together before moving either class.
HOST_LUA_BINDING(EngineUiPointerEventData, luab::kBindEngineDerived) {
  // Members bound with Field are written straight into the record, while assigning pointerPress
  // runs set_pointerPress. The hovered lambda returns its list by value, so a script that edits
  // the list it got leaves the record's own list as it was. The two raycast members can be read
  // but not replaced.
  luab::Class<PointerEventData, BaseEventData>(L, "PointerEventData")
      .Field("pointerId", &PointerEventData::pointerId)
      .Field("button", &PointerEventData::button)
      .Field("position", &PointerEventData::position)
      .Field("delta", &PointerEventData::delta)
      .Field("pressPosition", &PointerEventData::pressPosition)
      .ReadOnlyField("pointerCurrentRaycast", &PointerEventData::pointerCurrentRaycast)
      .ReadOnlyField("pointerPressRaycast", &PointerEventData::pointerPressRaycast)
      .Field("pointerEnter", &PointerEventData::pointerEnter)
      .Field("rawPointerPress", &PointerEventData::rawPointerPress)
      .Field("pointerDrag", &PointerEventData::pointerDrag)
      .Property("hovered", [](PointerEventData& e) { return e.hovered; })
      .Field("eligibleForClick", &PointerEventData::eligibleForClick)
      .Field("dragging", &PointerEventData::dragging)
      .Field("useDragThreshold", &PointerEventData::useDragThreshold)
      .Field("clickCount", &PointerEventData::clickCount)
      .Field("clickTime", &PointerEventData::clickTime)
      .Property("pointerPress", &PointerEventData::pointerPress, &PointerEventData::set_pointerPress)
      .Property("lastPress", &PointerEventData::lastPress)
      .Property("enterEventCamera", &PointerEventData::enterEventCamera)
      .Property("pressEventCamera", &PointerEventData::pressEventCamera)
      .Method("IsPointerMoving", &PointerEventData::IsPointerMoving);
  // These rows are typed by hand, so a button added to the engine enum stays unknown to scripts
  // until it gets a row here.
  luab::BindEnum<engine::InputButton>(L, "PointerEventData.InputButton",
                                      {{"Left", engine::InputButton::Left},
                                       {"Right", engine::InputButton::Right},
                                       {"Middle", engine::InputButton::Middle}});
}

HOST_LUA_BINDING(EngineUiEventSystem, luab::kBindEngineLeaf) {
  // The current event system is reached through the class, the other members through an instance.
  // The SetSelectedGameObject lambda fixes the call to its one-argument form.
  luab::Class<EventSystem, engine::Behaviour>(L, "EventSystem")
      .StaticProperty("current", &EventSystem::current)
      .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::set_pixelDragThreshold)
      .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
      .Property("alreadySelecting", &EventSystem::alreadySelecting)
      .Property("pointerEventData", &EventSystem::pointerEventData)
      .Method("SetSelectedGameObject",
              [](EventSystem& es, engine::SceneObject* selected) { es.SetSelectedGameObject(selected); })
      .Method("IsPointerOverUI", &EventSystem::IsPointerOverUI)
      .Method("RaycastAll", [](EventSystem& es, PointerEventData& eventData) {
        // RaycastAll fills a vector passed by reference. A new one for each call keeps hits from
        // an earlier query out of the result.
        std::vector<RaycastResult> hits;
        es.RaycastAll(eventData, hits);
        // Returned by value, so the script gets its own list, which is empty if the raycast added
        // nothing.
        return hits;
      });
}

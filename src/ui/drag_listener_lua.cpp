/*
 * Opens DragListener to scripts: Get finds or adds the listener on an object or on a component's
 * object, and the handler fields then receive its events.
 */
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_event_data.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/drag_listener.h"

HOST_LUA_BINDING(DragListener, luab::kBindHost) {
  using host::DragListener;
  // The On... methods run the same code as real events, so a script can forward a record from
  // another object. Setting parent before the first handled drag chooses the rectangle that pos is
  // measured in.
  luab::Class<DragListener, engine::Behaviour>(L, "DragListener")
      .Static("Get", [](engine::SceneObject* go) { return DragListener::Get(go); })
      .Static("Get", [](engine::Component* target) { return DragListener::Get(target); })
      .Method("OnBeginDrag", [](DragListener& l, engine::PointerEventData& e) { l.OnBeginDrag(e); })
      .Method("OnDrag", [](DragListener& l, engine::PointerEventData& e) { l.OnDrag(e); })
      .Method("OnEndDrag", [](DragListener& l, engine::PointerEventData& e) { l.OnEndDrag(e); })
      .Method("OnDrop", [](DragListener& l, engine::PointerEventData& e) { l.OnDrop(e); })
      .Field("onBeginDrag", &DragListener::onBeginDrag)
      .Field("onDrag", &DragListener::onDrag)
      .Field("onEndDrag", &DragListener::onEndDrag)
      .Field("onDrop", &DragListener::onDrop)
      .Field("parent", &DragListener::parent)
      .Field("pos", &DragListener::pos);
}

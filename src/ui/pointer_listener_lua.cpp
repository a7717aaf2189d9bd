/*
 * Makes the pointer listener usable from Lua: a script obtains one with Get, then assigns its
 * functions to the two handle fields. The four Get forms differ by argument type and by whether a
 * data value follows.
 */
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_event_data.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/pointer_listener.h"

HOST_LUA_BINDING(PointerListener, luab::kBindHost) {
  using host::PointerListener;
  // The two event methods are bound as well, so a script holding an event record can run the same
  // notification path itself.
  luab::Class<PointerListener, engine::Behaviour>(L, "PointerListener")
      .Static("Get", [](engine::SceneObject* go) { return PointerListener::Get(go); })
      .Static("Get", [](engine::Component* target) { return PointerListener::Get(target); })
      .Static("Get",
              [](engine::SceneObject* go, host::LuaValue data) { return PointerListener::Get(go, std::move(data)); })
      .Static("Get", [](engine::Component* target, host::LuaValue data) {
        return PointerListener::Get(target, std::move(data));
      })
      .Method("OnPointerDown", [](PointerListener& l, engine::PointerEventData& e) { l.OnPointerDown(e); })
      .Method("OnPointerUp", [](PointerListener& l, engine::PointerEventData& e) { l.OnPointerUp(e); })
      .Field("PointerDown", &PointerListener::PointerDown)
      .Field("PointerUp", &PointerListener::PointerUp)
      .Field("data", &PointerListener::data);
}

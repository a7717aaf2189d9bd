/*
 * Opens LuaListener to scripts, which attach it with Get, set the handlers and may leave any value
 * in data to get back with each call.
 */
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_event_data.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/lua_listener.h"

HOST_LUA_BINDING(LuaListener, luab::kBindHost) {
  using host::LuaListener;
  // Get with a data argument overwrites what the listener held, even with nil; without one the
  // stored data stays.
  luab::Class<LuaListener, engine::Behaviour>(L, "LuaListener")
      .Static("Get", [](engine::SceneObject* go) { return LuaListener::Get(go); })
      .Static("Get", [](engine::Component* target) { return LuaListener::Get(target); })
      .Static("Get", [](engine::SceneObject* go, host::LuaValue data) { return LuaListener::Get(go, std::move(data)); })
      .Static("Get",
              [](engine::Component* target, host::LuaValue data) { return LuaListener::Get(target, std::move(data)); })
      .Method("OnPointerClick", [](LuaListener& l, engine::PointerEventData& e) { l.OnPointerClick(e); })
      .Field("onStart", &LuaListener::onStart)
      .Field("onDestroy", &LuaListener::onDestroy)
      .Field("onClick", &LuaListener::onClick)
      .Field("data", &LuaListener::data);
}

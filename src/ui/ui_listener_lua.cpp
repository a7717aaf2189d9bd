/*
 * Exposes the listener to Lua scripts. One name, Get, covers four native overloads: a scene object
 * or a component as target, each with or without data. A script gets the listener first and then
 * assigns its callbacks through the bound fields.
 */
#include "engine/core/scene_object.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_listener.h"

HOST_LUA_BINDING(UIListener, luab::kBindHost) {
  using host::UIListener;
  luab::Class<UIListener, engine::Behaviour>(L, "UIListener")
      .Static("Get", [](engine::SceneObject* go) { return UIListener::Get(go); })
      .Static("Get", [](engine::Component* target) { return UIListener::Get(target); })
      .Static("Get", [](engine::SceneObject* go, host::LuaValue data) { return UIListener::Get(go, std::move(data)); })
      .Static("Get",
              [](engine::Component* target, host::LuaValue data) { return UIListener::Get(target, std::move(data)); })
      .Field("onChange", &UIListener::onChange)
      .Field("onSubmit", &UIListener::onSubmit)
      .Field("data", &UIListener::data);
}

/*
 * Exposes option editing, refreshing and event routing of the dropdown helper to Lua. Optional
 * arguments become separate overloads, and indexes pass through unchanged, so scripts count
 * options from 0 here.
 */
#include "engine/assets/sprite.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_dropdown.h"

HOST_LUA_BINDING(UIDropdown, luab::kBindHost) {
  using host::UIDropdown;
  luab::Class<UIDropdown, engine::Behaviour>(L, "UIDropdown")
      .Method("AddOption", [](UIDropdown& d, std::string text) { d.AddOption(text); })
      .Method("AddOption", [](UIDropdown& d, std::string text, engine::Sprite* sprite) { d.AddOption(text, sprite); })
      .Method("RemoveOption", [](UIDropdown& d, std::string text) { d.RemoveOption(text); })
      .Method("Clear", [](UIDropdown& d) { d.Clear(); })
      .Method("Refresh", [](UIDropdown& d) { d.Refresh(); })
      .Method("AddEvent", [](UIDropdown& d, luab::LuaFunction func) { d.AddEvent(std::move(func), {}); })
      .Method("AddEvent", [](UIDropdown& d, luab::LuaFunction func, luab::LuaFunction brocast) {
        // The shorter form above passes an empty second handle, which leaves the control's current
        // brocast in place; this one replaces it when the handle is set.
        d.AddEvent(std::move(func), std::move(brocast));
      })
      .Method("ShowDropItem", [](UIDropdown& d, int index) { d.ShowDropItem(index); })
      .Field("func", &UIDropdown::func);
}

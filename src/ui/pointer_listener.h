// PointerListener: tells a script about presses and releases on its object:
// PointerDown(object, record, data) and PointerUp(object, record, data).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "lua/bridge/lua_function.h"
#include "ui/lua_value.h"

namespace host {

class PointerListener : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  const char* TypeName() const override { return "PointerListener"; }

  // The listener of the target's object, added when it has none; the data forms replace
  // its data first.
  static PointerListener* Get(engine::SceneObject* go);
  static PointerListener* Get(engine::Component* target);
  static PointerListener* Get(engine::SceneObject* go, LuaValue data);
  static PointerListener* Get(engine::Component* target, LuaValue data);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  luab::LuaFunction PointerDown;
  luab::LuaFunction PointerUp;
  LuaValue data;

 protected:
  // Releases both handles; the data stays.
  void OnDestroy() override;
};

}  // namespace host

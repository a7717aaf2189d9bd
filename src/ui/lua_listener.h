// LuaListener: tells a script about the start, the destruction and the clicks of its
// object: onStart(data) on the first frame, onDestroy(data) when destroyed, and
// onClick(object, data, pointer event record) for each click.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "lua/bridge/lua_function.h"
#include "ui/lua_value.h"

namespace host {

class LuaListener : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  const char* TypeName() const override { return "LuaListener"; }

  // The listener of the target's object, added when it has none; the data forms replace
  // its data first.
  static LuaListener* Get(engine::SceneObject* go);
  static LuaListener* Get(engine::Component* target);
  static LuaListener* Get(engine::SceneObject* go, LuaValue data);
  static LuaListener* Get(engine::Component* target, LuaValue data);

  void OnPointerClick(engine::PointerEventData& eventData) override;

  luab::LuaFunction onStart;
  luab::LuaFunction onDestroy;
  luab::LuaFunction onClick;
  LuaValue data;

 protected:
  void Start() override;
  // Calls onDestroy(data) once, then releases every handle and the data.
  void OnDestroy() override;
};

}  // namespace host

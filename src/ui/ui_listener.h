// UIListener: forwards the value changes of the control on its object to script
// functions: onChange(new value, data) and, for input fields, onSubmit(final text, data).
//
// The control is found once, on the listener's first frame: the first of input field,
// slider, toggle, scroll view and dropdown on the object. An input field is wired only for
// the handles set at that moment; the other controls are always wired and the handle is
// read when the event fires, so one assigned later is used.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "lua/bridge/lua_function.h"
#include "ui/lua_value.h"

namespace host {

class UIListener : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIListener"; }

  // The listener of the target's object, added when it has none; the data forms replace
  // its data first.
  static UIListener* Get(engine::SceneObject* go);
  static UIListener* Get(engine::Component* target);
  static UIListener* Get(engine::SceneObject* go, LuaValue data);
  static UIListener* Get(engine::Component* target, LuaValue data);

  luab::LuaFunction onChange;
  luab::LuaFunction onSubmit;
  LuaValue data;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  template <class V>
  void Send(bool submit, const V& value);
  void Wire();

  std::function<void()> mUnwire;
};

}  // namespace host

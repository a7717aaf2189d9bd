/*
 * Passes an object's start, clicks and destruction to script functions, together with the data
 * value a script left on the listener. Get finds or adds the listener, and its two-argument forms
 * also store that data.
 */
#include "ui/lua_listener.h"

#include "engine/core/component_registry.h"
#include "engine/ui/pointer_event_data.h"
#include "ui/component_get.h"

HOST_REGISTER_COMPONENT(host::LuaListener, "LuaListener", );

namespace host {

LuaListener* LuaListener::Get(engine::SceneObject* go) { return GetOrAddComponent<LuaListener>(go); }
LuaListener* LuaListener::Get(engine::Component* target) { return GetOrAddComponent<LuaListener>(target); }

LuaListener* LuaListener::Get(engine::SceneObject* go, LuaValue value) {
  LuaListener* l = Get(go);
  // An existing listener's old data is replaced; for a null target the value is simply dropped.
  if (l) l->data = std::move(value);
  return l;
}

LuaListener* LuaListener::Get(engine::Component* target, LuaValue value) {
  LuaListener* l = Get(target);
  if (l) l->data = std::move(value);
  return l;
}

// Each call works on copies of the handle and the data: the script may destroy this
// listener while it runs.
void LuaListener::Start() {
  if (!onStart) return;
  luab::LuaFunction fn = onStart;
  LuaValue d = data;
  fn.Call(d);
}

void LuaListener::OnPointerClick(engine::PointerEventData& eventData) {
  if (!onClick) return;
  luab::LuaFunction fn = onClick;
  LuaValue d = data;
  fn.Call(sceneObject(), d, &eventData);
}

void LuaListener::OnDestroy() {
  if (onDestroy) {
    luab::LuaFunction fn = onDestroy;
    LuaValue d = data;
    fn.Call(d);
  }
  // Released only after the onDestroy call, which still needs its handle and data; from here on
  // this listener holds no script references.
  onDestroy.Dispose();
  onStart.Dispose();
  onClick.Dispose();
  data = LuaValue();
}

}  // namespace host

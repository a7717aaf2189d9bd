// Script handles of the engine's events (engine::Event<Args...>), so that scripts write
//
//   button.onClick:AddListener(function() ... end)     -- returns an id
//   slider.onValueChanged:RemoveListener(id)
//   toggle.onValueChanged:RemoveAllListeners()
//
// A handle holds the event's owner weakly: once the owner is destroyed, every use raises
// "attempt to use an event of a destroyed <Type>". Script listeners are LuaFunction
// handles inside the event's std::function, so they are released with the event.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "lua/bridge/lua_class.h"
#include "lua/bridge/lua_function.h"
#include "lua/bridge/lua_runtime.h"

namespace luab {

template <class... Args>
class EventHandle {
 public:
  using EventType = engine::Event<Args...>;

  EventHandle(engine::Object* owner, EventType* event)
      : mOwner(owner), mEvent(event), mOwnerType(owner ? owner->TypeName() : "object") {}

  EventType& event() const {
    if (!mOwner.Get()) throw Error(std::string("attempt to use an event of a destroyed ") + mOwnerType);
    return *mEvent;
  }

 private:
  engine::Ref<engine::Object> mOwner;
  EventType* mEvent;        // a member of the owner, reached only while the owner lives
  const char* mOwnerType;   // TypeName() texts are literals
};

// A getter for Class::Property that hands scripts the handle of an event member.
template <class T, class... Args>
auto EventGetter(engine::Event<Args...> T::*member) {
  return [member](T& self) { return EventHandle<Args...>(&self, &(self.*member)); };
}

// Binds the handle class of one event signature under `name`.
template <class... Args>
void BindEventHandle(lua_State* L, const std::string& name) {
  using H = EventHandle<Args...>;
  Class<H>(L, name)
      .Method("AddListener",
              [](H& h, LuaFunction fn) {
                if (!fn) throw ArgError(2, "function", "nil");
                return h.event().AddListener([fn](Args... args) { fn.Call(args...); });
              })
      .Method("RemoveListener", [](H& h, engine::ListenerId id) { h.event().RemoveListener(id); })
      .Method("RemoveAllListeners", [](H& h) { h.event().RemoveAllListeners(); })
      .Method("Invoke", [](H& h, std::decay_t<Args>... args) { h.event().Invoke(args...); })
      .Property("listenerCount", [](H& h) { return h.event().listenerCount(); });
}

}  // namespace luab

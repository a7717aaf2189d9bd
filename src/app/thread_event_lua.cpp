// Script access to thread events: a key and its parameters, made by a script for the
// thread manager.
#include <memory>
#include <string>
#include <vector>

#include "app/thread_event.h"
#include "app/thread_param_lua.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

HOST_LUA_BINDING(ThreadEvent, luab::kBindHost) {
  using host::ThreadEvent;
  using host::ThreadParam;
  luab::Class<ThreadEvent>(L, "ThreadEvent")
      .Static("New", [] { return std::make_shared<ThreadEvent>(); })
      .Static("New",
              [](std::string key, std::vector<ThreadParam> params) {
                auto ev = std::make_shared<ThreadEvent>();
                ev->Key = std::move(key);
                for (ThreadParam& p : params) ev->evParams.push_back(std::move(p.value));
                return ev;
              })
      .Field("Key", &ThreadEvent::Key)
      .Property(
          "evParams",
          [](ThreadEvent& ev) {
            std::vector<ThreadParam> out;
            for (const auto& v : ev.evParams) out.push_back({v});
            return out;
          },
          [](ThreadEvent& ev, std::vector<ThreadParam> params) {
            ev.evParams.clear();
            for (ThreadParam& p : params) ev.evParams.push_back(std::move(p.value));
          });
}

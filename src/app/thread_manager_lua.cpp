// Script access to the thread manager's event queue. The worker thread never calls into
// Lua: a script's callback gets its reports on the main thread, in the manager's frame
// update.
#include <memory>

#include "app/noti_data.h"
#include "app/thread_event.h"
#include "app/thread_manager.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "lua/bridge/lua_function.h"

HOST_LUA_BINDING(ThreadManager, luab::kBindHost) {
  using host::ThreadManager;
  luab::Class<ThreadManager, host::Manager>(L, "ThreadManager")
      .Method("AddEvent", [](ThreadManager& m, host::ThreadEvent& ev, luab::LuaFunction func) {
        m.AddEventOnMainThread(ev, [func](const host::NotiData& data) { func.Call(data); });
      });
}

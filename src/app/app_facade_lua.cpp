// Script access to the facade: the main object and the managers by type name, for the
// managers that LuaHelper does not give (the timer and thread managers, for instance).
#include <string_view>

#include "app/app_facade.h"
#include "app/game_manager.h"
#include "app/thread_manager.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "lua/lua_manager.h"
#include "managers/asset_manager.h"
#include "managers/audio_manager.h"
#include "managers/lang_manager.h"
#include "managers/layer_manager.h"
#include "managers/network_manager.h"
#include "managers/pool_manager.h"
#include "managers/timer_manager.h"

namespace {

template <class... M>
host::Manager* ManagerNamed(std::string_view name) {
  host::Manager* found = nullptr;
  ((found = found ? found : name == M::kTypeName ? host::AppFacade::Instance().GetManager<M>() : nullptr), ...);
  return found;
}

}  // namespace

HOST_LUA_BINDING(AppFacade, luab::kBindHost) {
  luab::Module(L, "AppFacade")
      .Variable("MainObject", [] { return host::AppFacade::Instance().MainObject(); })
      // The manager registered under that type name, nil when none is.
      .Function("GetManager", [](std::string_view name) {
        using namespace host;
        return ManagerNamed<LangManager, LayerManager, AssetManager, LuaManager, AudioManager, TimerManager,
                            NetworkManager, ThreadManager, PoolManager, GameManager>(name);
      });
}

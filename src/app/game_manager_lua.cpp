// Script access to the update manager: the progress report of the preload view, and the
// restart and repair of the game.
#include "app/game_manager.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

HOST_LUA_BINDING(GameManager, luab::kBindHost) {
  using host::GameManager;
  luab::Class<GameManager, host::Manager>(L, "GameManager")
      .Method("UpdateView", &GameManager::UpdateView)
      .Method("ExitGame", &GameManager::ExitGame)
      .Method("RepairGame", &GameManager::RepairGame);
}

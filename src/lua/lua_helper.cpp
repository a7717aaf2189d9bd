/*
 * Each getter asks the AppFacade singleton for the manager of one type and passes on whatever
 * pointer it returns. Nothing is cached here, so every call repeats the lookup. GetType is defined
 * in lua_helper_lua.cpp, next to the code that exposes these getters to scripts.
 */
#include "lua/lua_helper.h"

#include "app/app_facade.h"
#include "app/game_manager.h"
#include "managers/asset_manager.h"
#include "managers/audio_manager.h"
#include "managers/lang_manager.h"
#include "managers/layer_manager.h"
#include "managers/network_manager.h"

namespace host {

LangManager* LuaHelper::GetLangManager() { return AppFacade::Instance().GetManager<LangManager>(); }
LayerManager* LuaHelper::GetLayerManager() { return AppFacade::Instance().GetManager<LayerManager>(); }
AssetManager* LuaHelper::GetAssetManager() { return AppFacade::Instance().GetManager<AssetManager>(); }
NetworkManager* LuaHelper::GetNetManager() { return AppFacade::Instance().GetManager<NetworkManager>(); }
AudioManager* LuaHelper::GetAudioManager() { return AppFacade::Instance().GetManager<AudioManager>(); }
GameManager* LuaHelper::GetGameManager() { return AppFacade::Instance().GetManager<GameManager>(); }

}  // namespace host

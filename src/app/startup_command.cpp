#include "app/startup_command.h"

#include "app/app_facade.h"
#include "app/noti_const.h"
#include "app/preload_mediator.h"
#include "engine/core/engine.h"
#include "lua/lua_manager.h"
#include "managers/asset_manager.h"
#include "managers/audio_manager.h"
#include "managers/lang_manager.h"
#include "managers/network_manager.h"
#include "managers/util.h"

namespace host {

void StartupCommand::Execute(const engine::Notification&) {
  AppFacade& app = AppFacade::Instance();
  Util::Log("App Startup...");
  LangManager* lang = app.GetManager<LangManager>();
  LuaManager* lua = app.GetManager<LuaManager>();
  AssetManager* assets = app.GetManager<AssetManager>();
  NetworkManager* network = app.GetManager<NetworkManager>();
  AudioManager* audio = app.GetManager<AudioManager>();
  if (lang) lang->Initialize();
  if (assets) assets->Initialize();
  if (lua) lua->Initialize();
  if (network) network->Initialize();
  if (audio) audio->Initialize();
  if (auto mediator = app.RetrieveMediator(PreloadMediator::NAME)) {
    if (auto* view = dynamic_cast<PreloadView*>(mediator->viewComponent())) engine::Destroy(view->sceneObject());
    app.RemoveMediator(PreloadMediator::NAME);
  }
}

}  // namespace host

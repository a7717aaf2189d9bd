#include "app/preload_command.h"

#include "app/app_facade.h"
#include "app/noti_const.h"
#include "app/game_manager.h"
#include "app/preload_mediator.h"
#include "app/preload_view.h"
#include "app/thread_manager.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_loader.h"
#include "lua/lua_manager.h"
#include "managers/asset_manager.h"
#include "managers/audio_manager.h"
#include "managers/lang_manager.h"
#include "managers/layer_manager.h"
#include "managers/network_manager.h"
#include "managers/pool_manager.h"
#include "managers/timer_manager.h"
#include "managers/util.h"

namespace host {

void PreloadCommand::Execute(const engine::Notification&) {
  AppFacade& app = AppFacade::Instance();
  LayerManager* layers = app.AddManager<LayerManager>();
  if (const engine::Template* tpl = engine::Resources::LoadTemplate("PreloadView")) {
    if (PreloadView* view = Util::AddChild<PreloadView>(layers->UIRoot(), tpl))
      app.RegisterMediator(std::make_shared<PreloadMediator>(view));
  }
  app.AddManager<LangManager>();
  app.AddManager<AssetManager>();
  app.AddManager<LuaManager>();
  app.AddManager<AudioManager>();
  app.AddManager<TimerManager>();
  app.AddManager<NetworkManager>();
  app.AddManager<ThreadManager>();
  app.AddManager<PoolManager>();
  app.AddManager<GameManager>();
}

}  // namespace host

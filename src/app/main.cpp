#include "app/main.h"

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/mix_helper.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/streaming_assets.h"
#include "platform/sdk_adapter.h"

namespace host {

HOST_REGISTER_COMPONENT(Main, "Main");

// A failure of the name table (unreadable or not deciphering) escapes to the engine, which
// logs it as an error of this step; the start goes no further.
void Main::Start() {
  AppFacade& facade = AppFacade::Instance();
  // A reloaded first scene brings a second entry component; the first one's managers stay.
  if (facade.MainObject()) {
    engine::Destroy(sceneObject());
    return;
  }
  engine::Engine& eng = engine::Engine::Get();

  SDKAdapter::GetInstance();

  AppConst::AppID = eng.app().identifier;
  eng.streamingAssets().Initialize(eng.app().streamingAssetsPath);
  MixHelper::Initialize();
  eng.app().screen.sleepTimeout = engine::kSleepTimeoutNever;
  eng.app().targetFrameRate = AppConst::GameFrameRate;
  facade.Startup(sceneObject());
}

}  // namespace host

#include "app/app_facade.h"

#include <mutex>

#include "app/noti_const.h"
#include "app/preload_command.h"
#include "app/preload_mediator.h"
#include "app/splash_command.h"
#include "app/startup_command.h"

namespace host {

AppFacade& AppFacade::Instance() {
  // Read the slot; when empty, take the framework's lock, read again and create only when
  // still empty. A failed creation releases the lock and passes its error on.
  Facade* current = InstanceSlot().load(std::memory_order_acquire);
  if (!current) {
    std::lock_guard<std::mutex> lock(InstanceLock());
    current = InstanceSlot().load(std::memory_order_relaxed);
    if (!current) {
      auto created = std::make_unique<AppFacade>();
      created->InitializeFacade();
      current = created.release();
      InstanceSlot().store(current, std::memory_order_release);
    }
  }
  auto* typed = dynamic_cast<AppFacade*>(current);
  if (!typed) throw std::logic_error("the facade instance is not the application facade");
  return *typed;
}

void AppFacade::InitializeController() {
  Facade::InitializeController();
  RegisterStartCommands();
}

void AppFacade::RegisterStartCommands() {
  RegisterCommand<SplashCommand>(NotiConst::SPLASH);
  RegisterCommand<PreloadCommand>(NotiConst::PRELOAD);
  RegisterCommand<StartupCommand>(NotiConst::STARTUP);
}

void AppFacade::Startup(engine::SceneObject* main) {
  mMainObject = main;
  SendNotification(NotiConst::SPLASH);
}

void AppFacade::ResetForTesting() {
  AppFacade& facade = Instance();
  facade.mManagers.clear();
  facade.mMainObject.Reset();
  facade.RemoveMediator(PreloadMediator::NAME);
  facade.RegisterStartCommands();
}

}  // namespace host

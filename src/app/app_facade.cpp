#include "app/app_facade.h"

#include <mutex>

#include "app/noti_const.h"

namespace host {

namespace {
std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::string, AppFacade::CommandFactory>& Factories() {
  static std::map<std::string, AppFacade::CommandFactory> factories;
  return factories;
}
AppFacade::CommandFactory FactoryOf(const std::string& name) {
  std::lock_guard<std::mutex> lock(FactoryLock());
  auto it = Factories().find(name);
  return it == Factories().end() ? nullptr : it->second;
}
}  // namespace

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
  for (const char* name : {NotiConst::SPLASH, NotiConst::PRELOAD, NotiConst::STARTUP}) {
    std::string key = name;
    RegisterCommand(key, [key]() -> std::unique_ptr<engine::Command> {
      CommandFactory factory = FactoryOf(key);
      return factory ? factory() : nullptr;
    });
  }
}

void AppFacade::SetCommandFactory(const std::string& notificationName, CommandFactory factory) {
  std::lock_guard<std::mutex> lock(FactoryLock());
  if (factory)
    Factories()[notificationName] = std::move(factory);
  else
    Factories().erase(notificationName);
}

void AppFacade::Startup(engine::SceneObject* main) {
  mMainObject = main;
  SendNotification(NotiConst::SPLASH);
}

void AppFacade::ResetForTesting() {
  AppFacade& facade = Instance();
  facade.mManagers.clear();
  facade.mMainObject.Reset();
}

}  // namespace host

// The application facade: the one object through which commands are sent and managers
// found. Managers are components on one scene object, the main object, kept by type name.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "app/manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/services/facade/facade.h"

namespace host {

class AppFacade : public engine::Facade {
 public:
  using CommandFactory = engine::Controller::CommandFactory;

  // The process-wide facade, created on first use under the framework's lock.
  static AppFacade& Instance();

  // Stores main as the main object and sends "Splash".
  void Startup(engine::SceneObject* main);
  // Null before Startup (or once the object is gone).
  engine::SceneObject* MainObject() const { return mMainObject.Get(); }

  // The manager of type T, added to the main object first when absent. Its creation step
  // runs before this returns. Throws std::logic_error without a main object and
  // std::bad_cast when the name is held by a component that is not a T.
  template <class T>
  T* AddManager() {
    if (T* found = GetManager<T>()) return found;
    engine::SceneObject* main = MainObject();
    if (!main) throw std::logic_error(std::string("AddManager<") + T::kTypeName + ">: no main object");
    T* added = main->AddComponent<T>();
    mManagers[T::kTypeName] = engine::Ref<engine::Component>(added);
    return added;
  }
  // Null when none was added (or it was destroyed).
  template <class T>
  T* GetManager() const {
    auto it = mManagers.find(T::kTypeName);
    if (it == mManagers.end() || !it->second) return nullptr;
    T* typed = dynamic_cast<T*>(it->second.Get());
    if (!typed) throw std::bad_cast();
    return typed;
  }
  // Destroys the manager component at the end of the frame and forgets it.
  template <class T>
  void RemoveManager() {
    auto it = mManagers.find(T::kTypeName);
    if (it == mManagers.end()) return;
    if (engine::Component* component = it->second.Get()) engine::Destroy(component);
    mManagers.erase(it);
  }

  // Test only: forgets the managers, the main object and the preload mediator, and puts
  // the start commands back, so a test starts as a fresh process. Tests replace a command
  // with RegisterCommand(name, factory).
  static void ResetForTesting();

 protected:
  // Registers "Splash", "Preload" and "Startup" after the framework's own set-up.
  void InitializeController() override;

 private:
  void RegisterStartCommands();

 public:

 private:
  std::map<std::string, engine::Ref<engine::Component>> mManagers;
  engine::Ref<engine::SceneObject> mMainObject;
};

}  // namespace host

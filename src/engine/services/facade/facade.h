// The facade: one object through which an application sends notifications, registers
// commands, mediators and proxies. It owns the model, the view and the controller.
//
// Set-up is two-step because C++ does not dispatch virtual calls from a constructor:
// construct, then InitializeFacade(), which builds the model, the controller and the view
// through the virtual hooks. A derived facade registers its commands by overriding
// InitializeController() and calling the base version first.
//
// Process-wide instance: one slot and one static lock. GetOrCreate<T>() does the
// double-checked creation (read the slot; when empty take the lock, read again, create,
// initialise and store; the lock is released also when creation throws, and the exception
// passes on). A derived facade may do the same itself with InstanceLock() and
// InstanceSlot(). Nothing inside InitializeFacade() may ask for the instance: the lock is
// held and is not recursive.
//
// Notifications, registrations and lookups are for the main thread only; only creation of
// the instance is guarded.
#pragma once

#include <any>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/services/facade/controller.h"
#include "engine/services/facade/i_notifier.h"
#include "engine/services/facade/mediator.h"
#include "engine/services/facade/model.h"
#include "engine/services/facade/proxy.h"
#include "engine/services/facade/view.h"

namespace engine {

class Facade : public INotifier {
 public:
  Facade() = default;
  ~Facade() override;
  Facade(const Facade&) = delete;
  Facade& operator=(const Facade&) = delete;

  // Builds model, controller and view once; later calls do nothing.
  void InitializeFacade();

  static std::mutex& InstanceLock();
  static std::atomic<Facade*>& InstanceSlot();
  // The process-wide facade, or null before one is created.
  static Facade* Instance() { return InstanceSlot().load(std::memory_order_acquire); }
  // The process-wide facade as a T, created on first use. Throws std::logic_error when the
  // slot already holds a facade of another type.
  template <class T>
  static T& GetOrCreate();
  // Deletes the process-wide facade (for tests and orderly shutdown).
  static void DestroyInstance();

  // Commands.
  void RegisterCommand(const std::string& notificationName, Controller::CommandFactory factory);
  template <class T>
  void RegisterCommand(const std::string& notificationName) {
    RegisterCommand(notificationName, [] { return std::make_unique<T>(); });
  }
  void RemoveCommand(const std::string& notificationName);
  bool HasCommand(const std::string& notificationName) const;

  // Mediators.
  bool RegisterMediator(std::shared_ptr<Mediator> mediator);
  std::shared_ptr<Mediator> RetrieveMediator(const std::string& name) const;
  std::shared_ptr<Mediator> RemoveMediator(const std::string& name);
  bool HasMediator(const std::string& name) const;

  // Proxies.
  void RegisterProxy(std::shared_ptr<Proxy> proxy);
  std::shared_ptr<Proxy> RetrieveProxy(const std::string& name) const;
  std::shared_ptr<Proxy> RemoveProxy(const std::string& name);
  bool HasProxy(const std::string& name) const;

  void SendNotification(const std::string& name, std::any body = {}, const std::string& type = {}) override;
  void NotifyObservers(const Notification& notification);

 protected:
  virtual void InitializeModel();
  // Creates the controller (and the view it needs). Overrides call this first, then
  // register their commands.
  virtual void InitializeController();
  virtual void InitializeView();

  Model& model();
  View& view();
  Controller& controller();

 private:
  std::unique_ptr<Model> mModel;
  std::unique_ptr<View> mView;
  std::unique_ptr<Controller> mController;  // after mView: destroyed before it
  bool mInitialized = false;
};

template <class T>
T& Facade::GetOrCreate() {
  Facade* current = Instance();
  if (!current) {
    std::lock_guard<std::mutex> lock(InstanceLock());
    current = InstanceSlot().load(std::memory_order_relaxed);
    if (!current) {
      auto created = std::make_unique<T>();
      created->InitializeFacade();
      current = created.release();
      InstanceSlot().store(current, std::memory_order_release);
    }
  }
  T* typed = dynamic_cast<T*>(current);
  if (!typed) throw std::logic_error("the facade instance is of another type");
  return *typed;
}

}  // namespace engine

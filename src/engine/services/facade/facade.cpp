/*
 * Builds the model, view and controller in a fixed order and forwards the public calls to them.
 * Calls that change something go through the accessors, which run the set-up on demand, while
 * const lookups read the members directly. The static lock and slot hold the process-wide instance
 * apart from any facade constructed on its own.
 */
#include "engine/services/facade/facade.h"

namespace engine {

Facade::~Facade() = default;

// Function-local statics are initialised on first use, so the lock and the slot are ready even for
// static initialisers in other files.
std::mutex& Facade::InstanceLock() {
  static std::mutex lock;
  return lock;
}

std::atomic<Facade*>& Facade::InstanceSlot() {
  static std::atomic<Facade*> slot{nullptr};
  return slot;
}

void Facade::DestroyInstance() {
  std::lock_guard<std::mutex> lock(InstanceLock());
  // The slot is emptied before the delete, so destructors that call Instance() get null. They must
  // not call GetOrCreate(): it would try to take the lock still held here. Deleting null does
  // nothing.
  delete InstanceSlot().exchange(nullptr, std::memory_order_acq_rel);
}

void Facade::InitializeFacade() {
  if (mInitialized) return;
  // Set before the hooks run, so an accessor used inside a hook does not start the set-up again.
  mInitialized = true;
  InitializeModel();
  InitializeController();
  InitializeView();
}

void Facade::InitializeModel() {
  if (!mModel) mModel = std::make_unique<Model>(this);
}

void Facade::InitializeController() {
  // The controller keeps a reference to the view, so the view has to exist first; InitializeView
  // later finds it and leaves it alone.
  if (!mView) mView = std::make_unique<View>(this);
  if (!mController) mController = std::make_unique<Controller>(*mView, this);
}

void Facade::InitializeView() {
  if (!mView) mView = std::make_unique<View>(this);
}

// The accessors finish a set-up that was skipped, and fall back to the base hooks when a
// derived hook uses them before it has called its base.
Model& Facade::model() {
  if (!mInitialized) InitializeFacade();
  // The qualified name bypasses virtual dispatch. Calling the override here could recurse without
  // end when that override is what asked for the model.
  if (!mModel) Facade::InitializeModel();
  return *mModel;
}

View& Facade::view() {
  if (!mInitialized) InitializeFacade();
  if (!mView) Facade::InitializeView();
  return *mView;
}

Controller& Facade::controller() {
  if (!mInitialized) InitializeFacade();
  if (!mController) Facade::InitializeController();
  return *mController;
}

void Facade::RegisterCommand(const std::string& notificationName, Controller::CommandFactory factory) {
  controller().RegisterCommand(notificationName, std::move(factory));
}

void Facade::RemoveCommand(const std::string& notificationName) { controller().RemoveCommand(notificationName); }

// Before set-up this answers false rather than building anything; the other const lookups likewise
// report nothing found.
bool Facade::HasCommand(const std::string& notificationName) const {
  return mController && mController->HasCommand(notificationName);
}

bool Facade::RegisterMediator(std::shared_ptr<Mediator> mediator) { return view().RegisterMediator(std::move(mediator)); }

std::shared_ptr<Mediator> Facade::RetrieveMediator(const std::string& name) const {
  return mView ? mView->RetrieveMediator(name) : nullptr;
}

std::shared_ptr<Mediator> Facade::RemoveMediator(const std::string& name) { return view().RemoveMediator(name); }

bool Facade::HasMediator(const std::string& name) const { return mView && mView->HasMediator(name); }

void Facade::RegisterProxy(std::shared_ptr<Proxy> proxy) { model().RegisterProxy(std::move(proxy)); }

std::shared_ptr<Proxy> Facade::RetrieveProxy(const std::string& name) const {
  return mModel ? mModel->RetrieveProxy(name) : nullptr;
}

std::shared_ptr<Proxy> Facade::RemoveProxy(const std::string& name) { return model().RemoveProxy(name); }

bool Facade::HasProxy(const std::string& name) const { return mModel && mModel->HasProxy(name); }

void Facade::SendNotification(const std::string& name, std::any body, const std::string& type) {
  NotifyObservers(Notification(name, std::move(body), type));
}

void Facade::NotifyObservers(const Notification& notification) { view().NotifyObservers(notification); }

}  // namespace engine

// The view: keeps mediators by name and, for every notification name, the observers to
// tell (mediators that listed it, and the controller for command names).
//
// Observers of one name are told in the order they were registered. A handler may
// register or remove mediators and commands while a notification goes round: the round
// walks a snapshot, an observer removed during it is not told any more, one added during
// it is told from the next notification on, and a mediator stays alive until its own
// handler returns even when it removes itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/facade/mediator.h"
#include "engine/services/facade/notification.h"

namespace engine {

class Facade;

class View {
 public:
  using Handler = std::function<void(const Notification&)>;

  explicit View(Facade* facade = nullptr) : mFacade(facade) {}
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // context tells observers apart for RemoveObserver (a mediator, the controller).
  void RegisterObserver(const std::string& notificationName, Handler handler, const void* context);
  void RemoveObserver(const std::string& notificationName, const void* context);
  void NotifyObservers(const Notification& notification);

  // False (and nothing registered) when the mediator is null or its name is taken.
  bool RegisterMediator(std::shared_ptr<Mediator> mediator);
  // Null when none is registered under the name.
  std::shared_ptr<Mediator> RetrieveMediator(const std::string& name) const;
  bool HasMediator(const std::string& name) const { return mMediators.count(name) != 0; }
  // Stops its observers, forgets it, calls OnRemove and hands it back (null when absent).
  std::shared_ptr<Mediator> RemoveMediator(const std::string& name);

 private:
  struct Observer {
    Handler handler;
    const void* context;
    bool active = true;
  };

  Facade* mFacade;
  std::unordered_map<std::string, std::vector<std::shared_ptr<Observer>>> mObservers;
  std::unordered_map<std::string, std::shared_ptr<Mediator>> mMediators;
};

}  // namespace engine

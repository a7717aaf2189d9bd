// The controller: maps notification names to command factories. Each notification of a
// registered name creates a new command and executes it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/services/facade/command.h"

namespace engine {

class Facade;
class View;

class Controller {
 public:
  using CommandFactory = std::function<std::unique_ptr<Command>()>;

  Controller(View& view, Facade* facade) : mView(view), mFacade(facade) {}
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Registering a name again replaces its factory; the command still runs once per notification.
  void RegisterCommand(const std::string& notificationName, CommandFactory factory);
  template <class T>
  void RegisterCommand(const std::string& notificationName) {
    RegisterCommand(notificationName, [] { return std::make_unique<T>(); });
  }
  bool HasCommand(const std::string& notificationName) const { return mCommands.count(notificationName) != 0; }
  void RemoveCommand(const std::string& notificationName);
  // Creates and executes the command of the notification's name, when one is registered.
  void ExecuteCommand(const Notification& notification);

 private:
  View& mView;
  Facade* mFacade;
  std::unordered_map<std::string, CommandFactory> mCommands;
};

}  // namespace engine

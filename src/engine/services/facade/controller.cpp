/*
 * Ties command factories to the view: a registered name has one observer there, with the
 * controller as context, and the factory is looked up only when a notification arrives.
 */
#include "engine/services/facade/controller.h"

#include "engine/core/log.h"
#include "engine/services/facade/view.h"

namespace engine {

void Controller::RegisterCommand(const std::string& notificationName, CommandFactory factory) {
  if (!factory) return;
  // Tested before the map is written, since afterwards the name would always be found and no
  // observer added.
  if (!HasCommand(notificationName))
    mView.RegisterObserver(notificationName, [this](const Notification& n) { ExecuteCommand(n); }, this);
  mCommands[notificationName] = std::move(factory);
}

void Controller::RemoveCommand(const std::string& notificationName) {
  if (mCommands.erase(notificationName) == 0) return;
  mView.RemoveObserver(notificationName, this);
}

void Controller::ExecuteCommand(const Notification& notification) {
  auto it = mCommands.find(notification.name());
  if (it == mCommands.end()) return;
  const CommandFactory factory = it->second;  // the command may replace or remove its own entry
  std::unique_ptr<Command> command = factory();
  if (!command) {
    Log::Warning("Command for '" + notification.name() + "' could not be created");
    return;
  }
  // Must precede Execute, so that whatever the command sends goes through this facade.
  command->InitializeNotifier(mFacade);
  command->Execute(notification);
}

}  // namespace engine

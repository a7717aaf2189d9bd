// Base of commands, mediators and proxies: sends notifications through the facade that
// registered it, or through the process-wide facade when it was never registered.
#pragma once

#include "engine/services/facade/i_notifier.h"

namespace engine {

class Facade;

class Notifier : public INotifier {
 public:
  // Logs a warning and does nothing when there is no facade to send through.
  void SendNotification(const std::string& name, std::any body = {}, const std::string& type = {}) override;

  // Set by the framework when the object is registered or created by a command lookup.
  void InitializeNotifier(Facade* facade) { mFacade = facade; }
  // The registering facade, else the process-wide one (null when none exists).
  Facade* facade() const;

 private:
  Facade* mFacade = nullptr;
};

}  // namespace engine

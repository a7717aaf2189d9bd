/*
 * Resolves the facade on each send, so an object without its own can pick up a process-wide one
 * created later.
 */
#include "engine/services/facade/notifier.h"

#include "engine/core/log.h"
#include "engine/services/facade/facade.h"

namespace engine {

Facade* Notifier::facade() const { return mFacade ? mFacade : Facade::Instance(); }

void Notifier::SendNotification(const std::string& name, std::any body, const std::string& type) {
  Facade* target = facade();
  if (!target) {
    Log::Warning("Notification '" + name + "' not sent: there is no facade");
    return;
  }
  target->SendNotification(name, std::move(body), type);
}

}  // namespace engine

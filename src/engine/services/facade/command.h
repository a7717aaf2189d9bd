// A command: created afresh for each notification of the name it is registered under,
// executed once and dropped.
#pragma once

#include "engine/services/facade/notification.h"
#include "engine/services/facade/notifier.h"

namespace engine {

class Command : public Notifier {
 public:
  virtual ~Command() = default;
  virtual void Execute(const Notification& notification) = 0;
};

}  // namespace engine

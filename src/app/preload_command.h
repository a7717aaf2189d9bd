// "Preload": shows the preload view with its mediator and adds the managers in order;
// the update manager, added last, starts the update.
#pragma once

#include "engine/services/facade/command.h"

namespace host {

class PreloadCommand final : public engine::Command {
 public:
  void Execute(const engine::Notification& notification) override;
};

}  // namespace host

// "Startup": initialises the language, asset, Lua, network and audio managers once the
// data is current, and removes the preload view.
#pragma once

#include "engine/services/facade/command.h"

namespace host {

class StartupCommand final : public engine::Command {
 public:
  void Execute(const engine::Notification& notification) override;
};

}  // namespace host

// "Splash": sets up the UI layers and, in a build that shows it, fades the splash view
// in and out before "Preload".
#pragma once

#include "engine/services/facade/command.h"

namespace host {

class SplashCommand final : public engine::Command {
 public:
  void Execute(const engine::Notification& notification) override;
};

}  // namespace host

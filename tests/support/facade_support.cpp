/*
 * Registers a factory for a do-nothing command under the three start-up names and only then calls
 * Startup, so the empty commands are in place when the facade starts.
 */
#include "support/facade_support.h"

#include "app/app_facade.h"
#include "app/noti_const.h"

namespace testing_support {

namespace {
class NoCommand final : public engine::Command {
 public:
  void Execute(const engine::Notification&) override {}
};
}  // namespace

void StartFacadeWithoutRoad(engine::SceneObject* main) {
  host::AppFacade& app = host::AppFacade::Instance();
  for (const char* name : {host::NotiConst::SPLASH, host::NotiConst::PRELOAD, host::NotiConst::STARTUP})
    app.RegisterCommand(name, [] { return std::make_unique<NoCommand>(); });
  app.Startup(main);
}

}  // namespace testing_support

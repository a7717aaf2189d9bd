// Shows the update's progress notifications on the preload view.
#pragma once

#include "app/preload_view.h"
#include "engine/services/facade/mediator.h"

namespace host {

class PreloadMediator final : public engine::Mediator {
 public:
  static constexpr const char* NAME = "PreloadMediator";
  explicit PreloadMediator(PreloadView* view) : Mediator(NAME, view) {}

  PreloadView* view() const { return dynamic_cast<PreloadView*>(viewComponent()); }
  std::vector<std::string> ListNotificationInterests() const override;
  void HandleNotification(const engine::Notification& notification) override;
};

}  // namespace host

#include "app/preload_mediator.h"

#include "app/noti_const.h"

namespace host {

std::vector<std::string> PreloadMediator::ListNotificationInterests() const {
  return {NotiConst::UPDATE_PROGRESS, NotiConst::UPDATE_FINISH};
}

void PreloadMediator::HandleNotification(const engine::Notification& notification) {
  if (PreloadView* v = view()) v->SetData(notification.body());
}

}  // namespace host

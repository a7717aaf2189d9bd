// A mediator: stands between one view component and the rest of the application. It is
// registered with the facade under its name, lists the notification names it wants and
// handles them; OnRegister and OnRemove bracket its time in the view.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/services/facade/notification.h"
#include "engine/services/facade/notifier.h"

namespace engine {

class Mediator : public Notifier {
 public:
  explicit Mediator(std::string name, Object* viewComponent = nullptr)
      : mMediatorName(std::move(name)), mViewComponent(viewComponent) {}
  virtual ~Mediator() = default;

  const std::string& mediatorName() const { return mMediatorName; }
  // Null once the view component has been destroyed.
  Object* viewComponent() const { return mViewComponent.Get(); }
  void set_viewComponent(Object* view) { mViewComponent = Ref<Object>(view); }

  // Read once, when the mediator is registered.
  virtual std::vector<std::string> ListNotificationInterests() const { return {}; }
  virtual void HandleNotification(const Notification& /*notification*/) {}
  virtual void OnRegister() {}
  virtual void OnRemove() {}

 private:
  std::string mMediatorName;
  Ref<Object> mViewComponent;
};

}  // namespace engine

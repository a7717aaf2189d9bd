/*
 * Delivers notifications through shared observer records that carry an active flag. Removal clears
 * the flag as well as dropping the record, because a running NotifyObservers may still hold it in
 * its snapshot. Mediators use the same lists, with their own address as context.
 */
#include "engine/services/facade/view.h"

#include <algorithm>

namespace engine {

void View::RegisterObserver(const std::string& notificationName, Handler handler, const void* context) {
  mObservers[notificationName].push_back(std::make_shared<Observer>(Observer{std::move(handler), context}));
}

void View::RemoveObserver(const std::string& notificationName, const void* context) {
  auto it = mObservers.find(notificationName);
  if (it == mObservers.end()) return;
  auto& list = it->second;
  for (auto& observer : list)
    if (observer->context == context) observer->active = false;
  std::erase_if(list, [](const std::shared_ptr<Observer>& o) { return !o->active; });
  if (list.empty()) mObservers.erase(it);
}

void View::NotifyObservers(const Notification& notification) {
  auto it = mObservers.find(notification.name());
  if (it == mObservers.end()) return;
  // Copies the pointers, not the observers, so flags cleared during the round are seen here.
  // Walking the live list would break when a handler makes it grow or erases its map entry.
  const std::vector<std::shared_ptr<Observer>> snapshot = it->second;
  for (const auto& observer : snapshot)
    if (observer->active) observer->handler(notification);
}

bool View::RegisterMediator(std::shared_ptr<Mediator> mediator) {
  if (!mediator || HasMediator(mediator->mediatorName())) return false;
  mediator->InitializeNotifier(mFacade);
  mMediators.emplace(mediator->mediatorName(), mediator);
  // The handler holds the mediator weakly, so observer records do not extend its life; locking it
  // keeps it alive for the call.
  std::weak_ptr<Mediator> weak = mediator;
  // A name listed twice adds two observers, and the mediator is then told twice.
  for (const std::string& interest : mediator->ListNotificationInterests()) {
    RegisterObserver(
        interest,
        [weak](const Notification& n) {
          if (std::shared_ptr<Mediator> alive = weak.lock()) alive->HandleNotification(n);
        },
        mediator.get());
  }
  // Runs last, so a notification sent from this hook already reaches the mediator's own handler.
  mediator->OnRegister();
  return true;
}

std::shared_ptr<Mediator> View::RetrieveMediator(const std::string& name) const {
  auto it = mMediators.find(name);
  return it == mMediators.end() ? nullptr : it->second;
}

std::shared_ptr<Mediator> View::RemoveMediator(const std::string& name) {
  auto it = mMediators.find(name);
  if (it == mMediators.end()) return nullptr;
  std::shared_ptr<Mediator> mediator = it->second;
  mMediators.erase(it);
  // Every observer list may hold it; the interests it lists now need not match the old ones.
  for (auto o = mObservers.begin(); o != mObservers.end();) {
    // Emptied lists are erased during the walk, so the iterator moves on through the result of
    // erase.
    auto& list = o->second;
    for (auto& observer : list)
      if (observer->context == mediator.get()) observer->active = false;
    std::erase_if(list, [](const std::shared_ptr<Observer>& x) { return !x->active; });
    o = list.empty() ? mObservers.erase(o) : std::next(o);
  }
  // The name is free by now, so this hook may register another mediator under it.
  mediator->OnRemove();
  return mediator;
}

}  // namespace engine

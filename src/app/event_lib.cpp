/*
 * Keeps handlers in an immutable list behind an atomic shared pointer. Editors swap in a changed
 * copy, while Fire holds the list it loaded, so a handler may disconnect itself during the call.
 */
#include "app/event_lib.h"

#include <algorithm>

namespace host {

template <class Edit>
void EventLib::Replace(Edit edit) {
  std::shared_ptr<const List> current = mHandler.load();
  for (;;) {
    auto next = std::make_shared<List>(*current);
    if (!edit(*next)) return;
    std::shared_ptr<const List> replacement = std::move(next);
    // On failure current receives the newer list and edit runs again on a fresh copy, so edit must
    // be repeatable.
    if (mHandler.compare_exchange_weak(current, replacement)) return;
  }
}

void EventLib::Connect(const EventHandler& handler) {
  if (!handler) return;
  Replace([&](List& list) {
    list.push_back(handler);
    return true;
  });
}

void EventLib::Disconnect(const EventHandler& handler) {
  Replace([&](List& list) {
    auto it = std::find(list.rbegin(), list.rend(), handler);
    if (it == list.rend()) return false;
    // Turns the reverse iterator into a forward one at the same element.
    list.erase(std::next(it).base());
    return true;
  });
}

void EventLib::DisconnectAll() { mHandler.store(std::make_shared<const List>()); }

void EventLib::Fire(const std::any& data) const {
  std::shared_ptr<const List> list = mHandler.load();
  for (const EventHandler& handler : *list) handler(data);
}

size_t EventLib::handlerCount() const { return mHandler.load()->size(); }

}  // namespace host

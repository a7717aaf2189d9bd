// A named event with any number of handlers taking one value. Connecting and
// disconnecting replace the handler list with one atomic compare-and-exchange, so they may
// happen on any thread; Fire walks the list as it stood when called.
#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class EventLib {
 public:
  // A handler. Copies are the same handler: they compare equal, and Disconnect with any
  // copy removes an occurrence of it.
  class EventHandler {
   public:
    EventHandler() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, const std::any&> &&
                                                !std::is_same_v<std::decay_t<F>, EventHandler>>>
    EventHandler(F fn) : mFn(std::make_shared<const std::function<void(const std::any&)>>(std::move(fn))) {}

    void operator()(const std::any& data) const { (*mFn)(data); }
    explicit operator bool() const { return mFn != nullptr; }
    bool operator==(const EventHandler& other) const { return mFn == other.mFn; }

   private:
    std::shared_ptr<const std::function<void(const std::any&)>> mFn;
  };

  explicit EventLib(std::string name) : mName(std::move(name)) {}

  const std::string& name() const { return mName; }

  // Adds at the end; a handler added twice runs twice. An empty handler is ignored.
  void Connect(const EventHandler& handler);
  // Removes the last occurrence; nothing happens when it is absent.
  void Disconnect(const EventHandler& handler);
  void DisconnectAll();
  // Calls the handlers in the order of connection. A handler that throws ends the call:
  // the exception reaches the caller and the later handlers do not run.
  void Fire(const std::any& data) const;
  size_t handlerCount() const;

 private:
  using List = std::vector<EventHandler>;
  // Replaces the list with edit(old) until no other thread changed it in between.
  template <class Edit>
  void Replace(Edit edit);

  std::string mName;
  std::atomic<std::shared_ptr<const List>> mHandler{std::make_shared<const List>()};
};

}  // namespace host

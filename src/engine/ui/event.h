// A list of listeners called in order by Invoke, like the value-changed and click events
// of the UI controls. A listener may add or remove listeners (itself included) while it is
// being called: the pass calls the listeners that were there when it began and skips any
// removed since; additions wait for the next Invoke.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  ListenerId AddListener(Listener listener) {
    auto entry = std::make_shared<Entry>();
    entry->id = ++mNextId;
    entry->fn = std::move(listener);
    mEntries.push_back(std::move(entry));
    return mNextId;
  }

  // Unknown ids are ignored.
  void RemoveListener(ListenerId id) {
    for (auto& e : mEntries)
      if (e->id == id && !e->removed) {
        e->removed = true;
        ++mRemovedCount;
      }
    Compact();
  }

  void RemoveAllListeners() {
    for (auto& e : mEntries)
      if (!e->removed) {
        e->removed = true;
        ++mRemovedCount;
      }
    Compact();
  }

  int listenerCount() const { return static_cast<int>(mEntries.size()) - mRemovedCount; }

  void Invoke(Args... args) {
    ++mDepth;
    const size_t count = mEntries.size();
    for (size_t i = 0; i < count; ++i) {
      // Holding the entry keeps the callable alive if the listener removes itself.
      std::shared_ptr<Entry> entry = mEntries[i];
      if (!entry->removed && entry->fn) entry->fn(args...);
    }
    --mDepth;
    Compact();
  }

 private:
  struct Entry {
    ListenerId id = 0;
    Listener fn;
    bool removed = false;
  };

  void Compact() {
    if (mDepth > 0 || mRemovedCount == 0) return;
    std::erase_if(mEntries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    mRemovedCount = 0;
  }

  std::vector<std::shared_ptr<Entry>> mEntries;
  ListenerId mNextId = 0;
  int mDepth = 0;
  int mRemovedCount = 0;
};

}  // namespace engine

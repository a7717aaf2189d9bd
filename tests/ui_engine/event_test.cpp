/*
 * Pins down how an event calls its listeners, above all when a listener changes the list during a
 * call. Each test adds lambdas that append to a local record, invokes the event and compares the
 * record with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event.h"

using engine::Event;
using engine::ListenerId;

namespace {

TEST(Event, InvokesListenersInOrderWithTheArguments) {
  Event<int, const std::string&> e;
  std::vector<std::string> calls;
  e.AddListener([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  e.AddListener([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  e.Invoke(1, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
  EXPECT_EQ(e.listenerCount(), 2);
}

TEST(Event, ListenerMayRemoveItselfWhileInvoked) {
  Event<> e;
  std::vector<std::string> calls;
  // Declared before the listener and captured by reference, since the id is known only after
  // AddListener returns.
  ListenerId self = 0;
  self = e.AddListener([&] {
    calls.push_back("once");
    e.RemoveListener(self);
  });
  e.AddListener([&] { calls.push_back("always"); });
  e.Invoke();
  e.Invoke();
  // Removing itself must not make the first pass skip the listener after it.
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always"}));
  EXPECT_EQ(e.listenerCount(), 1);
}

TEST(Event, RemovalsAndAdditionsDuringAPassTakeEffectAsStated) {
  Event<> e;
  std::vector<std::string> calls;
  ListenerId second = 0;
  e.AddListener([&] {
    calls.push_back("first");
    e.RemoveListener(second);                       // not called in this pass
    e.AddListener([&] { calls.push_back("new"); });  // waits for the next one
  });
  second = e.AddListener([&] { calls.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  e.Invoke();
  // The second pass adds another "new", which again has to wait, so just one shows up. Removing
  // the id a second time does nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "new"}));
}

TEST(Event, RemoveAllInsideAPassStopsTheRest) {
  Event<int> e;
  int calls = 0;
  e.AddListener([&](int) {
    ++calls;
    e.RemoveAllListeners();
  });
  e.AddListener([&](int) { ++calls; });
  e.Invoke(0);
  // The list is empty by now, so the count stays at 1.
  e.Invoke(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.listenerCount(), 0);
  e.RemoveListener(12345);  // unknown ids are ignored
}

TEST(Event, NestedInvokeFromAListener) {
  Event<int> e;
  std::vector<int> seen;
  e.AddListener([&](int depth) {
    seen.push_back(depth);
    // The limit ends the recursion: 0 calls 1, 1 calls 2, and 2 calls nothing.
    if (depth < 2) e.Invoke(depth + 1);
  });
  e.Invoke(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

}  // namespace

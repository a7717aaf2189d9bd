#include "app/event_lib.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace host {
namespace {

struct Recorder {
  std::vector<std::string> calls;
  EventLib::EventHandler Make(std::string tag) {
    return EventLib::EventHandler([this, tag](const std::any& data) {
      calls.push_back(tag + ":" + std::any_cast<std::string>(data));
    });
  }
};

TEST(EventLib, FiresInOrderOfConnectionAndTwiceWhenAddedTwice) {
  Recorder r;
  EventLib ev("test");
  auto a = r.Make("a");
  auto b = r.Make("b");
  ev.Connect(a);
  ev.Connect(b);
  ev.Connect(a);
  ev.Fire(std::string("x"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"a:x", "b:x", "a:x"}));
  EXPECT_EQ(ev.name(), "test");
}

TEST(EventLib, DisconnectRemovesTheLastOccurrenceOnly) {
  Recorder r;
  EventLib ev("test");
  auto a = r.Make("a");
  auto b = r.Make("b");
  ev.Connect(a);
  ev.Connect(b);
  ev.Connect(a);
  ev.Connect(b);
  ev.Disconnect(a);
  ev.Disconnect(r.Make("c"));  // absent: nothing happens
  ev.Fire(std::string("1"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"a:1", "b:1", "b:1"}));
}

TEST(EventLib, EmptyEventsDoNothing) {
  EventLib ev("empty");
  ev.Fire(std::string("x"));
  ev.DisconnectAll();
  ev.Disconnect(EventLib::EventHandler([](const std::any&) {}));
  EXPECT_EQ(ev.handlerCount(), 0u);
}

TEST(EventLib, DisconnectAllRemovesEveryHandler) {
  Recorder r;
  EventLib ev("test");
  ev.Connect(r.Make("a"));
  ev.Connect(r.Make("b"));
  ev.DisconnectAll();
  ev.Fire(std::string("x"));
  EXPECT_TRUE(r.calls.empty());
}

TEST(EventLib, FireWalksTheListAsItStoodWhenCalled) {
  Recorder r;
  EventLib ev("test");
  auto late = r.Make("late");
  EventLib::EventHandler self;
  self = EventLib::EventHandler([&](const std::any&) {
    r.calls.push_back("self");
    ev.Connect(late);
    ev.Disconnect(self);
  });
  ev.Connect(self);
  ev.Fire(std::string("1"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"self"}));
  ev.Fire(std::string("2"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"self", "late:2"}));
}

TEST(EventLib, ConnectsFromManyThreadsAreAllKept) {
  EventLib ev("threads");
  std::atomic<int> calls{0};
  EventLib::EventHandler h([&](const std::any&) { ++calls; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 60; ++i) ev.Connect(h);
      for (int i = 0; i < 30; ++i) ev.Disconnect(h);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(ev.handlerCount(), 240u);
  ev.Fire({});
  EXPECT_EQ(calls.load(), 240);
}

}  // namespace
}  // namespace host

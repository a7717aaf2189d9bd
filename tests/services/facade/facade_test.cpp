/*
 * Checks how a facade routes notifications by name: to the command registered for the name, made
 * anew for each notification, and to the mediators that list the name among their interests. The
 * recording commands and mediators append to one trace, so a test can compare the order across
 * both kinds. Further tests cover proxies and the one shared facade instance, which is destroyed
 * before each test that depends on its state.
 */
#include "engine/services/facade/facade.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Command;
using engine::Facade;
using engine::Mediator;
using engine::Notification;

// Global because the facade creates the command objects itself, which leaves a test no way to hand
// them a list. The fixtures empty it before each of their tests.
std::vector<std::string> gTrace;

class RecordCommand : public Command {
 public:
  // Counts constructions, not executions, because the tests want to see a new object for each
  // notification.
  static inline int created = 0;
  RecordCommand() { ++created; }
  void Execute(const Notification& n) override {
    // BodyAs gives null when the notification carries no body, which is written as "-". Sending
    // just "Start" therefore leaves "cmd:Start:-:", with the empty type after the last colon.
    const int* body = n.BodyAs<int>();
    gTrace.push_back("cmd:" + n.name() + ":" + (body ? std::to_string(*body) : "-") + ":" + n.type());
  }
};

class OtherCommand : public Command {
 public:
  void Execute(const Notification& n) override { gTrace.push_back("other:" + n.name()); }
};

// Records what it hears; the hook lets a test act from inside the handler.
class RecordMediator : public Mediator {
 public:
  RecordMediator(std::string name, std::vector<std::string> interests)
      : Mediator(std::move(name)), mInterests(std::move(interests)) {}
  std::vector<std::string> ListNotificationInterests() const override { return mInterests; }
  void HandleNotification(const Notification& n) override {
    // Written before the hook runs, so whatever the hook sets off appears after this entry.
    gTrace.push_back(mediatorName() + ":" + n.name());
    if (onHandle) onHandle(n);
  }
  void OnRegister() override { gTrace.push_back(mediatorName() + ":registered"); }
  void OnRemove() override { gTrace.push_back(mediatorName() + ":removed"); }
  std::function<void(const Notification&)> onHandle;

 private:
  std::vector<std::string> mInterests;
};

class FacadeTest : public ::testing::Test {
 protected:
  FacadeTest() {
    gTrace.clear();
    RecordCommand::created = 0;
    facade.InitializeFacade();
  }
  Facade facade;
};

TEST_F(FacadeTest, CommandsRunAFreshInstancePerNotification) {
  facade.RegisterCommand<RecordCommand>("Start");
  EXPECT_TRUE(facade.HasCommand("Start"));
  facade.SendNotification("Start", 7, "boot");
  facade.SendNotification("Start");
  facade.SendNotification("Unknown");
  // Two and not three: no command is registered for "Unknown", so none is created.
  EXPECT_EQ(RecordCommand::created, 2);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"cmd:Start:7:boot", "cmd:Start:-:"}));

  // Registering the name again replaces the command; it still runs once.
  facade.RegisterCommand<OtherCommand>("Start");
  facade.SendNotification("Start");
  EXPECT_EQ(gTrace.back(), "other:Start");
  EXPECT_EQ(gTrace.size(), 3u);

  facade.RemoveCommand("Start");
  EXPECT_FALSE(facade.HasCommand("Start"));
  facade.SendNotification("Start");
  EXPECT_EQ(gTrace.size(), 3u);
}

TEST_F(FacadeTest, MediatorsHearTheirInterestsInRegistrationOrder) {
  facade.RegisterCommand<RecordCommand>("Progress");
  auto a = std::make_shared<RecordMediator>("A", std::vector<std::string>{"Progress", "Finish"});
  auto b = std::make_shared<RecordMediator>("B", std::vector<std::string>{"Progress"});
  EXPECT_TRUE(facade.RegisterMediator(a));
  EXPECT_TRUE(facade.RegisterMediator(b));
  // A second mediator named "A" is refused. The trace below holds a single "A:registered", so
  // OnRegister is not called on the refused one.
  EXPECT_FALSE(facade.RegisterMediator(std::make_shared<RecordMediator>("A", std::vector<std::string>{})));
  EXPECT_EQ(facade.RetrieveMediator("A"), a);
  EXPECT_EQ(facade.RetrieveMediator("C"), nullptr);

  facade.SendNotification("Progress", 1);
  facade.SendNotification("Finish");
  EXPECT_EQ(gTrace, (std::vector<std::string>{"A:registered", "B:registered", "cmd:Progress:1:", "A:Progress",
                                              "B:Progress", "A:Finish"}));

  gTrace.clear();
  EXPECT_EQ(facade.RemoveMediator("A"), a);
  EXPECT_EQ(facade.RemoveMediator("A"), nullptr);
  EXPECT_FALSE(facade.HasMediator("A"));
  facade.SendNotification("Progress");
  facade.SendNotification("Finish");
  // "Finish" leaves no entry because A was the only mediator interested in it. The command and B
  // go on as before.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"A:removed", "cmd:Progress:-:", "B:Progress"}));
}

TEST_F(FacadeTest, HandlersMayRegisterAndRemoveMediatorsDuringANotification) {
  auto first = std::make_shared<RecordMediator>("First", std::vector<std::string>{"Tick"});
  auto second = std::make_shared<RecordMediator>("Second", std::vector<std::string>{"Tick"});
  facade.RegisterMediator(first);
  facade.RegisterMediator(second);
  // Once the test gives up its own pointers, the facade holds the last references. The weak
  // pointer can then show whether First is really freed by its removal.
  std::weak_ptr<RecordMediator> watchFirst = first;
  first.reset();
  second.reset();

  // First removes itself (the facade held its last reference), removes Second before it is
  // told, and adds Third, which hears only later notifications.
  auto firstLocked = watchFirst.lock();
  // The hook captures only the fixture. A shared pointer to First in here would keep First alive
  // and spoil the check below.
  firstLocked->onHandle = [this](const Notification&) {
    facade.RemoveMediator("First");
    facade.RemoveMediator("Second");
    facade.RegisterMediator(std::make_shared<RecordMediator>("Third", std::vector<std::string>{"Tick"}));
  };
  // This temporary reference has to go before sending, or First would outlive its removal.
  firstLocked.reset();
  gTrace.clear();
  facade.SendNotification("Tick");
  // First removes itself while its own hook is running, and the hook then goes on using its
  // captures. The facade must therefore keep First alive until the handler returns.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"First:Tick", "First:removed", "Second:removed", "Third:registered"}));
  EXPECT_TRUE(watchFirst.expired());

  gTrace.clear();
  facade.SendNotification("Tick");
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Third:Tick"}));
}

TEST_F(FacadeTest, MediatorsSendThroughTheirFacade) {
  facade.RegisterCommand<RecordCommand>("Reply");
  auto m = std::make_shared<RecordMediator>("M", std::vector<std::string>{"Ask"});
  m->onHandle = [&m](const Notification&) { m->SendNotification("Reply", 3); };
  facade.RegisterMediator(m);
  facade.SendNotification("Ask");
  // The reply is sent from inside the handling of "Ask", and its command has run by the time the
  // outer call returns.
  EXPECT_EQ(gTrace.back(), "cmd:Reply:3:");
  m->onHandle = nullptr;  // break the cycle
}

TEST_F(FacadeTest, ProxiesAreKeptByName) {
  // std::any keeps the exact type it is given. A bare literal would be stored as a const char*,
  // and the cast to std::string below would throw.
  auto p = std::make_shared<engine::Proxy>("Settings", std::string("v1"));
  facade.RegisterProxy(p);
  EXPECT_TRUE(facade.HasProxy("Settings"));
  EXPECT_EQ(std::any_cast<std::string>(facade.RetrieveProxy("Settings")->data()), "v1");
  EXPECT_EQ(facade.RemoveProxy("Settings"), p);
  EXPECT_EQ(facade.RetrieveProxy("Settings"), nullptr);
}

// A facade of the application kind: registers its commands after the framework's set-up.
class AppLikeFacade : public Facade {
 public:
  // Atomic because several threads may reach the constructor at once if the creation is not
  // guarded.
  static inline std::atomic<int> constructed{0};
  AppLikeFacade() { ++constructed; }

 protected:
  // A virtual call made from the base constructor would not reach this override, so the set-up has
  // to run after the object is built.
  void InitializeController() override {
    Facade::InitializeController();
    RegisterCommand<RecordCommand>("Splash");
  }
};

class FailingFacade : public Facade {
 public:
  static inline int attempts = 0;
  FailingFacade() {
    // Throws on the first attempt only, so one type can show both the failure and a successful
    // retry.
    if (++attempts == 1) throw std::runtime_error("first creation fails");
  }
};

class FacadeInstanceTest : public ::testing::Test {
 protected:
  FacadeInstanceTest() {
    Facade::DestroyInstance();
    gTrace.clear();
  }
  ~FacadeInstanceTest() override { Facade::DestroyInstance(); }
};

TEST_F(FacadeInstanceTest, CreatesOneInstanceAcrossThreadsWithItsCommands) {
  AppLikeFacade::constructed = 0;
  std::vector<std::thread> threads;
  // Sized before the threads start, so each thread writes to its own element and nothing is
  // reallocated under them.
  std::vector<Facade*> seen(8, nullptr);
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &Facade::GetOrCreate<AppLikeFacade>(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(AppLikeFacade::constructed, 1);
  for (Facade* f : seen) EXPECT_EQ(f, Facade::Instance());

  EXPECT_TRUE(Facade::Instance()->HasCommand("Splash"));
  Facade::Instance()->SendNotification("Splash");
  EXPECT_EQ(gTrace, (std::vector<std::string>{"cmd:Splash:-:"}));
  // An instance of another type already exists, so the request is refused instead of handing back
  // a facade of the wrong type.
  EXPECT_THROW(Facade::GetOrCreate<FailingFacade>(), std::logic_error);
}

TEST_F(FacadeInstanceTest, FailedCreationPassesTheErrorOnAndReleasesTheLock) {
  FailingFacade::attempts = 0;
  EXPECT_THROW(Facade::GetOrCreate<FailingFacade>(), std::runtime_error);
  EXPECT_EQ(Facade::Instance(), nullptr);
  // The second attempt succeeds. If the failed one had kept the lock, this call would not get
  // through.
  EXPECT_NO_THROW(Facade::GetOrCreate<FailingFacade>());
  EXPECT_NE(Facade::Instance(), nullptr);
}

TEST(Notifier, WithoutAFacadeWarnsAndDoesNothing) {
  Facade::DestroyInstance();
  RecordMediator loose("Loose", {});
  EXPECT_NO_THROW(loose.SendNotification("Anything"));
}

}  // namespace

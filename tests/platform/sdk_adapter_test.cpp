#include "platform/sdk_adapter.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/io/file_util.h"
#include "platform/android_plugins.h"
#include "platform/default_plugins.h"
#include "platform/platform_fixture.h"

namespace host {
namespace {

using engine::NativeArgs;
using platform_test::Received;
using testing_support::NativeCall;

class SDKAdapterTest : public platform_test::PlatformTest {
 protected:
  SDKAdapter* adapter() { return SDKAdapter::GetInstance(); }
};

TEST_F(SDKAdapterTest, GetInstanceMakesOneKeptObjectAndInitialisesTheAndroidPlugin) {
  SDKAdapter* first = SDKAdapter::GetInstance();
  SDKAdapter* second = SDKAdapter::GetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  int named = 0;
  for (engine::SceneObject* o : eng().RootObjects()) named += o->name() == "SDKAdapter";
  EXPECT_EQ(named, 1);
  EXPECT_NE(dynamic_cast<AndroidPlugins*>(first->plugins()), nullptr);
  // The activity is read once, then the analytics service is started with the language.
  EXPECT_EQ(native->staticReads,
            (std::vector<std::pair<std::string, std::string>>{{AndroidPlugins::kPlayerClass, "currentActivity"}}));
  EXPECT_EQ(native->calls, (std::vector<NativeCall>{{"", "initTD", {std::string("English")}}}));
}

TEST_F(SDKAdapterTest, GetInstanceReplacesADestroyedAdapter) {
  SDKAdapter* first = SDKAdapter::GetInstance();
  engine::DestroyImmediate(first->sceneObject());
  SDKAdapter* second = SDKAdapter::GetInstance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->sceneObject()->name(), "SDKAdapter");
  EXPECT_EQ(native->MethodsOn(""), (std::vector<std::string>{"initTD", "initTD"}));
}

TEST_F(SDKAdapterTest, NativeOperationsPassExactNamesAndTypedArgumentsInOrder) {
  SDKAdapter* a = adapter();
  native->calls.clear();
  const std::string s = "text";
  const std::vector<std::pair<std::function<void()>, NativeCall>> cases = {
      {[&] { a->Login(2); }, {"", "login", {2}}},
      {[&] { a->Logout(); }, {"", "logout", {}}},
      {[&] { a->Bind(-1); }, {"", "bind", {-1}}},
      {[&] { a->Purchase("{\"id\":1}"); }, {"", "purchase", {std::string("{\"id\":1}")}}},
      {[&] { a->Upload("{}", 3); }, {"", "upload", {std::string("{}"), 3}}},
      {[&] { a->CopyText(s); }, {"", "copyText", {s}}},
      {[&] { a->ShowHelp(); }, {"", "showHelp", {}}},
      {[&] { a->PlayAD(1, "reward"); }, {"", "playAD", {1, std::string("reward")}}},
      {[&] { a->SetTDEvent("e1"); }, {"", "setTDEvent", {std::string("e1")}}},
      {[&] { a->SetTDAccount("u1"); }, {"", "setTDAccount", {std::string("u1")}}},
      {[&] { a->SetTDServer("s1"); }, {"", "setTDServer", {std::string("s1")}}},
      {[&] { a->SetTDName("n1"); }, {"", "setTDName", {std::string("n1")}}},
      {[&] { a->SetTDLevel(30); }, {"", "setTDLevel", {30}}},
      {[&] { a->SetTDReward("gold", 5); }, {"", "setTDReward", {std::string("gold"), 5}}},
      {[&] { a->SetTDConsume("gem", 7); }, {"", "setTDConsume", {std::string("gem"), 7}}},
      {[&] { a->GetDeviceID(); }, {"", "getDeviceID", {}}},
      {[&] { a->GetMacAddress(); }, {"", "getMacAddress", {}}},
  };
  for (const auto& [call, expected] : cases) {
    native->calls.clear();
    call();
    EXPECT_EQ(native->calls, std::vector<NativeCall>{expected});
  }
}

TEST_F(SDKAdapterTest, TypedOperationsReturnTheActivitysStringOrNull) {
  native->SetResult("", "getDeviceID", "device-7");
  EXPECT_EQ(adapter()->GetDeviceID(), "device-7");
  EXPECT_EQ(adapter()->GetMacAddress(), std::nullopt);
}

TEST_F(SDKAdapterTest, FailingNativeCallsAreLoggedAndGiveNull) {
  native->SetFailure("", "login", "java.lang.NoSuchMethodError: login");
  native->SetFailure("", "getDeviceID", "permission denied");
  adapter()->Login(1);
  EXPECT_TRUE(log.Has("Call Native Failed: login\njava.lang.NoSuchMethodError: login"));
  EXPECT_EQ(adapter()->GetDeviceID(), std::nullopt);
  EXPECT_TRUE(log.Has("Call Native Failed: getDeviceID\npermission denied"));
  adapter()->Logout();  // the adapter goes on
  EXPECT_EQ(native->MethodsOn("").back(), "logout");
}

TEST_F(SDKAdapterTest, WithoutAnActivityEveryCallIsALoggedFailure) {
  native->noActivity = true;
  SDKAdapter* a = adapter();
  EXPECT_EQ(log.Count("Call Native Failed: initTD\n"), 1);
  a->Bind(1);
  EXPECT_EQ(log.Count("Call Native Failed: bind\n"), 1);
  EXPECT_EQ(a->GetMacAddress(), std::nullopt);
  EXPECT_TRUE(native->calls.empty());
}

TEST_F(SDKAdapterTest, MessagesAreSplitAtEveryBarAndTheFirstTwoPiecesDelivered) {
  struct Case {
    std::string message;
    bool delivered;
    std::string name, payload;
  };
  const Case cases[] = {
      {"LOGIN_OK|abc", true, "LOGIN_OK", "abc"},
      {"A|b|c", true, "A", "b"},
      {"A|", true, "A", ""},
      {"|B", true, "", "B"},
      {"|", true, "", ""},
      {"A", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    Run("sdk_mgr.received = {}");
    log.Clear();
    adapter()->OnMessage(c.message);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "SDK Message: " + c.message)) << c.message;
    Received expected;
    if (c.delivered) expected.emplace_back(c.name, c.payload);
    EXPECT_EQ(received(), expected) << c.message;
  }
}

TEST_F(SDKAdapterTest, WithoutTheScriptFunctionAMessageGoesNowhere) {
  Run("sdk_mgr = nil");
  adapter()->OnMessage("LOGIN_OK|abc");
  EXPECT_TRUE(log.Has("SDK Message: LOGIN_OK|abc"));
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << ErrorLines();
}

TEST_F(SDKAdapterTest, NativeMessagesArriveOnTheNextFrameThroughTheNamedObject) {
  adapter();
  engine::NativeMessages::Send("SDKAdapter", "OnMessage", "PAY_OK|order-1");
  engine::NativeMessages::Send("SDKAdapter", "Other", "X|y");
  EXPECT_TRUE(received().empty());
  Step();
  EXPECT_EQ(received(), (Received{{"PAY_OK", "order-1"}}));
}

TEST_F(SDKAdapterTest, TheBackKeyCallsExitOnceAndNothingElse) {
  adapter();
  native->calls.clear();
  Step();
  EXPECT_TRUE(native->calls.empty());
  eng().input().InjectKeyDown(engine::KeyCode::Escape);
  Step();
  EXPECT_EQ(native->calls, (std::vector<NativeCall>{{"", "exit", {}}}));
  Step();  // still held: no new press
  eng().input().InjectKeyUp(engine::KeyCode::Escape);
  Step();
  EXPECT_EQ(native->calls.size(), 1u);
  EXPECT_FALSE(eng().app().quitRequested);
}

TEST_F(SDKAdapterTest, LoadAssetReadsThePackagesStreamingAssets) {
  ASSERT_TRUE(engine::CreateDirectories(streamingDir / "data"));
  ASSERT_TRUE(engine::WriteFileAtomic(streamingDir / "data/config.txt", std::string("LOGGER#1")));
  const std::string full = AndroidPlugins::STREAM_PATH() + "data/config.txt";
  EXPECT_EQ(AndroidPlugins::STREAM_PATH(), streamingDir.string() + "/");
  EXPECT_EQ(adapter()->LoadAssetText(full), "LOGGER#1");
  // A path outside the folder's prefix is read as a relative path, unchanged.
  EXPECT_EQ(adapter()->LoadAssetText("data/config.txt"), "LOGGER#1");
  auto bytes = adapter()->LoadAsset(full);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "LOGGER#1");
  // "loadAsset" never reaches the activity.
  EXPECT_EQ(native->MethodsOn(""), (std::vector<std::string>{"initTD"}));
}

TEST_F(SDKAdapterTest, AMissingPackagedFileIsALoggedFailureNullAndEmptyText) {
  const std::string full = AndroidPlugins::STREAM_PATH() + "data/missing.txt";
  EXPECT_EQ(adapter()->LoadAsset(full), std::nullopt);
  EXPECT_EQ(log.Count("Call Native Failed: loadAsset\n"), 1);
  EXPECT_EQ(adapter()->LoadAssetText(full), "");
  EXPECT_EQ(log.Count("Call Native Failed: loadAsset\n"), 2);
  // A name that climbs out of the package is refused like a missing one.
  EXPECT_EQ(adapter()->LoadAsset(AndroidPlugins::STREAM_PATH() + "../data/x"), std::nullopt);
}

TEST_F(SDKAdapterTest, ScriptsReachEveryOperationThroughTheSingleton) {
  ASSERT_TRUE(engine::WriteFileAtomic(streamingDir / "hello.txt", std::string("hi\0there", 8)));
  native->SetResult("", "getMacAddress", "00:11");
  SetGlobal("stream", AndroidPlugins::STREAM_PATH());
  adapter();
  native->calls.clear();
  Run(R"(
    local sdk = SDKAdapter.GetInstance()
    same = sdk == SDKAdapter.GetInstance()
    names = SDKAdapter.GO_NAME .. " " .. SDKAdapter.LUA_RECEIVER
    sdk:Login(1) sdk:Logout() sdk:Bind(2) sdk:Purchase("p") sdk:Upload("{}", 3) sdk:CopyText("c")
    sdk:ShowHelp() sdk:PlayAD(4, "k") sdk:SetTDEvent("e") sdk:SetTDAccount("a") sdk:SetTDServer("s")
    sdk:SetTDName("n") sdk:SetTDLevel(5) sdk:SetTDReward("r", 6) sdk:SetTDConsume("x", 7)
    device = sdk:GetDeviceID()
    mac = sdk:GetMacAddress()
    bytes = sdk:LoadAsset(stream .. "hello.txt")
    missing = sdk:LoadAsset(stream .. "none.txt")
    text = sdk:LoadAssetText(stream .. "none.txt")
    sdk:OnMessage("FROM_SCRIPT|1|2")
  )");
  EXPECT_TRUE(Eval<bool>("same"));
  EXPECT_EQ(Eval<std::string>("names"), "SDKAdapter sdk_mgr.message");
  EXPECT_EQ(native->MethodsOn(""),
            (std::vector<std::string>{"login", "logout", "bind", "purchase", "upload", "copyText", "showHelp",
                                      "playAD", "setTDEvent", "setTDAccount", "setTDServer", "setTDName",
                                      "setTDLevel", "setTDReward", "setTDConsume", "getDeviceID", "getMacAddress"}));
  EXPECT_EQ(native->calls[4], (NativeCall{"", "upload", {std::string("{}"), 3}}));
  EXPECT_TRUE(Eval<bool>("device == nil"));
  EXPECT_EQ(Eval<std::string>("mac"), "00:11");
  EXPECT_EQ(Eval<std::string>("bytes"), std::string("hi\0there", 8));
  EXPECT_TRUE(Eval<bool>("missing == nil"));
  EXPECT_EQ(Eval<std::string>("text"), "");
  EXPECT_EQ(received(), (Received{{"FROM_SCRIPT", "1"}}));
}

// ---------------------------------------------------------------- the plugin of a build without the native layer

class DefaultPluginsTest : public SDKAdapterTest {
 protected:
  DefaultPluginsTest() {
    auto plugins = std::make_unique<DefaultPlugins>();
    defaults = plugins.get();
    adapter()->SetPluginsForTesting(std::move(plugins));
    native->calls.clear();
    log.Clear();
  }
  DefaultPlugins* defaults;
};

TEST_F(DefaultPluginsTest, OperationsWithoutALocalHandlerDoNothingSilently) {
  SDKAdapter* a = adapter();
  a->Login(1);
  a->Logout();
  a->SetTDEvent("e");
  a->SetTDLevel(3);
  a->PlayAD(1, "k");
  eng().input().InjectKeyDown(engine::KeyCode::Escape);
  Step();
  EXPECT_EQ(a->GetDeviceID(), std::nullopt);
  EXPECT_EQ(a->GetMacAddress(), std::nullopt);
  EXPECT_TRUE(native->calls.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DefaultPluginsTest, CopyTextFillsTheClipboardAndLoadAssetReadsALocalFile) {
  adapter()->CopyText("invite-42");
  EXPECT_EQ(native->clipboard, "invite-42");
  const auto file = tempDir / "local.txt";
  ASSERT_TRUE(engine::WriteFileAtomic(file, std::string("local bytes")));
  EXPECT_EQ(adapter()->LoadAssetText(file.string()), "local bytes");
  EXPECT_EQ(adapter()->LoadAsset((tempDir / "none.txt").string()), std::nullopt);
  EXPECT_EQ(adapter()->LoadAssetText((tempDir / "none.txt").string()), "");
}

TEST_F(DefaultPluginsTest, AResultOfAnotherTypeAndAHandlersErrorReachTheCaller) {
  EXPECT_EQ(defaults->CallString("loadAsset", {(tempDir / "none").string()}), std::nullopt);
  const auto file = tempDir / "local.txt";
  ASSERT_TRUE(engine::WriteFileAtomic(file, std::string("x")));
  EXPECT_THROW(defaults->CallString("loadAsset", {file.string()}), std::bad_cast);
  EXPECT_THROW(defaults->Call("copyText", {5}), std::invalid_argument);
}

}  // namespace
}  // namespace host

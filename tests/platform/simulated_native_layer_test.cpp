#include <gtest/gtest.h>

#include "engine/io/native_layer.h"
#include "host/build_settings.h"
#include "platform/platform_fixture.h"
#include "platform/sdk_adapter.h"
#include "platform/ui_web_view.h"

namespace host {
namespace {

using engine::NativeError;
using engine::SimulatedNativeLayer;
using platform_test::Received;

class SimulatedNativeLayerTest : public platform_test::PlatformTest {
 protected:
  SimulatedNativeLayerTest() {
    auto layer = std::make_unique<SimulatedNativeLayer>();
    sim = layer.get();
    engine::InstallNativeLayer(std::move(layer));
  }
  SimulatedNativeLayer* sim;
};

TEST_F(SimulatedNativeLayerTest, CallsAreLoggedAndAnsweredFromTheRules) {
  ASSERT_TRUE(sim->LoadRules(R"({
    "calls": {"login": {"message": "LOGIN_OK|desk"}, "getDeviceID": {"result": "desk-1"}},
    "objects": {"com.example.Plugin": {"open": {"result": "opened", "message": "X|y", "target": "Other", "method": "Go"}}}
  })"));
  SDKAdapter* adapter = SDKAdapter::GetInstance();
  EXPECT_TRUE(log.Has("Native call: initTD(\"English\")"));
  adapter->Login(1);
  EXPECT_TRUE(log.Has("Native call: login(1)"));
  EXPECT_EQ(adapter->GetDeviceID(), "desk-1");
  EXPECT_EQ(adapter->GetMacAddress(), std::nullopt);
  EXPECT_TRUE(received().empty());
  Step();
  EXPECT_EQ(received(), (Received{{"LOGIN_OK", "desk"}}));

  std::vector<std::string> other;
  int id = engine::NativeMessages::AddReceiver("Other", [&](const std::string& m, const std::string& msg) {
    other.push_back(m + ":" + msg);
  });
  auto plugin = sim->NewObject("com.example.Plugin", {7});
  EXPECT_TRUE(log.Has("Native object: com.example.Plugin(7)"));
  EXPECT_EQ(plugin->Call("open", {std::string("a")}), "opened");
  EXPECT_TRUE(log.Has("Native call: com.example.Plugin.open(\"a\")"));
  Step();
  EXPECT_EQ(other, (std::vector<std::string>{"Go:X|y"}));
  engine::NativeMessages::RemoveReceiver(id);
}

TEST_F(SimulatedNativeLayerTest, ClipboardAndBrowser) {
  sim->SetClipboard("code-9");
  EXPECT_EQ(sim->GetClipboard(), "code-9");
  sim->OpenBrowser("https://example.test/");
  EXPECT_TRUE(log.Has("Native browser: https://example.test/"));
}

TEST_F(SimulatedNativeLayerTest, RulesThatAreNotAnObjectAreRefused) {
  EXPECT_FALSE(sim->LoadRules("[1]"));
  EXPECT_FALSE(sim->LoadRules("{"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Native rules are not valid JSON"));
}

TEST_F(SimulatedNativeLayerTest, WebViewObjectsTakeThePluginsMethodsAndSendPageCallsToTheCallbackPath) {
  const std::string cls = build::kWebViewClass;
  ASSERT_TRUE(sim->LoadRules(R"({"webviews": {")" + cls + R"(": ")" + build::kWebViewCallback + R"("},
    "objects": {")" + cls + R"(": {"loadUrl": {"message": "ready?page=1"}}}})"));
  engine::SceneObject* root = engine::SceneObject::Create("UIRoot", nullptr, true);
  engine::SceneObject* web = engine::SceneObject::Create("Web", root->transform(), true);
  UIWebView* view = web->AddComponent<UIWebView>();
  std::vector<std::string> got;
  view->RegistJS("ready", [&](const std::optional<std::string>& arg) { got.push_back(arg.value_or("<null>")); });
  view->top = 1;
  view->Show();
  EXPECT_TRUE(log.Has("Native call: " + cls + "." + build::kWebViewCallback + "(\"UIRoot/Web\")"));
  EXPECT_TRUE(log.Has("Native call: " + cls + ".show(1, 0, 0, 0)"));
  view->Load("https://example.test/");
  view->CallJS("f", "m");
  view->Close();
  Step();
  EXPECT_EQ(got, (std::vector<std::string>{"page=1"}));
  EXPECT_TRUE(sim->GetClipboard().empty());

  auto bare = sim->NewObject(cls, {});
  EXPECT_THROW(bare->Call("show", {1, 2, 3}), NativeError);
  EXPECT_THROW(bare->Call("loadUrl", {5}), NativeError);
  EXPECT_THROW(bare->Call("resize", {}), NativeError);
  EXPECT_THROW(sim->NewObject(cls, {1}), NativeError);
  // A page call before the callback registration has nowhere to go.
  bare->Call("loadUrl", {std::string("https://example.test/")});
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Native web view " + cls + " has no callback object yet"));
}

TEST_F(SimulatedNativeLayerTest, ObjectsOutlivingTheirLayerNoLongerReadItsRules) {
  ASSERT_TRUE(sim->LoadRules(R"({"calls": {"getDeviceID": {"result": "desk-1"}}})"));
  auto activity = sim->GetStatic("host.player.PlayerActivity", "currentActivity");
  EXPECT_EQ(activity->Call("getDeviceID", {}), "desk-1");
  engine::InstallNativeLayer(std::make_unique<SimulatedNativeLayer>());
  EXPECT_EQ(activity->Call("getDeviceID", {}), std::nullopt);
}

}  // namespace
}  // namespace host

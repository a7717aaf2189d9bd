#include "platform/ui_web_view.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/scene_object.h"
#include "host/build_settings.h"
#include "platform/platform_fixture.h"

namespace host {
namespace {

using testing_support::NativeCall;

const std::string kClass = build::kWebViewClass;
const std::string kCallback = build::kWebViewCallback;
const std::string kWrongPrefix = "Kestrel\xEF\xBC\x9A" "Wrong JS Msg [";

class UIWebViewTest : public platform_test::PlatformTest {
 protected:
  UIWebViewTest() {
    root = engine::SceneObject::Create("UIRoot", nullptr, true);
    canvas = engine::SceneObject::Create("Canvas", root->transform(), true);
    web = engine::SceneObject::Create("Web", canvas->transform(), true);
    view = web->AddComponent<UIWebView>();
  }

  // Registers a handler that records its calls as "name:arg" (arg "<null>" when absent).
  void Record(const std::string& name) {
    view->RegistJS(name, [this, name](const std::optional<std::string>& arg) {
      calls.push_back(name + ":" + arg.value_or("<null>"));
    });
  }

  engine::SceneObject* root;
  engine::SceneObject* canvas;
  engine::SceneObject* web;
  UIWebView* view;
  std::vector<std::string> calls;
};

TEST_F(UIWebViewTest, PageCallsAreSplitAtTheFirstQuestionMark) {
  Record("pay");
  Record("a");
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"pay?id=5", {"pay:id=5"}},
      {"pay?", {"pay:"}},
      {"pay", {"pay:<null>"}},
      {"a?b?c", {"a:b?c"}},
      {"?x", {}},
      {"unknown?x", {}},
      {"", {}},
  };
  for (const auto& [msg, expected] : cases) {
    calls.clear();
    log.Clear();
    view->OnJsCall(msg);
    EXPECT_EQ(calls, expected) << msg;
    // The debug line, and nothing more.
    ASSERT_EQ(log.lines().size(), 1u) << msg;
    EXPECT_EQ(log.lines()[0].text, "JS Msg: " + msg);
  }
}

TEST_F(UIWebViewTest, AFailingHandlerIsLoggedWithTheReceivedText) {
  view->RegistJS("boom", [](const std::optional<std::string>&) { throw std::runtime_error("bad"); });
  view->OnJsCall("boom?1");
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, kWrongPrefix + "boom?1]"));
}

TEST_F(UIWebViewTest, TheFirstRegistrationWinsAndUnregisteringIgnoresTheAction) {
  Record("pay");
  view->RegistJS("pay", [this](const std::optional<std::string>&) { calls.push_back("second"); });
  view->OnJsCall("pay?1");
  EXPECT_EQ(calls, (std::vector<std::string>{"pay:1"}));
  view->UnregistJS("pay", [](const std::optional<std::string>&) {});
  EXPECT_FALSE(view->IsRegistered("pay"));
  view->OnJsCall("pay?2");
  EXPECT_EQ(calls.size(), 1u);
  view->UnregistJS("never");  // nothing to remove
  // A handler may unregister itself while it runs.
  view->RegistJS("once", [this](const std::optional<std::string>&) {
    view->UnregistJS("once");
    calls.push_back("once");
  });
  view->OnJsCall("once");
  view->OnJsCall("once");
  EXPECT_EQ(calls, (std::vector<std::string>{"pay:1", "once"}));
}

TEST_F(UIWebViewTest, TheFirstShowMakesThePluginWithTheObjectPathAndLaterCallsReuseIt) {
  EXPECT_EQ(view->GetFullName(), "UIRoot/Canvas/Web");
  view->top = 10;
  view->bottom = 20;
  view->left = 30;
  view->right = 40;
  view->Show();
  view->Load("https://example.test/help");
  view->CallJS("setUser", "u1");
  view->Close();
  view->Show();
  EXPECT_EQ(native->createdObjects, (std::vector<NativeCall>{{kClass, "<init>", {}}}));
  EXPECT_EQ(native->CallsOn(kClass), (std::vector<NativeCall>{
                                         {kClass, kCallback, {std::string("UIRoot/Canvas/Web")}},
                                         {kClass, "show", {10, 20, 30, 40}},
                                         {kClass, "loadUrl", {std::string("https://example.test/help")}},
                                         {kClass, "callJs", {std::string("setUser"), std::string("u1")}},
                                         {kClass, "close", {}},
                                         {kClass, "show", {10, 20, 30, 40}},
                                     }));
  EXPECT_TRUE(native->openedUrls.empty());
}

TEST_F(UIWebViewTest, LoadAloneMakesTheWebView) {
  view->Load("https://example.test/");
  EXPECT_EQ(native->MethodsOn(kClass), (std::vector<std::string>{kCallback, "loadUrl"}));
}

TEST_F(UIWebViewTest, CloseAndCallJSBeforeAnyShowOrLoadDoNothing) {
  view->CallJS("f", "m");
  view->Close();
  EXPECT_TRUE(native->createdObjects.empty());
  EXPECT_TRUE(native->CallsOn(kClass).empty());
  EXPECT_EQ(view->webview(), nullptr);
}

TEST_F(UIWebViewTest, WithoutANativeWebViewLoadOpensTheBrowserAndShowDoesNothing) {
  native->unknownClasses.insert(kClass);
  view->Show();
  view->Load("https://example.test/news");
  view->CallJS("f", "m");
  EXPECT_EQ(view->webview(), nullptr);
  EXPECT_EQ(native->openedUrls, (std::vector<std::string>{"https://example.test/news"}));
  EXPECT_TRUE(native->CallsOn(kClass).empty());
}

TEST_F(UIWebViewTest, NativeErrorsOfTheOperationsReachTheCaller) {
  native->SetFailure(kClass, "show", "view gone");
  EXPECT_THROW(view->Show(), engine::NativeError);
}

TEST_F(UIWebViewTest, PageCallsArriveThroughTheRegisteredPath) {
  Record("pay");
  engine::NativeMessages::Send("UIRoot/Canvas/Web", "OnJsCall", "pay?early");
  Step();  // no web view yet: nobody listens on the path
  EXPECT_TRUE(calls.empty());
  view->Show();
  engine::NativeMessages::Send("UIRoot/Canvas/Web", "OnJsCall", "pay?id=5");
  engine::NativeMessages::Send("UIRoot/Canvas/Web", "Other", "pay?x");
  engine::NativeMessages::Send("Web", "OnJsCall", "pay?y");
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"pay:id=5"}));
  engine::DestroyImmediate(web);
  engine::NativeMessages::Send("UIRoot/Canvas/Web", "OnJsCall", "pay?late");
  Step();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UIWebViewTest, ScriptHandlersReceiveTheArgumentAndTheirErrorsAreWrongMessages) {
  SetGlobal("view", view);
  Run(R"(
    got = {}
    view.top = 7
    view:RegistJS("pay", function(arg) table.insert(got, arg == nil and "<nil>" or arg) end)
    view:RegistJS("boom", function() error("handler broke") end)
    view:Show()
  )");
  EXPECT_EQ(view->top, 7);
  view->OnJsCall("pay?id=5");
  view->OnJsCall("pay");
  EXPECT_EQ(Eval<std::vector<std::string>>("got"), (std::vector<std::string>{"id=5", "<nil>"}));
  view->OnJsCall("boom?x");
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, kWrongPrefix + "boom?x]"));
  Run(R"(view:UnregistJS("pay", nil) view:UnregistJS("boom"))");
  EXPECT_FALSE(view->IsRegistered("pay"));
  EXPECT_FALSE(view->IsRegistered("boom"));
  Run(R"(view:CallJS("f", "m") view:Close() view:Load("https://x.test/"))");
  EXPECT_EQ(native->MethodsOn(kClass),
            (std::vector<std::string>{kCallback, "show", "callJs", "close", "loadUrl"}));
  EXPECT_EQ(Eval<std::string>("view:GetFullName()"), "UIRoot/Canvas/Web");
}

}  // namespace
}  // namespace host

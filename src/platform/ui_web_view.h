// A web page in a native web view over the game screen: scripts show it with four margins,
// load pages, call the page's functions and register handlers for calls from the page.
// A page call reaches only a handler registered under its name; nothing else is callable
// from the page.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "platform/i_web_view.h"

namespace host {

class UIWebView final : public engine::Behaviour {
 public:
  // The argument of a page call: the text after the first "?", or null without one.
  using JsAction = std::function<void(const std::optional<std::string>& arg)>;

  const char* TypeName() const override { return "UIWebView"; }

  // Margins of the web view from the screen edges, in the native layer's units.
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;

  // The web view is made by the first Show or Load and then kept, through Close too.
  void Show();
  // Without a native web view, the page opens in the system browser.
  void Load(const std::string& url);
  // Nothing before the first Show or Load.
  void Close();
  void CallJS(const std::string& funName, const std::string& msg);

  // The first registration of a name wins.
  void RegistJS(const std::string& name, JsAction action);
  // Removes the name's handler whatever action is.
  void UnregistJS(const std::string& name, const JsAction& action = {});
  bool IsRegistered(const std::string& name) const { return _jsActions.count(name) != 0; }

  // A call from the page: "name?argument" or "name". Handler errors are logged here.
  void OnJsCall(const std::string& msg);

  // Names of the object and its ancestors, root first, joined by "/".
  std::string GetFullName() const;
  IWebView* webview() const { return _webview.get(); }

 protected:
  void OnDestroy() override;

 private:
  void Init();

  std::unique_ptr<IWebView> _webview;
  std::map<std::string, JsAction> _jsActions;
  int mReceiver = 0;
};

}  // namespace host

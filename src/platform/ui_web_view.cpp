/*
 * Links a scene object to a native web view in both directions. Outwards, Show and Load create the
 * view if there is none yet and pass the call on, while Close and CallJS do nothing without one.
 * Inwards, Init registers a receiver under the object's scene path, and its OnJsCall messages go
 * by name to the handlers in _jsActions. If creation fails, _webview stays null and the next Show
 * or Load tries again.
 */
#include "platform/ui_web_view.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/io/native_layer.h"
#include "platform/ui_android_web_view.h"

namespace host {

HOST_REGISTER_COMPONENT(UIWebView, "UIWebView",
                        .Field("top", &UIWebView::top)
                            .Field("bottom", &UIWebView::bottom)
                            .Field("left", &UIWebView::left)
                            .Field("right", &UIWebView::right));

void UIWebView::Init() {
  const std::string path = GetFullName();
  try {
    _webview = std::make_unique<UIAndroidWebView>(path);
  } catch (const engine::NativeError& e) {
    // No native web view here: Load falls back to the system browser.
    engine::Log::Warning("No native web view: " + std::string(e.what()));
    return;
  }
  // The native side addresses page calls to the path it was given.
  engine::Ref<UIWebView> self(this);
  // The lambda holds a Ref and checks it for each message, so one that arrives after the component
  // is gone is dropped instead of reaching a dead pointer.
  mReceiver = engine::NativeMessages::AddReceiver(path, [self](const std::string& method, const std::string& msg) {
    if (UIWebView* view = self.Get(); view && method == "OnJsCall") view->OnJsCall(msg);
  });
}

void UIWebView::OnDestroy() {
  if (mReceiver) engine::NativeMessages::RemoveReceiver(mReceiver);
  mReceiver = 0;
}

void UIWebView::Show() {
  if (!_webview) Init();
  if (!_webview) return;
  _webview->Show(top, bottom, left, right);
}

void UIWebView::Load(const std::string& url) {
  if (!_webview) Init();
  if (!_webview) {
    engine::CurrentNativeLayer().OpenBrowser(url);
    return;
  }
  _webview->Load(url);
}

void UIWebView::Close() {
  if (_webview) _webview->Close();
}

void UIWebView::CallJS(const std::string& funName, const std::string& msg) {
  if (_webview) _webview->CallJS(funName, msg);
}

void UIWebView::RegistJS(const std::string& name, JsAction action) { _jsActions.emplace(name, std::move(action)); }

void UIWebView::UnregistJS(const std::string& name, const JsAction&) { _jsActions.erase(name); }

void UIWebView::OnJsCall(const std::string& msg) {
  engine::Log::Info("JS Msg: " + msg);
  try {
    std::string name = msg;
    std::optional<std::string> arg;
    // Only the first mark splits: "open?a?b" gives the name "open" and the argument "a?b", "open?"
    // gives an empty argument, and "open" gives null.
    if (size_t mark = msg.find('?'); mark != std::string::npos) {
      name = msg.substr(0, mark);
      arg = msg.substr(mark + 1);
    }
    auto it = _jsActions.find(name);
    if (it == _jsActions.end()) return;
    // A copy: the handler may unregister itself.
    JsAction action = it->second;
    if (action) action(arg);
  } catch (...) {
    // The colon is the full-width one (U+FF1A).
    engine::Log::Info("Kestrel\xEF\xBC\x9A" "Wrong JS Msg [" + msg + "]");
  }
}

std::string UIWebView::GetFullName() const {
  std::string name = sceneObject()->name();
  // Each parent's name goes in front on the way up: Page under Canvas under Root becomes
  // "Root/Canvas/Page".
  for (engine::Transform* t = transform()->parent(); t; t = t->parent()) name = t->sceneObject()->name() + "/" + name;
  return name;
}

}  // namespace host

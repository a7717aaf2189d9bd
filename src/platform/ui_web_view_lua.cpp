// Script access to the web view: margins, showing, loading, page function calls and the
// handlers of page calls (script functions registered by name).
#include <optional>
#include <string>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "lua/bridge/lua_function.h"
#include "platform/ui_web_view.h"

namespace {

using host::UIWebView;

// A script handler; its error (already logged with the traceback) is reported to
// OnJsCall as a failed call.
UIWebView::JsAction ScriptAction(luab::LuaFunction fn) {
  if (!fn) return {};
  return [fn](const std::optional<std::string>& arg) {
    if (!fn.Call(arg)) throw luab::Error("page call handler failed");
  };
}

template <class C>
void BindUIWebView(C cls) {
  cls.Field("top", &UIWebView::top)
      .Field("bottom", &UIWebView::bottom)
      .Field("left", &UIWebView::left)
      .Field("right", &UIWebView::right)
      .Method("Show", &UIWebView::Show)
      .Method("Load", &UIWebView::Load)
      .Method("Close", &UIWebView::Close)
      .Method("CallJS", &UIWebView::CallJS)
      .Method("RegistJS", [](UIWebView& self, const std::string& name, luab::LuaFunction action) {
        self.RegistJS(name, ScriptAction(std::move(action)));
      })
      .Method("UnregistJS", [](UIWebView& self, const std::string& name) { self.UnregistJS(name); })
      .Method("UnregistJS", [](UIWebView& self, const std::string& name, luab::Nil) { self.UnregistJS(name); })
      .Method("OnJsCall", &UIWebView::OnJsCall)
      .Method("GetFullName", &UIWebView::GetFullName);
}

}  // namespace

HOST_LUA_BINDING(UIWebView, luab::kBindHost) {
  if (luab::detail::Ctx(L).classes.contains(&luab::detail::InfoOf<engine::Behaviour>()))
    BindUIWebView(luab::Class<UIWebView, engine::Behaviour>(L, "UIWebView"));
  else
    BindUIWebView(luab::Class<UIWebView>(L, "UIWebView"));
}

/*
 * Forwards each web-view operation as a named call on one plugin object, which the constructor
 * creates and gives the scene path before any other operation can run.
 */
#include "platform/ui_android_web_view.h"

#include "host/build_settings.h"

namespace host {

UIAndroidWebView::UIAndroidWebView(const std::string& objectPath) {
  _ajo = engine::CurrentNativeLayer().NewObject(build::kWebViewClass, {});
  // Throwing here means that a constructed view holds an object, so the operations below use _ajo
  // unchecked.
  if (!_ajo) throw engine::NativeError(std::string("no object of ") + build::kWebViewClass);
  _ajo->Call(build::kWebViewCallback, {objectPath});
}

void UIAndroidWebView::Show(int top, int bottom, int left, int right) {
  _ajo->Call("show", {top, bottom, left, right});
}

void UIAndroidWebView::Load(const std::string& url) { _ajo->Call("loadUrl", {url}); }

void UIAndroidWebView::Close() { _ajo->Call("close", {}); }

void UIAndroidWebView::CallJS(const std::string& funName, const std::string& msg) {
  _ajo->Call("callJs", {funName, msg});
}

}  // namespace host

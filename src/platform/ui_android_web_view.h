// The web view of the phone: a plugin object of the native web-view class (a build
// setting), told on creation which scene object receives the page's calls.
#pragma once

#include <memory>
#include <string>

#include "engine/io/native_layer.h"
#include "platform/i_web_view.h"

namespace host {

class UIAndroidWebView final : public IWebView {
 public:
  // Makes the plugin object and registers objectPath for its page calls. Errors of the
  // native bridge (engine::NativeError) reach the caller, here and in every operation.
  explicit UIAndroidWebView(const std::string& objectPath);

  void Show(int top, int bottom, int left, int right) override;
  void Load(const std::string& url) override;
  void Close() override;
  void CallJS(const std::string& funName, const std::string& msg) override;

 private:
  std::shared_ptr<engine::NativeObject> _ajo;
};

}  // namespace host

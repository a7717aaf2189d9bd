// A native web view laid over the game screen.
#pragma once

#include <string>

namespace host {

class IWebView {
 public:
  virtual ~IWebView() = default;
  // Margins from the screen edges, in the native layer's units.
  virtual void Show(int top, int bottom, int left, int right) = 0;
  virtual void Load(const std::string& url) = 0;
  virtual void Close() = 0;
  // Calls the page's script function funName with msg.
  virtual void CallJS(const std::string& funName, const std::string& msg) = 0;
};

}  // namespace host

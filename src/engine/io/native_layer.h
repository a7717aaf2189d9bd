// Stand-in for the phone's native application layer.
//
// The system reaches the native side through objects that take method calls by name
// with int and string arguments and may answer with a string; the native side answers
// later by sending a message string to a named scene object. On the desktop a simulated
// layer logs each call and answers from rules the game ships; tests install their own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using NativeArg = std::variant<int, std::string>;
using NativeArgs = std::vector<NativeArg>;

// A failure on the native side: a missing method, a wrong argument, an exception there.
class NativeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string FormatNativeCall(const std::string& method, const NativeArgs& args);

// An object of the native side: the activity or a plugin object.
class NativeObject {
 public:
  virtual ~NativeObject() = default;
  // Calls a method; the answer is the method's string result, if it has one.
  // Throws NativeError when the call fails.
  virtual std::optional<std::string> Call(const std::string& method, const NativeArgs& args) = 0;
};

class NativeLayer {
 public:
  virtual ~NativeLayer() = default;
  // A static field of a native class holding an object ("currentActivity").
  virtual std::shared_ptr<NativeObject> GetStatic(const std::string& className, const std::string& field) = 0;
  // A new object of a native class (plugin objects). Throws NativeError for an unknown class.
  virtual std::shared_ptr<NativeObject> NewObject(const std::string& className, const NativeArgs& args) = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  virtual std::string GetClipboard() const = 0;
  virtual void OpenBrowser(const std::string& url) = 0;
};

// Messages from the native side to named scene objects, delivered on the main thread.
class NativeMessages {
 public:
  // Callable from any thread; delivered at the start of the next frame.
  static void Send(const std::string& objectName, const std::string& method, const std::string& message);
  // Delivers what is queued; called by the engine's frame (the native stage hook).
  static void Deliver();
  // The receiver of one scene object name (the system registers its components here).
  using Receiver = std::function<void(const std::string& method, const std::string& message)>;
  static int AddReceiver(const std::string& objectName, Receiver receiver);
  static void RemoveReceiver(int id);
  static size_t pending();
};

// The layer in use. Without an installed layer, the desktop simulation is used.
NativeLayer& CurrentNativeLayer();
void InstallNativeLayer(std::unique_ptr<NativeLayer> layer);

// The desktop simulation: logs every call as "Native call: name(args)" and answers
// from rules. A rules file is JSON:
//   {"calls": {"login": {"message": "LOGIN_OK|desktop"}, "getDeviceID": {"result": "desk-1"}},
//    "objects": {"com.example.Plugin": {"open": {"result": "ok"}}},
//    "webviews": {"com.example.WebViewPlugin": "registerCallback"}}
// "message" is sent to the object named by "target" with the method "method"; "result" is
// returned to the caller. The default target is "SDKAdapter" with "OnMessage".
//
// Classes under "webviews" (or added with AddWebViewClass) make web-view plugin objects:
// they take "show" (four ints: top, bottom, left, right), "loadUrl" (url), "close",
// "callJs" (function name, message) and the named callback registration (the path of the
// scene object that receives the page's calls), and refuse anything else. Their rule
// messages go, by default, to that path with "OnJsCall", as calls from the page would.
class SimulatedNativeLayer final : public NativeLayer {
 public:
  SimulatedNativeLayer();
  bool LoadRules(const std::string& jsonText);
  void AddWebViewClass(const std::string& className, const std::string& callbackMethod);

  std::shared_ptr<NativeObject> GetStatic(const std::string& className, const std::string& field) override;
  std::shared_ptr<NativeObject> NewObject(const std::string& className, const NativeArgs& args) override;
  void SetClipboard(const std::string& text) override { mClipboard = text; }
  std::string GetClipboard() const override { return mClipboard; }
  void OpenBrowser(const std::string& url) override;

  struct Rule {
    std::optional<std::string> result;
    std::optional<std::string> message;
    std::optional<std::string> target;        // default: see above
    std::optional<std::string> targetMethod;
  };
  // className "" holds the activity's rules.
  std::map<std::string, std::map<std::string, Rule>> rules;
  // Web-view class name -> its callback registration method.
  std::map<std::string, std::string> webViewClasses;

 private:
  std::string mClipboard;
  std::shared_ptr<const int> mAlive;  // objects made here stop reading the rules once it goes
};

}  // namespace engine

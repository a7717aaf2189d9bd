/*
 * Queues messages for named receivers, holds the installed native layer, and simulates that layer
 * from JSON rules. A call on a simulated object is logged, checked if the object is a web view,
 * then looked up by class and method; a matching rule may queue a message and supplies the result.
 * Queued messages reach their receivers only when Deliver runs, so an answer by message comes
 * after the call rather than inside it. The queue and receiver list share one mutex, and simulated
 * objects watch a token to learn whether their layer still exists.
 */
#include "engine/io/native_layer.h"

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

// Strings are quoted and ints are not, so the argument types show in the log: 1 and "a" passed to
// open give open(1, "a").
std::string FormatNativeCall(const std::string& method, const NativeArgs& args) {
  std::string out = method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    if (auto* n = std::get_if<int>(&args[i]))
      out += std::to_string(*n);
    else
      out += "\"" + std::get<std::string>(args[i]) + "\"";
  }
  return out + ")";
}

// ---------------------------------------------------------------- messages

namespace {
// The mutex guards the queue, the receivers and nextId alike; Send may come from another thread
// while Deliver runs.
struct MessageState {
  std::mutex mutex;
  struct Pending {
    std::string object, method, message;
  };
  std::vector<Pending> queue;
  // Each entry is an id, then the object name and callback. Names may repeat, and a message goes
  // to each receiver registered under its name.
  std::vector<std::pair<int, std::pair<std::string, NativeMessages::Receiver>>> receivers;
  int nextId = 1;
};
MessageState& Messages() {
  static MessageState state;
  return state;
}

std::unique_ptr<NativeLayer>& LayerSlot() {
  static std::unique_ptr<NativeLayer> layer;
  return layer;
}
}  // namespace

void NativeMessages::Send(const std::string& objectName, const std::string& method, const std::string& message) {
  auto& s = Messages();
  std::lock_guard lock(s.mutex);
  s.queue.push_back({objectName, method, message});
}

void NativeMessages::Deliver() {
  auto& s = Messages();
  std::vector<MessageState::Pending> queue;
  decltype(s.receivers) receivers;
  {
    std::lock_guard lock(s.mutex);
    if (s.queue.empty()) return;
    // Taking the queue and copying the receivers under the lock lets the callbacks run without it,
    // so they may call Send, AddReceiver or RemoveReceiver without deadlock. What they send waits
    // for the next Deliver, and a receiver removed meanwhile still gets the rest of this batch.
    queue.swap(s.queue);
    receivers = s.receivers;
  }
  for (auto& m : queue) {
    bool delivered = false;
    for (auto& [id, entry] : receivers) {
      if (entry.first != m.object) continue;
      // Set before the call, so a receiver that throws is logged as failed, not as missing, and
      // the remaining messages still go out.
      delivered = true;
      try {
        entry.second(m.method, m.message);
      } catch (const std::exception& e) {
        Log::Error("Native message to " + m.object + "." + m.method + " failed: " + e.what());
      }
    }
    if (!delivered) Log::Warning("Native message to missing object " + m.object + "." + m.method);
  }
}

int NativeMessages::AddReceiver(const std::string& objectName, Receiver receiver) {
  auto& s = Messages();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.receivers.push_back({id, {objectName, std::move(receiver)}});
  return id;
}

void NativeMessages::RemoveReceiver(int id) {
  auto& s = Messages();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.receivers, [id](auto& e) { return e.first == id; });
}

size_t NativeMessages::pending() {
  auto& s = Messages();
  std::lock_guard lock(s.mutex);
  return s.queue.size();
}

// The reference holds until the next InstallNativeLayer, which destroys the previous layer. After
// a null install, the next call here creates a fresh simulation.
NativeLayer& CurrentNativeLayer() {
  auto& slot = LayerSlot();
  if (!slot) slot = std::make_unique<SimulatedNativeLayer>();
  return *slot;
}

void InstallNativeLayer(std::unique_ptr<NativeLayer> layer) { LayerSlot() = std::move(layer); }

// ---------------------------------------------------------------- simulation

namespace {
// Compares count and types in order, true standing for int: {false, false} accepts exactly two
// strings.
bool ArgsAre(const NativeArgs& args, std::initializer_list<bool> isInt) {
  if (args.size() != isInt.size()) return false;
  size_t i = 0;
  for (bool wantInt : isInt)
    if (std::holds_alternative<int>(args[i++]) != wantInt) return false;
  return true;
}

class SimulatedObject final : public NativeObject {
 public:
  SimulatedObject(SimulatedNativeLayer& layer, std::weak_ptr<const int> layerAlive, std::string className,
                  std::string webViewCallback = "")
      : mLayer(layer),
        mLayerAlive(std::move(layerAlive)),
        mClass(std::move(className)),
        mWebViewCallback(std::move(webViewCallback)) {}

  std::optional<std::string> Call(const std::string& method, const NativeArgs& args) override {
    Log::Info("Native call: " + (mClass.empty() ? std::string() : mClass + ".") + FormatNativeCall(method, args));
    // Runs before the lifetime test because it touches only this object's own members; a bad
    // web-view call thus throws even after the layer is gone.
    if (!mWebViewCallback.empty()) CheckWebViewCall(method, args);
    // An object may outlive the layer that made it (another layer was installed).
    if (mLayerAlive.expired()) return std::nullopt;
    auto cls = mLayer.rules.find(mClass);
    if (cls == mLayer.rules.end()) return std::nullopt;
    auto rule = cls->second.find(method);
    // Without a rule the caller gets nullopt, just as with a rule that has no result.
    if (rule == cls->second.end()) return std::nullopt;
    if (rule->second.message) SendRuleMessage(rule->second);
    return rule->second.result;
  }

 private:
  // The plugin's interface: a method it lacks or arguments of other types fail on the
  // native side, as they would on the phone.
  void CheckWebViewCall(const std::string& method, const NativeArgs& args) {
    bool fits;
    if (method == mWebViewCallback) {
      fits = ArgsAre(args, {false});
      // Remembered before the rule lookup, so a rule on the registration method itself can already
      // send to this path. A later registration replaces it.
      if (fits) mCallbackPath = std::get<std::string>(args[0]);
    } else if (method == "show") {
      fits = ArgsAre(args, {true, true, true, true});
    } else if (method == "loadUrl") {
      fits = ArgsAre(args, {false});
    } else if (method == "close") {
      fits = args.empty();
    } else if (method == "callJs") {
      fits = ArgsAre(args, {false, false});
    } else {
      throw NativeError("no method " + method + " in " + mClass);
    }
    if (!fits) throw NativeError("wrong arguments for " + mClass + "." + FormatNativeCall(method, args));
  }

  void SendRuleMessage(const SimulatedNativeLayer::Rule& rule) {
    const bool webView = !mWebViewCallback.empty();
    // Target and method fall back separately: a web-view rule that sets only a target still uses
    // "OnJsCall".
    std::string target = rule.target.value_or(webView ? mCallbackPath : "SDKAdapter");
    std::string method = rule.targetMethod.value_or(webView ? "OnJsCall" : "OnMessage");
    // A web view's rule fired before any callback path was registered; the message is dropped, not
    // kept for later.
    if (target.empty()) {
      Log::Warning("Native web view " + mClass + " has no callback object yet");
      return;
    }
    NativeMessages::Send(target, method, *rule.message);
  }

  SimulatedNativeLayer& mLayer;
  std::weak_ptr<const int> mLayerAlive;
  std::string mClass;
  std::string mWebViewCallback;
  std::string mCallbackPath;
};
}  // namespace

// Only the token's lifetime matters, not its value: the layer holds the one strong reference, so
// the objects' weak pointers expire with it.
SimulatedNativeLayer::SimulatedNativeLayer() : mAlive(std::make_shared<const int>(0)) {}

// Adds to the rules already loaded; a rule with the same class and method is replaced whole. Only
// text that does not parse to a JSON object returns false, while entries of the wrong type inside
// it are skipped.
bool SimulatedNativeLayer::LoadRules(const std::string& jsonText) {
  auto j = nlohmann::json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Native rules are not valid JSON");
    return false;
  }
  auto readRules = [](const nlohmann::json& table, std::map<std::string, Rule>& out) {
    if (!table.is_object()) return;
    for (auto& [name, r] : table.items()) {
      if (!r.is_object()) continue;
      Rule rule;
      // A missing key and a non-string value both give nullopt, so {"result": 5} makes a rule
      // without a result.
      auto text = [&r](const char* key) -> std::optional<std::string> {
        auto it = r.find(key);
        if (it == r.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
      };
      rule.result = text("result");
      rule.message = text("message");
      rule.target = text("target");
      rule.targetMethod = text("method");
      out[name] = rule;
    }
  };
  if (j.contains("calls")) readRules(j["calls"], rules[""]);
  if (j.contains("objects") && j["objects"].is_object())
    for (auto& [cls, table] : j["objects"].items()) readRules(table, rules[cls]);
  if (j.contains("webviews") && j["webviews"].is_object())
    for (auto& [cls, callback] : j["webviews"].items())
      if (callback.is_string()) AddWebViewClass(cls, callback.get<std::string>());
  return true;
}

void SimulatedNativeLayer::AddWebViewClass(const std::string& className, const std::string& callbackMethod) {
  // An empty callback name would make SimulatedObject treat the web view as an ordinary object and
  // skip its checks.
  if (className.empty() || callbackMethod.empty()) return;
  webViewClasses[className] = callbackMethod;
}

std::shared_ptr<NativeObject> SimulatedNativeLayer::GetStatic(const std::string&, const std::string&) {
  return std::make_shared<SimulatedObject>(*this, mAlive, "");
}

std::shared_ptr<NativeObject> SimulatedNativeLayer::NewObject(const std::string& className, const NativeArgs& args) {
  Log::Info("Native object: " + FormatNativeCall(className, args));
  auto webView = webViewClasses.find(className);
  if (webView != webViewClasses.end()) {
    if (!args.empty()) throw NativeError(className + " takes no constructor arguments");
    return std::make_shared<SimulatedObject>(*this, mAlive, className, webView->second);
  }
  return std::make_shared<SimulatedObject>(*this, mAlive, className);
}

void SimulatedNativeLayer::OpenBrowser(const std::string& url) { Log::Info("Native browser: " + url); }

}  // namespace engine

#include "engine/io/native_layer.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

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
struct MessageState {
  std::mutex mutex;
  struct Pending {
    std::string object, method, message;
  };
  std::vector<Pending> queue;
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
    queue.swap(s.queue);
    receivers = s.receivers;
  }
  for (auto& m : queue) {
    bool delivered = false;
    for (auto& [id, entry] : receivers) {
      if (entry.first != m.object) continue;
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

NativeLayer& CurrentNativeLayer() {
  auto& slot = LayerSlot();
  if (!slot) slot = std::make_unique<SimulatedNativeLayer>();
  return *slot;
}

void InstallNativeLayer(std::unique_ptr<NativeLayer> layer) { LayerSlot() = std::move(layer); }

// ---------------------------------------------------------------- simulation

namespace {
class SimulatedObject final : public NativeObject {
 public:
  SimulatedObject(SimulatedNativeLayer& layer, std::string className) : mLayer(layer), mClass(std::move(className)) {}
  std::optional<std::string> Call(const std::string& method, const NativeArgs& args) override {
    Log::Info("Native call: " + (mClass.empty() ? std::string() : mClass + ".") + FormatNativeCall(method, args));
    auto cls = mLayer.rules.find(mClass);
    if (cls == mLayer.rules.end()) return std::nullopt;
    auto rule = cls->second.find(method);
    if (rule == cls->second.end()) return std::nullopt;
    if (rule->second.message) NativeMessages::Send(rule->second.target, rule->second.targetMethod, *rule->second.message);
    return rule->second.result;
  }

 private:
  SimulatedNativeLayer& mLayer;
  std::string mClass;
};
}  // namespace

SimulatedNativeLayer::SimulatedNativeLayer() = default;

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
      if (r.contains("result") && r["result"].is_string()) rule.result = r["result"].get<std::string>();
      if (r.contains("message") && r["message"].is_string()) rule.message = r["message"].get<std::string>();
      if (r.contains("target") && r["target"].is_string()) rule.target = r["target"].get<std::string>();
      if (r.contains("method") && r["method"].is_string()) rule.targetMethod = r["method"].get<std::string>();
      out[name] = rule;
    }
  };
  if (j.contains("calls")) readRules(j["calls"], rules[""]);
  if (j.contains("objects") && j["objects"].is_object())
    for (auto& [cls, table] : j["objects"].items()) readRules(table, rules[cls]);
  return true;
}

std::shared_ptr<NativeObject> SimulatedNativeLayer::GetStatic(const std::string&, const std::string&) {
  return std::make_shared<SimulatedObject>(*this, "");
}

std::shared_ptr<NativeObject> SimulatedNativeLayer::NewObject(const std::string& className, const NativeArgs& args) {
  Log::Info("Native object: " + FormatNativeCall(className, args));
  return std::make_shared<SimulatedObject>(*this, className);
}

void SimulatedNativeLayer::OpenBrowser(const std::string& url) { Log::Info("Native browser: " + url); }

}  // namespace engine

#include "platform/sdk_adapter.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "platform/android_plugins.h"
#include "managers/util.h"

namespace host {

engine::Ref<SDKAdapter>& SDKAdapter::mInstance() {
  static engine::Ref<SDKAdapter> instance;
  return instance;
}

SDKAdapter* SDKAdapter::GetInstance() {
  auto& slot = mInstance();
  if (!slot) {
    auto* go = engine::SceneObject::Create(GO_NAME);
    engine::Engine::Get().KeepAcrossLoads(go);
    auto* adapter = go->AddComponent<SDKAdapter>();
    slot = adapter;
    adapter->Initialize();
  }
  return slot.Get();
}

void SDKAdapter::Initialize() {
  mPlugins = std::make_unique<AndroidPlugins>();
  mPlugins->Initialize();
}

void SDKAdapter::SetPluginsForTesting(std::unique_ptr<INativePlugins> plugins) {
  mPlugins = std::move(plugins);
  if (mPlugins) mPlugins->Initialize();
}

void SDKAdapter::Awake() {
  engine::Ref<SDKAdapter> self(this);
  mReceiver = engine::NativeMessages::AddReceiver(GO_NAME, [self](const std::string& method, const std::string& msg) {
    if (SDKAdapter* a = self.Get(); a && method == "OnMessage") a->OnMessage(msg);
  });
}

void SDKAdapter::OnDestroy() { engine::NativeMessages::RemoveReceiver(mReceiver); }

void SDKAdapter::Update() {
  if (engine::Engine::Get().input().GetKeyDown(engine::KeyCode::Escape) && mPlugins) mPlugins->Call("exit", {});
}

namespace {
void Send(INativePlugins* p, const char* name, NativeArgs args = {}) {
  if (p) p->Call(name, args);
}
}  // namespace

void SDKAdapter::Login(int type) { Send(mPlugins.get(), "login", {type}); }
void SDKAdapter::Logout() { Send(mPlugins.get(), "logout"); }
void SDKAdapter::Bind(int type) { Send(mPlugins.get(), "bind", {type}); }
void SDKAdapter::Purchase(const std::string& json) { Send(mPlugins.get(), "purchase", {json}); }
void SDKAdapter::Upload(const std::string& json, int type) { Send(mPlugins.get(), "upload", {json, type}); }
void SDKAdapter::CopyText(const std::string& text) { Send(mPlugins.get(), "copyText", {text}); }
void SDKAdapter::ShowHelp() { Send(mPlugins.get(), "showHelp"); }
void SDKAdapter::PlayAD(int type, const std::string& key) { Send(mPlugins.get(), "playAD", {type, key}); }
void SDKAdapter::SetTDEvent(const std::string& id) { Send(mPlugins.get(), "setTDEvent", {id}); }
void SDKAdapter::SetTDAccount(const std::string& uid) { Send(mPlugins.get(), "setTDAccount", {uid}); }
void SDKAdapter::SetTDServer(const std::string& val) { Send(mPlugins.get(), "setTDServer", {val}); }
void SDKAdapter::SetTDName(const std::string& val) { Send(mPlugins.get(), "setTDName", {val}); }
void SDKAdapter::SetTDLevel(int val) { Send(mPlugins.get(), "setTDLevel", {val}); }
void SDKAdapter::SetTDReward(const std::string& flag, int val) { Send(mPlugins.get(), "setTDReward", {flag, val}); }
void SDKAdapter::SetTDConsume(const std::string& flag, int val) { Send(mPlugins.get(), "setTDConsume", {flag, val}); }

std::optional<std::string> SDKAdapter::GetDeviceID() {
  return mPlugins ? mPlugins->CallString("getDeviceID", {}) : std::nullopt;
}

std::optional<std::string> SDKAdapter::GetMacAddress() {
  return mPlugins ? mPlugins->CallString("getMacAddress", {}) : std::nullopt;
}

std::optional<std::vector<uint8_t>> SDKAdapter::LoadAsset(const std::string& path) {
  return mPlugins ? mPlugins->CallBytes("loadAsset", {path}) : std::nullopt;
}

std::string SDKAdapter::LoadAssetText(const std::string& path) {
  auto bytes = LoadAsset(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void SDKAdapter::OnMessage(const std::string& param) {
  Util::Log("SDK Message: " + param);
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t bar = param.find('|'); bar != std::string::npos; bar = param.find('|', start)) {
    pieces.push_back(param.substr(start, bar - start));
    start = bar + 1;
  }
  pieces.push_back(param.substr(start));
  if (pieces.size() < 2) return;
  Util::CallLuaFunction(LUA_RECEIVER, pieces[0], pieces[1]);
}

}  // namespace host

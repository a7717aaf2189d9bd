#include "platform/sdk_adapter.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/io/web_request.h"
#include "engine/core/scene_object.h"
#include "host/build_settings.h"
#include "platform/android_plugins.h"
#include "platform/default_plugins.h"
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
  if constexpr (build::kAndroidPlugins)
    mPlugins = std::make_unique<AndroidPlugins>();
  else
    mPlugins = std::make_unique<DefaultPlugins>();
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

namespace {
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}
}  // namespace

void SDKAdapter::OnMessage(const std::string& param) {
  Util::Log("SDK Message: " + param);
  std::vector<std::string> pieces = Split(param, '|');
  if (pieces.size() < 2) return;
  Util::CallLuaFunction(LUA_RECEIVER, pieces[0], pieces[1]);
}

// ---------------------------------------------------------------- server requests

namespace {
using Json = nlohmann::ordered_json;

// The request data of Order and Verify: a JSON object, or nothing for the text null.
std::optional<Json> ParseRequestData(const std::string& param, const char* operation) {
  Json data = Json::parse(param, nullptr, false);
  if (data.is_null()) return std::nullopt;
  if (data.is_discarded() || !data.is_object())
    throw std::invalid_argument(std::string("invalid cast: the request data of ") + operation +
                                " is not a JSON object");
  return data;
}

// A field value as the form and the result messages carry it: strings as they are,
// numbers in decimal, null as nothing, the rest as JSON text.
std::string TextOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return std::string();
  return value.dump();
}

SDKAdapter::FormFields FormFieldsOf(const Json& data) {
  SDKAdapter::FormFields fields;
  for (const auto& [name, value] : data.items()) fields.emplace_back(name, TextOf(value));
  return fields;
}

bool Failed(const engine::WebRequest& request) { return request.isNetworkError() || request.isHttpError(); }
}  // namespace

void SDKAdapter::Order(const std::string& url, const std::string& param) {
  Util::Log("Request Order: " + url + " \ndata:" + param);
  std::optional<Json> data = ParseRequestData(param, "Order");
  if (!data) return;
  // A request without "product_id" has no product to name; its success payload ends in ",".
  auto product = data->find("product_id");
  std::string productId = product != data->end() ? TextOf(*product) : std::string();
  engine::Ref<SDKAdapter> self(this);
  StartRoutine(WebRequest(url, FormFieldsOf(*data), [self, param, productId](bool succeeded, const std::string& reply) {
    SDKAdapter* adapter = self.Get();
    if (!adapter) return;
    if (!succeeded) {
      adapter->OnMessage("ORDER_FAILED|" + param);
      return;
    }
    std::vector<std::string> fields = Split(reply, ',');
    if (fields[0] == "0") {
      // A reply of "0" alone names no order; the order part is then empty.
      const std::string order = fields.size() > 1 ? fields[1] : std::string();
      adapter->OnMessage("ORDER_SUCCEED|" + order + "," + productId);
    } else {
      adapter->OnMessage("ORDER_FAILED|" + reply);
    }
  }));
}

void SDKAdapter::Verify(const std::string& url, const std::string& param) {
  Util::Log("Request Verify: " + url + " \ndata:" + param);
  std::optional<Json> data = ParseRequestData(param, "Verify");
  if (!data) return;
  engine::Ref<SDKAdapter> self(this);
  StartRoutine(WebRequest(url, FormFieldsOf(*data), [self, param](bool succeeded, const std::string& reply) {
    SDKAdapter* adapter = self.Get();
    if (!adapter) return;
    if (!succeeded) {
      adapter->OnMessage("VERIFY_FAILED|0#");
      return;
    }
    Util::Log("Verify Result: " + reply);
    if (reply == "SUCCESS")
      adapter->OnMessage("VERIFY_SUCCEED|" + param);
    else if (reply == "FAIL")
      adapter->OnMessage("VERIFY_FAILED|1#" + param);
    else
      adapter->OnMessage("VERIFY_FAILED|0#" + reply);
  }));
}

void SDKAdapter::Report(const std::string& url, const std::string& data) {
  Util::Log("Request Report: " + url + " \ndata:" + data);
  StartRoutine(WebRequest2(url, data));
}

engine::Routine SDKAdapter::WebRequest(std::string url, FormFields fields, RequestCallback callback) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::PostForm(std::move(url), std::move(fields));
  request->Send();
  engine::WaitUntil done{[request] { return request->isDone(); }};
  co_await std::move(done);
  if (Failed(*request)) {
    std::string error = request->error();
    Util::Log("Web Request Failed: " + error);
    request.reset();
    callback(false, error);
  } else {
    std::string reply = request->text();
    Util::Log("Web Request Result: " + reply);
    request.reset();
    callback(true, reply);
  }
}

engine::Routine SDKAdapter::WebRequest2(std::string url, std::string data) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::PostRaw(
      std::move(url), std::vector<uint8_t>(data.begin(), data.end()), "application/octet-stream");
  request->Send();
  engine::WaitUntil done{[request] { return request->isDone(); }};
  co_await std::move(done);
  if (Failed(*request))
    Util::Log("Web Request Failed: " + request->error());
  else
    Util::Log("Web Request Result: " + request->text());
}

}  // namespace host

// The one way from scripts and host code to the phone's native layer, and back: named
// operations go out through the plugin; answers come later as "name|payload" messages
// to the scene object "SDKAdapter", which hands them to the script's "sdk_mgr.message".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "platform/i_native_plugins.h"

namespace host {

class SDKAdapter final : public engine::Behaviour {
 public:
  static constexpr const char* GO_NAME = "SDKAdapter";
  static constexpr const char* LUA_RECEIVER = "sdk_mgr.message";

  const char* TypeName() const override { return "SDKAdapter"; }

  // The singleton, made on first use (again if the engine destroyed it).
  static SDKAdapter* GetInstance();
  void Initialize();

  void Login(int type);
  void Logout();
  void Bind(int type);
  void Purchase(const std::string& json);
  void Upload(const std::string& json, int type);
  void CopyText(const std::string& text);
  void ShowHelp();
  void PlayAD(int type, const std::string& key);
  void SetTDEvent(const std::string& id);
  void SetTDAccount(const std::string& uid);
  void SetTDServer(const std::string& val);
  void SetTDName(const std::string& val);
  void SetTDLevel(int val);
  void SetTDReward(const std::string& flag, int val);
  void SetTDConsume(const std::string& flag, int val);

  std::optional<std::string> GetDeviceID();
  std::optional<std::string> GetMacAddress();
  std::optional<std::vector<uint8_t>> LoadAsset(const std::string& path);
  std::string LoadAssetText(const std::string& path);

  // Entry of native messages ("name|payload").
  void OnMessage(const std::string& param);

  // Requests to the game's payment and report servers; the URLs come from the scripts.
  // Order and Verify take a JSON object (each top-level field becomes a form field) and
  // answer later through OnMessage with "ORDER_SUCCEED|...", "ORDER_FAILED|...",
  // "VERIFY_SUCCEED|..." or "VERIFY_FAILED|...". Request data that is not a JSON object
  // throws std::invalid_argument and sends nothing; the JSON text null sends nothing.
  // The data may hold payment receipts: it goes to the engine log only, never to a file.
  void Order(const std::string& url, const std::string& param);
  void Verify(const std::string& url, const std::string& param);
  // Posts data as it is ("application/octet-stream"); no answer reaches the scripts.
  void Report(const std::string& url, const std::string& data);

  using FormFields = std::vector<std::pair<std::string, std::string>>;
  using RequestCallback = std::function<void(bool succeeded, const std::string& text)>;
  // The form request (fields URL-encoded in their order); the callback gets the reply
  // body, or the error text when the request failed.
  engine::Routine WebRequest(std::string url, FormFields fields, RequestCallback callback);
  // The raw request of Report.
  engine::Routine WebRequest2(std::string url, std::string data);

  INativePlugins* plugins() const { return mPlugins.get(); }
  // Test seam: replaces the plugin (and initialises it).
  void SetPluginsForTesting(std::unique_ptr<INativePlugins> plugins);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Ref<SDKAdapter>& mInstance();
  std::unique_ptr<INativePlugins> mPlugins;
  int mReceiver = 0;
};

}  // namespace host

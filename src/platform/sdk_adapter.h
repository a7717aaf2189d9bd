// The one way from scripts and host code to the phone's native layer, and back: named
// operations go out through the plugin; answers come later as "name|payload" messages
// to the scene object "SDKAdapter", which hands them to the script's "sdk_mgr.message".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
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

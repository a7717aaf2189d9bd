// The plugin of the phone: every operation goes to the current activity through the
// engine's native bridge; "loadAsset" reads the package's streaming assets instead.
#pragma once

#include <memory>
#include <string>

#include "platform/i_native_plugins.h"

namespace host {

class AndroidPlugins final : public INativePlugins {
 public:
  // The native class whose static field "currentActivity" holds the activity.
  static constexpr const char* kPlayerClass = "host.player.PlayerActivity";

  // The streaming-assets folder followed by "/". A process has one folder; it is read
  // from the running engine each time, so engines made one after another (tests) agree.
  static std::string STREAM_PATH();

  void Initialize() override;
  void Call(const std::string& method, const NativeArgs& args) override;
  std::optional<std::string> CallString(const std::string& method, const NativeArgs& args) override;
  std::optional<std::vector<uint8_t>> CallBytes(const std::string& method, const NativeArgs& args) override;

 private:
  std::optional<std::vector<uint8_t>> LoadAsset(const NativeArgs& args);
  std::shared_ptr<engine::NativeObject> mAcitivy;
};

}  // namespace host

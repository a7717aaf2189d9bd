// The plugin of a build without the phone's native layer: local handlers for the two
// operations that mean something there, nothing for the rest.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/i_native_plugins.h"

namespace host {

class DefaultPlugins final : public INativePlugins {
 public:
  using Handler = std::function<NativeValue(const NativeArgs&)>;

  void Initialize() override;
  void Call(const std::string& method, const NativeArgs& args) override;
  std::optional<std::string> CallString(const std::string& method, const NativeArgs& args) override;
  std::optional<std::vector<uint8_t>> CallBytes(const std::string& method, const NativeArgs& args) override;

 private:
  std::map<std::string, Handler> mDict;
};

}  // namespace host

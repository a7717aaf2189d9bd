// The carrier of the SDK adapter's named operations to the phone's native layer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/io/native_layer.h"

namespace host {

using NativeArgs = engine::NativeArgs;

// What a typed call gives back: a string or bytes, or nothing (null).
struct NativeValue {
  std::optional<std::string> text;
  std::optional<std::vector<uint8_t>> bytes;
  bool isNull() const { return !text && !bytes; }
};

class INativePlugins {
 public:
  virtual ~INativePlugins() = default;
  virtual void Initialize() = 0;
  // Untyped call: no result.
  virtual void Call(const std::string& method, const NativeArgs& args) = 0;
  // Typed call: the value of a string or byte-array operation, or null.
  virtual std::optional<std::string> CallString(const std::string& method, const NativeArgs& args) = 0;
  virtual std::optional<std::vector<uint8_t>> CallBytes(const std::string& method, const NativeArgs& args) = 0;
};

}  // namespace host

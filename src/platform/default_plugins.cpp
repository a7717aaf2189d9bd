#include "platform/default_plugins.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/io/file_util.h"

namespace host {

namespace {
const std::string& StringArg(const NativeArgs& args, size_t i) {
  if (i >= args.size() || !std::holds_alternative<std::string>(args[i]))
    throw std::invalid_argument("argument " + std::to_string(i) + " must be a string");
  return std::get<std::string>(args[i]);
}
}  // namespace

void DefaultPlugins::Initialize() {
  mDict.clear();
  mDict["copyText"] = [](const NativeArgs& args) {
    engine::CurrentNativeLayer().SetClipboard(StringArg(args, 0));
    return NativeValue{};
  };
  mDict["loadAsset"] = [](const NativeArgs& args) {
    const std::string& path = StringArg(args, 0);
    NativeValue v;
    if (engine::FileExists(path)) v.bytes = engine::ReadAllBytes(path);
    return v;
  };
}

void DefaultPlugins::Call(const std::string& method, const NativeArgs& args) {
  if (auto it = mDict.find(method); it != mDict.end()) it->second(args);
}

std::optional<std::string> DefaultPlugins::CallString(const std::string& method, const NativeArgs& args) {
  auto it = mDict.find(method);
  if (it == mDict.end()) return std::nullopt;
  NativeValue v = it->second(args);
  if (v.isNull()) return std::nullopt;
  if (!v.text) throw std::bad_cast();
  return v.text;
}

std::optional<std::vector<uint8_t>> DefaultPlugins::CallBytes(const std::string& method, const NativeArgs& args) {
  auto it = mDict.find(method);
  if (it == mDict.end()) return std::nullopt;
  NativeValue v = it->second(args);
  if (v.isNull()) return std::nullopt;
  if (!v.bytes) throw std::bad_cast();
  return v.bytes;
}

}  // namespace host

#include "platform/android_plugins.h"

#include "engine/core/engine.h"
#include "engine/core/streaming_assets.h"
#include "managers/util.h"

namespace host {

namespace {
void LogFailure(const std::string& method, const std::string& message) {
  Util::Log("Call Native Failed: " + method + "\n" + message);
}

std::string RemoveAll(std::string text, const std::string& what) {
  if (what.empty()) return text;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}
}  // namespace

std::string AndroidPlugins::STREAM_PATH() { return engine::Engine::Get().app().streamingAssetsPath + "/"; }

void AndroidPlugins::Initialize() {
  try {
    mAcitivy = engine::CurrentNativeLayer().GetStatic(kPlayerClass, "currentActivity");
  } catch (const std::exception& e) {
    LogFailure("currentActivity", e.what());
  }
  Call("initTD", {std::string(engine::SystemLanguageName(engine::Engine::Get().app().systemLanguage))});
}

void AndroidPlugins::Call(const std::string& method, const NativeArgs& args) {
  try {
    if (!mAcitivy) throw engine::NativeError("no current activity");
    mAcitivy->Call(method, args);
  } catch (const std::exception& e) {
    LogFailure(method, e.what());
  }
}

std::optional<std::string> AndroidPlugins::CallString(const std::string& method, const NativeArgs& args) {
  try {
    if (method == "loadAsset") {
      auto bytes = LoadAsset(args);
      if (!bytes) return std::nullopt;
      return std::string(bytes->begin(), bytes->end());
    }
    if (!mAcitivy) throw engine::NativeError("no current activity");
    return mAcitivy->Call(method, args);
  } catch (const std::exception& e) {
    LogFailure(method, e.what());
    return std::nullopt;
  }
}

std::optional<std::vector<uint8_t>> AndroidPlugins::CallBytes(const std::string& method, const NativeArgs& args) {
  try {
    if (method == "loadAsset") return LoadAsset(args);
    if (!mAcitivy) throw engine::NativeError("no current activity");
    auto text = mAcitivy->Call(method, args);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
  } catch (const std::exception& e) {
    LogFailure(method, e.what());
    return std::nullopt;
  }
}

std::optional<std::vector<uint8_t>> AndroidPlugins::LoadAsset(const NativeArgs& args) {
  if (args.empty() || !std::holds_alternative<std::string>(args[0]))
    throw engine::NativeError("loadAsset takes a string path");
  std::string relative = RemoveAll(std::get<std::string>(args[0]), STREAM_PATH());
  auto& reader = engine::Engine::Get().streamingAssets();
  if (!reader.initialized()) reader.Initialize(engine::Engine::Get().app().streamingAssetsPath);
  auto bytes = reader.ReadAllBytes(relative);
  if (!bytes) throw engine::NativeError("streaming asset not found: " + relative);
  return bytes;
}

}  // namespace host

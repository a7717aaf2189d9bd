#include "app/mix_helper.h"

#include <stdexcept>

#include "app/aes_tool.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/streaming_assets.h"
#include "host/build_settings.h"

namespace host {

std::unordered_map<std::string, std::string> MixHelper::nameMap;

void MixHelper::Initialize() {
  auto cipherText = engine::Engine::Get().streamingAssets().ReadAllBytes(kFileName);
  if (!cipherText) throw std::runtime_error(std::string("Name table: cannot read ") + kFileName);
  std::vector<uint8_t> plain = AesTool::Decrypt(*cipherText, host::build::kNameTablePass);
  std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size());

  nameMap.clear();
  int skipped = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;

    size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
      ++skipped;
      continue;
    }
    size_t next = line.find('|', bar + 1);
    std::string_view value = line.substr(0, bar);
    std::string_view key = line.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1);
    if (!nameMap.emplace(std::string(key), std::string(value)).second) ++skipped;
  }
  if (skipped > 0) engine::Log::Warning("Name table: " + std::to_string(skipped) + " malformed or repeated lines skipped");
}

std::string MixHelper::GetValue(std::string_view key) {
  auto it = nameMap.find(std::string(key));
  return it == nameMap.end() ? std::string(key) : it->second;
}

}  // namespace host

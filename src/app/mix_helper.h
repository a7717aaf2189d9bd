// The name table: maps the names the bindings register to the names the scripts use.
// Shipped enciphered as the streaming asset "assets.txt", lines of value "|" key.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace host {

class MixHelper {
 public:
  static constexpr const char* kFileName = "assets.txt";

  // Loads the table through the streaming-assets reader. Throws std::runtime_error when the
  // file cannot be read and engine::CryptoError when it does not decipher; lines without
  // "|" and repeated keys are skipped.
  static void Initialize();
  // The mapped name, or key itself when the table has none.
  static std::string GetValue(std::string_view key);

  static std::unordered_map<std::string, std::string> nameMap;
};

}  // namespace host

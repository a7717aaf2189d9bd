// Key/value pairs of the configuration text ("key#value" lines).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace host {

class Config {
 public:
  // Replaces the whole map with the pairs parsed from data. Blanks anywhere in a line are
  // removed and white space trimmed; a line without "#" is skipped; parts after the second
  // are ignored. When a key occurs twice, the later line wins.
  static void Set(std::string_view data);
  static std::string Get(const std::string& key);
  static std::string Get(const std::string& key, const std::string& def);
  static bool Has(const std::string& key);

  static std::map<std::string, std::string> dict;
};

}  // namespace host

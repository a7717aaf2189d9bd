#include "app/name_map.h"

#include <string>

#include "engine/core/log.h"

namespace host {

Zip::NameMap ParseNameMap(std::string_view text) {
  Zip::NameMap map;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t bar = line.find('|');
    if (bar == std::string::npos) {
      engine::Log::Error("Bad line in map.txt: " + line);
      continue;
    }
    std::string written = line.substr(0, bar);
    std::string entry = line.substr(bar + 1);
    if (size_t more = entry.find('|'); more != std::string::npos) entry.resize(more);
    if (!map.emplace(entry, written).second) engine::Log::Error("Repeated entry in map.txt: " + entry);
  }
  return map;
}

}  // namespace host

/*
 * Parses configuration text into one static map that Get and Has read. Set empties the map first,
 * so keys absent from the new text are gone.
 */
#include "app/config.h"

#include <algorithm>

namespace host {

std::map<std::string, std::string> Config::dict;

namespace {
bool IsTrimmed(char c) { return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' '; }
}  // namespace

void Config::Set(std::string_view data) {
  dict.clear();
  size_t start = 0;
  // The last line needs no newline: end becomes size, start becomes size + 1 and the loop stops.
  while (start <= data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    std::string line(data.substr(start, end - start));
    start = end + 1;

    line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
    size_t first = 0;
    while (first < line.size() && IsTrimmed(line[first])) ++first;
    size_t last = line.size();
    while (last > first && IsTrimmed(line[last - 1])) --last;
    line = line.substr(first, last - first);

    size_t hash = line.find('#');
    if (hash == std::string::npos) continue;
    size_t next = line.find('#', hash + 1);
    // For "ASSET#a/b#note" hash is 5 and next is 9, so 9 - 5 - 1 = 3 characters are taken: "a/b".
    std::string value = line.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1);
    dict[line.substr(0, hash)] = std::move(value);
  }
}

std::string Config::Get(const std::string& key) { return Get(key, ""); }

std::string Config::Get(const std::string& key, const std::string& def) {
  auto it = dict.find(key);
  return it == dict.end() ? def : it->second;
}

bool Config::Has(const std::string& key) { return dict.count(key) != 0; }

}  // namespace host

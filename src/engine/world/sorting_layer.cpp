/*
 * Keeps the layer names in one process-wide list where a layer's index is both its id and its
 * drawing position. Names are only ever appended, so an id once given out keeps its meaning. Every
 * read or change of the list happens under its mutex.
 */
#include "engine/world/sorting_layer.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {
struct Table {
  std::mutex mutex;
  std::vector<std::string> names{"Default"};
};

Table& table() {
  static Table t;
  return t;
}

// The caller must hold the mutex.
int Find(const Table& t, std::string_view name) {
  auto it = std::find(t.names.begin(), t.names.end(), name);
  return it == t.names.end() ? -1 : static_cast<int>(it - t.names.begin());
}
}  // namespace

int SortingLayer::IdOf(std::string_view name) {
  if (name.empty()) return kDefaultId;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // Search and append share one lock, or two threads could both add the same new name.
  int id = Find(t, name);
  if (id >= 0) return id;
  t.names.emplace_back(name);
  return static_cast<int>(t.names.size()) - 1;
}

int SortingLayer::NameToID(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return Find(t, name);
}

std::string SortingLayer::IDToName(int id) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (id < 0 || id >= static_cast<int>(t.names.size())) return {};
  return t.names[static_cast<size_t>(id)];
}

int SortingLayer::GetLayerValueFromID(int id) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return id >= 0 && id < static_cast<int>(t.names.size()) ? id : -1;
}

std::vector<std::string> SortingLayer::layers() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return t.names;
}

}  // namespace engine

/*
 * Collects binding functions during static initialisation and runs them later on a Lua state,
 * sorted by stage and then name.
 */
#include "lua/bridge/binding_registry.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "engine/core/log.h"

namespace luab {

namespace {
struct Entry {
  std::string name;
  int stage;
  BindFunction fn;
};

std::vector<Entry>& Entries() {
  // A local static exists from the first call, so registrars in other source files can use it
  // whatever order they are initialised in.
  static std::vector<Entry> entries;
  return entries;
}

std::vector<Entry> Sorted() {
  // Sorts a copy, leaving the registration list as it was.
  auto list = Entries();
  std::sort(list.begin(), list.end(),
            [](const Entry& a, const Entry& b) { return std::tie(a.stage, a.name) < std::tie(b.stage, b.name); });
  return list;
}
}  // namespace

BindingRegistrar::BindingRegistrar(const char* name, int stage, BindFunction fn) {
  Entries().push_back({name, stage, fn});
}

void RegisterAllBindings(lua_State* L) {
  for (const Entry& e : Sorted()) {
    try {
      e.fn(L);
    } catch (const std::exception& ex) {
      engine::Log::Error("Binding " + e.name + " failed: " + ex.what());
    }
  }
}

std::string RegisteredBindingNames() {
  std::string out;
  for (const Entry& e : Sorted()) out += (out.empty() ? "" : ",") + e.name;
  return out;
}

}  // namespace luab

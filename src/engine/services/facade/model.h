// The model: keeps proxies by name.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/services/facade/proxy.h"

namespace engine {

class Facade;

class Model {
 public:
  explicit Model(Facade* facade = nullptr) : mFacade(facade) {}
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // A proxy of a name already taken replaces the old one (which is removed first).
  void RegisterProxy(std::shared_ptr<Proxy> proxy);
  std::shared_ptr<Proxy> RetrieveProxy(const std::string& name) const;
  bool HasProxy(const std::string& name) const { return mProxies.count(name) != 0; }
  // Calls OnRemove and hands the proxy back; null when absent.
  std::shared_ptr<Proxy> RemoveProxy(const std::string& name);

 private:
  Facade* mFacade;
  std::unordered_map<std::string, std::shared_ptr<Proxy>> mProxies;
};

}  // namespace engine

/*
 * Shares ownership of proxies with callers; OnRegister runs once the proxy can be found by name,
 * OnRemove once it no longer can.
 */
#include "engine/services/facade/model.h"

namespace engine {

void Model::RegisterProxy(std::shared_ptr<Proxy> proxy) {
  if (!proxy) return;
  RemoveProxy(proxy->proxyName());
  proxy->InitializeNotifier(mFacade);
  mProxies[proxy->proxyName()] = proxy;
  proxy->OnRegister();
}

std::shared_ptr<Proxy> Model::RetrieveProxy(const std::string& name) const {
  auto it = mProxies.find(name);
  return it == mProxies.end() ? nullptr : it->second;
}

std::shared_ptr<Proxy> Model::RemoveProxy(const std::string& name) {
  auto it = mProxies.find(name);
  if (it == mProxies.end()) return nullptr;
  // Holds the proxy through the erase, which drops the map's own reference.
  std::shared_ptr<Proxy> proxy = it->second;
  mProxies.erase(it);
  proxy->OnRemove();
  return proxy;
}

}  // namespace engine

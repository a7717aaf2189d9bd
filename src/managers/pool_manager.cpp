#include "managers/pool_manager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace host {

namespace detail {
std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  if (size_t angle = name.find('<'); angle != std::string::npos) name.erase(angle);
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}
}  // namespace detail

engine::Transform* PoolManager::PoolRootObject() {
  if (!mPoolRootObject) {
    engine::SceneObject* root = engine::SceneObject::Create("ObjectPool", transform());
    root->transform()->set_localScale(engine::Vector3::one());
    root->transform()->set_localPosition(engine::Vector3());
    mPoolRootObject = root->transform();
  }
  return mPoolRootObject.Get();
}

std::shared_ptr<PropPool> PoolManager::CreatePool(const std::string& poolName, int initSize, int maxSize,
                                                  engine::SceneObject* mould) {
  auto pool = std::make_shared<PropPool>(poolName, mould, initSize, maxSize, PoolRootObject());
  mPropPools[poolName] = pool;
  return pool;
}

std::shared_ptr<PropPool> PoolManager::GetPool(const std::string& poolName) const {
  auto it = mPropPools.find(poolName);
  return it == mPropPools.end() ? nullptr : it->second;
}

engine::SceneObject* PoolManager::Get(const std::string& poolName) {
  auto pool = GetPool(poolName);
  if (!pool) {
    engine::Log::Error("Invalid pool name specified: " + poolName);
    return nullptr;
  }
  engine::SceneObject* go = pool->NextAvailableObject();
  if (!go) engine::Log::Warning("No object available in pool. Consider setting fixedSize to false.: " + poolName);
  return go;
}

void PoolManager::Release(const std::string& poolName, engine::SceneObject* go) {
  auto pool = GetPool(poolName);
  if (!pool) {
    engine::Log::Warning("No pool available with name: " + poolName);
    return;
  }
  pool->ReturnObjectToPool(poolName, go);
}

}  // namespace host

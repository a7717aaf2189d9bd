// Named pools of pre-made scene objects under one pool root, and pools of plain elements
// keyed by their type's short name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "app/manager.h"
#include "managers/object_pool.h"
#include "managers/prop_pool.h"

namespace host {

namespace detail {
// The class name without namespaces or template arguments ("Bullet" for game::Bullet<int>).
std::string ShortTypeName(const std::type_info& type);
}  // namespace detail

class PoolManager : public Manager {
 public:
  static constexpr const char* kTypeName = "PoolManager";
  const char* TypeName() const override { return kTypeName; }

  // Created on first use: "ObjectPool" under this manager, at local zero with scale one.
  engine::Transform* PoolRootObject();

  // Replaces a pool of the same name. Pools are shared, so a replaced one stays valid for
  // whoever still holds it.
  std::shared_ptr<PropPool> CreatePool(const std::string& poolName, int initSize, int maxSize,
                                       engine::SceneObject* mould);
  std::shared_ptr<PropPool> GetPool(const std::string& poolName) const;
  engine::SceneObject* Get(const std::string& poolName);
  void Release(const std::string& poolName, engine::SceneObject* go);

  template <class T>
  std::shared_ptr<ObjectPool<T>> CreatePool(typename ObjectPool<T>::Action actionOnGet,
                                            typename ObjectPool<T>::Action actionOnRelease) {
    auto pool = std::make_shared<ObjectPool<T>>(std::move(actionOnGet), std::move(actionOnRelease));
    mObjectPools[detail::ShortTypeName(typeid(T))] = TypedPool{typeid(T), pool};
    return pool;
  }
  // None when no pool has the type's short name, or when that pool holds another type.
  template <class T>
  std::shared_ptr<ObjectPool<T>> GetPool() const {
    auto it = mObjectPools.find(detail::ShortTypeName(typeid(T)));
    if (it == mObjectPools.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<ObjectPool<T>>(it->second.pool);
  }
  // None without a pool; an empty pool throws (see ObjectPool::Get).
  template <class T>
  std::optional<T> Get() {
    auto pool = GetPool<T>();
    if (!pool) return std::nullopt;
    return pool->Get();
  }
  template <class T>
  void Release(T obj) {
    if (auto pool = GetPool<T>()) pool->Release(std::move(obj));
  }

 private:
  struct TypedPool {
    std::type_index type = typeid(void);
    std::shared_ptr<void> pool;
  };

  engine::Ref<engine::Transform> mPoolRootObject;
  std::map<std::string, TypedPool> mObjectPools;
  std::map<std::string, std::shared_ptr<PropPool>> mPropPools;
};

}  // namespace host

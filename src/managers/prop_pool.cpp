#include "managers/prop_pool.h"

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace host {

PropPool::PropPool(std::string name, engine::SceneObject* mould, int initCount, int maxSizeValue,
                   engine::Transform* root)
    : maxSize(maxSizeValue), poolSize(initCount), poolName(std::move(name)), poolRoot(root), poolObjectMould(mould) {
  if (!mould) return;
  for (int i = 0; i < initCount; ++i) AddObjectToPool(engine::Instantiate(mould));
}

void PropPool::AddObjectToPool(engine::SceneObject* go) {
  if (!go) return;
  go->SetActive(false);
  availableObjStack.emplace_back(go);
  go->transform()->SetParent(poolRoot.Get(), false);
}

engine::SceneObject* PropPool::NextAvailableObject() {
  while (!availableObjStack.empty()) {
    engine::SceneObject* go = availableObjStack.back().Get();
    availableObjStack.pop_back();
    if (!go || go->IsDestroyRequested()) continue;
    go->SetActive(true);
    return go;
  }
  engine::Log::Warning("No object available & cannot grow pool: " + poolName);
  return nullptr;
}

void PropPool::ReturnObjectToPool(const std::string& name, engine::SceneObject* go) {
  if (name == poolName) {
    AddObjectToPool(go);
  } else {
    engine::Log::Error("Trying to add object to incorrect pool " + poolName + " ");
  }
}

}  // namespace host

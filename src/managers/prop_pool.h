// A fixed pool of copies of one object template, kept inactive under the pool root.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace host {

class PropPool {
 public:
  // Makes initCount copies of the template, each added to the pool.
  PropPool(std::string poolName, engine::SceneObject* poolObjectMould, int initCount, int maxSize,
           engine::Transform* poolRoot);

  // The last returned idle object, activated (it stays under the pool root); null with a
  // warning when none is idle. Idle objects destroyed meanwhile are passed over.
  engine::SceneObject* NextAvailableObject();
  // Takes go back when poolName is this pool's name; else logs an error and leaves go.
  void ReturnObjectToPool(const std::string& poolName, engine::SceneObject* go);

  int countInactive() const { return static_cast<int>(availableObjStack.size()); }

  int maxSize = 0;
  int poolSize = 0;
  std::string poolName;
  engine::Ref<engine::Transform> poolRoot;
  engine::Ref<engine::SceneObject> poolObjectMould;

 private:
  void AddObjectToPool(engine::SceneObject* go);

  std::vector<engine::Ref<engine::SceneObject>> availableObjStack;
};

}  // namespace host

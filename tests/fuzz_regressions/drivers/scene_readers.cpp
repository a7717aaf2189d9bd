// Drivers of the object-tree JSON: scene files and templates.
#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "fuzz_regressions/fuzz_drivers.h"
#include "fuzz_regressions/fuzz_world.h"

namespace fuzz_drivers {

namespace {
// A saved tree builds again into a tree that saves the same.
void CheckRoundTrip(const engine::SceneObject* root) {
  engine::Json saved = engine::SaveObjectTree(root);
  engine::SceneObject* copy = engine::BuildObjectTree(saved, nullptr);
  CheckThat(copy != nullptr, "a saved tree does not build");
  CheckThat(engine::SaveObjectTree(copy) == saved, "a saved tree builds into another tree");
  engine::SceneObject* clone = engine::Instantiate(root);
  CheckThat(clone != nullptr, "an object does not copy");
  engine::Json cloned = engine::SaveObjectTree(clone);
  CheckThat(cloned.value("name", "") == root->name() + "(Clone)", "a copy is not named as one");
  cloned["name"] = root->name();
  CheckThat(cloned == saved, "a copy differs from its original");
}
}  // namespace

int SceneJson(const uint8_t* data, size_t size) {
  FuzzWorld& world = FuzzWorld::Get();
  engine::Json scene = engine::Json::parse(data, data + size, nullptr, false);
  if (scene.is_discarded()) return 0;
  std::vector<engine::SceneObject*> before = world.eng().RootObjects();
  if (engine::LoadSceneJson(scene)) {
    world.Step();
    for (engine::SceneObject* root : world.eng().RootObjects())
      if (std::find(before.begin(), before.end(), root) == before.end()) CheckRoundTrip(root);
    world.Step();
  }
  world.ClearScene();
  return 0;
}

int TemplateJson(const uint8_t* data, size_t size) {
  FuzzWorld& world = FuzzWorld::Get();
  engine::Json tree = engine::Json::parse(data, data + size, nullptr, false);
  if (tree.is_discarded()) return 0;
  engine::Template asset("fuzz", tree);
  // A tree whose own keys have the wrong types is refused whole, with a log line.
  engine::SceneObject* made = asset.Instantiate();
  if (made) {
    world.Step();
    if (engine::Ref<engine::SceneObject>(made)) CheckRoundTrip(made);
    // Under a UI parent too, as windows are.
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas", nullptr, true);
    asset.Instantiate(canvas->transform());
    world.Step();
  }
  world.ClearScene();
  return 0;
}

}  // namespace fuzz_drivers

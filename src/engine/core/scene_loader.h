// Object trees to and from JSON: scene files, templates and copies (Instantiate).
//
// An object: {"name": "...", "tag": "", "layer": 0, "active": true, "ui": false,
//   "transform": {"position": [x,y,z], "scale": [x,y,z], "rotation": deg},
//   "rect": {"anchorMin": [x,y], "anchorMax": [x,y], "pivot": [x,y],
//            "anchoredPosition": [x,y], "sizeDelta": [x,y]},     (UI objects)
//   "components": [{"type": "Image", ...fields}], "children": [ ... ]}
// A scene file: {"objects": [ ... ]}. A template is one object.
#pragma once

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

namespace engine {

// Builds an object tree under parent. Unknown component types and bad fields are logged
// and skipped; a tree that is not an object gives null.
SceneObject* BuildObjectTree(const Json& tree, Transform* parent);
Json SaveObjectTree(const SceneObject* root);

// Deep copy of an object tree with its registered components, placed under parent with
// its local placement kept (or its world position, with worldPositionStays). References
// into the tree point into the copy; assets and objects outside the tree stay the same.
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr, bool worldPositionStays = false);

// Loads a scene file's objects into the running engine.
bool LoadSceneFile(const std::string& path);
bool LoadSceneJson(const Json& scene);

// An object template: a stored object tree, an asset of its own.
class Template final : public Object {
 public:
  Template(std::string name, Json tree) : Object(std::move(name)), mTree(std::move(tree)) {}
  const char* TypeName() const override { return "Template"; }
  const Json& tree() const { return mTree; }
  SceneObject* Instantiate(Transform* parent = nullptr) const;

 private:
  Json mTree;
};

}  // namespace engine

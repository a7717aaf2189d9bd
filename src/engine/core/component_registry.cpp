/*
 * Maps component names and C++ types to their registered descriptions, and turns scene objects
 * into root-relative paths and back. Loading collects fixups first and runs them once the tree
 * exists.
 */
#include "engine/core/component_registry.h"

#include "engine/core/log.h"

namespace engine {

namespace {
LoadContext::AssetResolver& Resolver() {
  static LoadContext::AssetResolver resolver;
  return resolver;
}
}  // namespace

void LoadContext::SetAssetResolver(AssetResolver resolver) { Resolver() = std::move(resolver); }

Object* LoadContext::ResolveAsset(const std::string& type, const std::string& name) {
  auto& r = Resolver();
  return r ? r(type, name) : nullptr;
}

void LoadContext::RunFixups() {
  // The list is moved out first, so a fixup that defers another does not alter the vector being
  // looped over; the new one waits for the next call.
  auto fixups = std::move(mFixups);
  mFixups.clear();
  for (auto& f : fixups) f();
}

SceneObject* LoadContext::ResolvePath(const std::string& path) const {
  if (!mRoot) return nullptr;
  if (path.empty()) return mRoot;
  Transform* t = mRoot->transform()->Find(path);
  return t ? t->sceneObject() : nullptr;
}

std::optional<std::string> SaveContext::PathOf(const SceneObject* target) const {
  if (!target || !mRoot) return std::nullopt;
  std::string path;
  for (const Transform* t = target->transform(); t; t = t->parent()) {
    if (t == mRoot->transform()) return path;
    // Climbing from the target puts each parent in front: for root/A/B, "B" becomes "A/B", and the
    // root's own name is left out.
    path = path.empty() ? t->sceneObject()->name() : t->sceneObject()->name() + "/" + path;
  }
  return std::nullopt;
}

ComponentRegistry& ComponentRegistry::Instance() {
  // Created on first use, so registrars in other source files can run in any order at start-up.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Register(ComponentType type) {
  mNameByType[type.type] = type.name;
  std::string name = type.name;
  mByName[name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = mByName.find(name);
  return it == mByName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::FindFor(const Component& component) const {
  // typeid gives the dynamic type, so an unregistered subclass is not found through its registered
  // base.
  auto it = mNameByType.find(typeid(component));
  return it == mNameByType.end() ? nullptr : Find(it->second);
}

}  // namespace engine

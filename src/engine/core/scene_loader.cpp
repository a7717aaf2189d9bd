/*
 * Turns object trees into JSON and JSON back into live objects; a copy is a save followed by a
 * build. BuildNode and SaveNode walk a tree in the same order: object, its components, then its
 * children. The copy's references rely on this, because AddSaved and AddBuilt are called in
 * matching sequence. BuildTree assembles everything under an inactive holder, runs the reference
 * fixups, and only then moves the tree to its real parent, where callbacks can start.
 */
#include "engine/core/scene_loader.h"

#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Leaves out untouched when the key is missing, so callers fill it with the current value first
// and a file may list just the fields it changes.
template <class V>
void ReadIf(const Json& j, const char* key, V& out) {
  if (auto it = j.find(key); it != j.end()) {
    LoadContext none;
    FieldCodec<V>::Read(*it, out, none);
  }
}

SceneObject* BuildNode(const Json& node, Transform* parent, LoadContext& ctx) {
  if (!node.is_object()) {
    Log::Error("Object tree entry is not an object");
    return nullptr;
  }
  std::string name = node.value("name", std::string("Object"));
  // A rect block alone is enough to make a UI object, even when the ui flag is missing or false.
  bool ui = node.value("ui", false) || node.contains("rect");
  SceneObject* so = SceneObject::Create(name, nullptr, ui);
  ctx.AddBuilt(so);
  // Build inactive so no component wakes before its fields and siblings exist.
  bool active = node.value("active", true);
  so->SetActive(false);
  if (parent) so->transform()->SetParent(parent, false);
  if (!ctx.root()) ctx.set_root(so);
  so->set_tag(node.value("tag", std::string()));
  if (auto it = node.find("layer"); it != node.end()) so->set_layer(JsonToInteger<int>(*it));
  Transform* t = so->transform();
  if (auto it = node.find("transform"); it != node.end() && it->is_object()) {
    Vector3 p = t->localPosition(), s = t->localScale();
    ReadIf(*it, "position", p);
    ReadIf(*it, "scale", s);
    t->set_localPosition(p);
    t->set_localScale(s);
    t->set_localRotation(it->value("rotation", 0.0f));
  }
  // Set after the transform block: SaveNode writes x and y of a UI object's position as 0 and
  // keeps its placement in the rect.
  if (UiRect* r = so->rect()) {
    if (auto it = node.find("rect"); it != node.end() && it->is_object()) {
      Vector2 amin = r->anchorMin(), amax = r->anchorMax(), pivot = r->pivot(), pos = r->anchoredPosition(),
              size = r->sizeDelta();
      ReadIf(*it, "anchorMin", amin);
      ReadIf(*it, "anchorMax", amax);
      ReadIf(*it, "pivot", pivot);
      ReadIf(*it, "anchoredPosition", pos);
      ReadIf(*it, "sizeDelta", size);
      r->set_anchorMin(amin);
      r->set_anchorMax(amax);
      r->set_pivot(pivot);
      r->set_anchoredPosition(pos);
      r->set_sizeDelta(size);
    }
  }
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const Json& c : *it) {
      std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
      const ComponentType* ct = ComponentRegistry::Instance().Find(type);
      if (!ct) {
        Log::Warning("Unknown component type \"" + type + "\" on " + name);
        // One call per listed component, known or not, keeps later entries in place: for known,
        // unknown, known, the second known one is still third.
        ctx.AddBuilt(nullptr);
        continue;
      }
      Component* comp = ct->add(*so);
      ctx.AddBuilt(comp);
      // A component whose read fails stays on the object with the fields set so far, and the rest
      // of the tree goes on.
      try {
        ct->read(*comp, c, ctx);
      } catch (const std::exception& e) {
        Log::Error("Bad fields of " + type + " on " + name + ": " + e.what());
      }
      if (auto* b = dynamic_cast<Behaviour*>(comp)) b->set_enabled(c.value("enabled", true));
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const Json& child : *it) BuildNode(child, t, ctx);
  so->set_tag(so->tag());
  // Remember the wanted state; the caller activates top-down once everything exists.
  so->SetActive(active);
  return so;
}

// carried: the table of the copy being built, or null for a tree read from a file.
SceneObject* BuildTree(const Json& tree, Transform* parent, const CarriedObjects* carried = nullptr) {
  LoadContext ctx(nullptr, carried);
  // Build under a holder that stays inactive, so Awake runs only once everything is there.
  SceneObject* holder = SceneObject::Create("__build", nullptr, false);
  holder->SetActive(false);
  SceneObject* so = nullptr;
  // If BuildNode throws, so stays null and the partial tree is left under the holder. If only a
  // fixup throws, so is already set and the tree is still used.
  try {
    so = BuildNode(tree, holder->transform(), ctx);
    ctx.RunFixups();
  } catch (const std::exception& e) {
    Log::Error(std::string("Bad object tree: ") + e.what());
  }
  if (so) {
    // Must come before the holder is destroyed, while the tree is still its child.
    so->transform()->SetParent(parent, false);
  }
  Engine::Get().DestroyImmediate(holder);
  return so;
}

void SaveNode(const SceneObject* so, Json& out, const SaveContext& ctx) {
  // A copy lists nodes and components in the order BuildNode makes them again.
  const bool copying = ctx.copying();
  if (copying) ctx.AddSaved(so);
  out["name"] = so->name();
  if (!so->tag().empty()) out["tag"] = so->tag();
  if (so->layer() != 0) out["layer"] = so->layer();
  out["active"] = so->activeSelf();
  const Transform* t = so->transform();
  if (const UiRect* r = const_cast<Transform*>(t)->AsRect()) {
    out["ui"] = true;
    out["rect"] = {{"anchorMin", {r->anchorMin().x, r->anchorMin().y}},
                   {"anchorMax", {r->anchorMax().x, r->anchorMax().y}},
                   {"pivot", {r->pivot().x, r->pivot().y}},
                   {"anchoredPosition", {r->anchoredPosition().x, r->anchoredPosition().y}},
                   {"sizeDelta", {r->sizeDelta().x, r->sizeDelta().y}}};
    out["transform"] = {{"position", {0, 0, t->localPosition().z}},
                        {"scale", {t->localScale().x, t->localScale().y, t->localScale().z}},
                        {"rotation", t->localRotation()}};
  } else {
    out["transform"] = {{"position", {t->localPosition().x, t->localPosition().y, t->localPosition().z}},
                        {"scale", {t->localScale().x, t->localScale().y, t->localScale().z}},
                        {"rotation", t->localRotation()}};
  }
  Json comps = Json::array();
  for (auto& c : so->components()) {
    // The transform is written above and SceneObject::Create makes a new one, so listing it here
    // would add a second.
    if (c.get() == t || c->IsDestroyRequested()) continue;
    const ComponentType* ct = ComponentRegistry::Instance().FindFor(*c);
    if (!ct) {
      Log::Warning(std::string("Component ") + c->TypeName() + " on " + so->name() + " is not registered; not copied");
      continue;
    }
    // Comes after the registry check: a skipped component is not in the JSON, so giving it an
    // entry would shift those after it.
    if (copying) ctx.AddSaved(c.get());
    Json cj;
    cj["type"] = ct->name;
    ct->write(*c, cj, ctx);
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->enabled();
    comps.push_back(std::move(cj));
  }
  out["components"] = std::move(comps);
  Json children = Json::array();
  for (const Transform* child : t->children()) {
    if (child->sceneObject()->IsDestroyRequested()) continue;
    Json cj;
    SaveNode(child->sceneObject(), cj, ctx);
    children.push_back(std::move(cj));
  }
  out["children"] = std::move(children);
}

}  // namespace

SceneObject* BuildObjectTree(const Json& tree, Transform* parent) { return BuildTree(tree, parent); }

Json SaveObjectTree(const SceneObject* root) {
  Json out;
  if (!root) return out;
  SaveContext ctx(root);
  SaveNode(root, out, ctx);
  return out;
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  // The copy holds the very assets the original holds, even ones no name would find again,
  // and its references into the tree land on the counterparts of their targets.
  CarriedObjects carried;
  Json tree;
  SaveNode(original, tree, SaveContext(original, &carried));
  // Read before the build, because the copy's callbacks run during it and may move the original.
  Vector3 world = original->transform()->position();
  SceneObject* copy = BuildTree(tree, parent, &carried);
  if (copy) {
    // By now an active copy has been through Awake and OnEnable, which saw the original's name and
    // the local placement.
    copy->set_name(original->name() + "(Clone)");
    if (worldPositionStays) copy->transform()->set_position(world);
  }
  return copy;
}

SceneObject* Template::Instantiate(Transform* parent) const {
  SceneObject* copy = BuildTree(mTree, parent);
  if (copy) copy->set_name(copy->name() + "(Clone)");
  return copy;
}

bool LoadSceneJson(const Json& scene) {
  // The contains test must come before the lookup: operator[] on a const JSON object needs the key
  // to exist.
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    Log::Error("Scene has no object list");
    return false;
  }
  // Each object is its own tree: one that fails is logged and the others still load, so true means
  // the list was found, not that all of it was built.
  for (const Json& obj : scene["objects"]) BuildTree(obj, nullptr);
  return true;
}

bool LoadSceneFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Cannot open scene " + path);
    return false;
  }
  Json scene = Json::parse(in, nullptr, false);
  if (scene.is_discarded()) {
    Log::Error("Scene " + path + " is not valid JSON");
    return false;
  }
  return LoadSceneJson(scene);
}

}  // namespace engine

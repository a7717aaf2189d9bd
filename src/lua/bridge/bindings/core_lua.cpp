// Bindings of the engine core: objects, scene objects, components, behaviours,
// transforms and UI rectangles, and the running engine's time, application and screen.
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

namespace {

using engine::Behaviour;
using engine::Component;
using engine::Object;
using engine::SceneObject;
using engine::Transform;
using engine::UiRect;

}  // namespace

// Belongs to the first stage, since the other classes bound in later stages here derive from
// Object directly or through one another.
HOST_LUA_BINDING(EngineObject, luab::kBindEngineBase) {
  // The two destroy functions accept any Object, so components can be passed as well as scene
  // objects. Instantiate is narrower: its original must be a SceneObject.
  luab::Class<Object>(L, "Object")
      .Property("name", [](Object& o) { return o.name(); }, [](Object& o, std::string n) { o.set_name(std::move(n)); })
      .Method("GetInstanceID", [](Object& o) { return o.GetInstanceID(); })
      .Static("Destroy", [](Object* o) { engine::Destroy(o); })
      .Static("DestroyImmediate", [](Object* o) { engine::DestroyImmediate(o); })
      .Static("Instantiate", [](SceneObject* original, Transform* parent) {
        // The parent is handed on as given; this binding adds no default or check of its own.
        return engine::Instantiate(original, parent);
      });
}

// Both classes derive straight from Object, so they share the stage after it and do not depend on
// each other's order.
HOST_LUA_BINDING(EngineSceneObject, luab::kBindEngineCore) {
  // activeSelf and activeInHierarchy are read-only; a script changes the state through SetActive.
  // The two lookups and KeepAcrossLoads fetch the running engine at each call, so nothing about it
  // is captured while binding.
  luab::Class<SceneObject, Object>(L, "SceneObject")
      .Property("transform", [](SceneObject& o) { return o.transform(); })
      .Property("rect", [](SceneObject& o) { return o.rect(); })
      .Property("tag", [](SceneObject& o) { return o.tag(); },
                [](SceneObject& o, std::string t) { o.set_tag(std::move(t)); })
      .Property("layer", [](SceneObject& o) { return o.layer(); }, [](SceneObject& o, int l) { o.set_layer(l); })
      .Property("activeSelf", [](SceneObject& o) { return o.activeSelf(); })
      .Property("activeInHierarchy", [](SceneObject& o) { return o.activeInHierarchy(); })
      .Method("SetActive", [](SceneObject& o, bool active) { o.SetActive(active); })
      .Static("New", [](std::string name) { return SceneObject::Create(std::move(name)); })
      .Static("Find", [](std::string path) { return engine::Engine::Get().Find(path); })
      .Static("FindWithTag", [](std::string tag) { return engine::Engine::Get().FindWithTag(tag); })
      .Static("KeepAcrossLoads", [](SceneObject* o) { engine::Engine::Get().KeepAcrossLoads(o); });

  // Must be registered before the Behaviour and Transform bindings, which name Component as their
  // base. Both links are read-only here, so a script cannot move a component to another object
  // through them.
  luab::Class<Component, Object>(L, "Component")
      .Property("sceneObject", [](Component& c) { return c.sceneObject(); })
      .Property("transform", [](Component& c) { return c.transform(); });
}

// Both classes need Component, bound at stage 10, and must themselves be in place before stage 30,
// where UiRect names Transform as its base.
HOST_LUA_BINDING(EngineBehaviour, luab::kBindEngineDerived) {
  // enabled is the component's own flag and can be set; isActiveAndEnabled is the engine's
  // combined answer and can only be read.
  luab::Class<Behaviour, Component>(L, "Behaviour")
      .Property("enabled", [](Behaviour& b) { return b.enabled(); }, [](Behaviour& b, bool e) { b.set_enabled(e); })
      .Property("isActiveAndEnabled", [](Behaviour& b) { return b.IsActiveAndEnabled(); });

  // The parent is changed through SetParent rather than by assignment, as the move needs a choice
  // about the world position: leaving out the flag means true. Child and sibling indices pass
  // through unshifted, so scripts use the engine's numbering. The vector getters return copies, so
  // a script must assign a whole vector to move or scale the object. localRotation is a single
  // float, not a vector.
  luab::Class<Transform, Component>(L, "Transform")
      .Property("parent", [](Transform& t) { return t.parent(); })
      .Method("SetParent", [](Transform& t, Transform* parent) { t.SetParent(parent, true); })
      .Method("SetParent", [](Transform& t, Transform* parent, bool worldPositionStays) {
        t.SetParent(parent, worldPositionStays);
      })
      .Property("childCount", [](Transform& t) { return t.childCount(); })
      .Method("GetChild", [](Transform& t, int index) { return t.GetChild(index); })
      .Method("Find", [](Transform& t, std::string path) { return t.Find(path); })
      .Method("GetSiblingIndex", [](Transform& t) { return t.GetSiblingIndex(); })
      .Method("SetSiblingIndex", [](Transform& t, int index) { t.SetSiblingIndex(index); })
      .Method("SetAsFirstSibling", [](Transform& t) { t.SetAsFirstSibling(); })
      .Method("SetAsLastSibling", [](Transform& t) { t.SetAsLastSibling(); })
      .Property("localPosition", [](Transform& t) { return t.localPosition(); },
                [](Transform& t, engine::Vector3 p) { t.set_localPosition(p); })
      .Property("position", [](Transform& t) { return t.position(); },
                [](Transform& t, engine::Vector3 p) { t.set_position(p); })
      .Property("localScale", [](Transform& t) { return t.localScale(); },
                [](Transform& t, engine::Vector3 s) { t.set_localScale(s); })
      .Property("localRotation", [](Transform& t) { return t.localRotation(); },
                [](Transform& t, float r) { t.set_localRotation(r); });
}

// Waits for the leaf stage because its base, Transform, is bound at stage 20.
HOST_LUA_BINDING(EngineUiRect, luab::kBindEngineLeaf) {
  // The getters return vectors by value: altering one field of a result does not touch the
  // rectangle until the whole vector is assigned back. rect has no setter, so scripts resize
  // through the anchors, offsets or sizeDelta.
  luab::Class<UiRect, Transform>(L, "UiRect")
      .Property("anchorMin", [](UiRect& r) { return r.anchorMin(); }, [](UiRect& r, engine::Vector2 v) { r.set_anchorMin(v); })
      .Property("anchorMax", [](UiRect& r) { return r.anchorMax(); }, [](UiRect& r, engine::Vector2 v) { r.set_anchorMax(v); })
      .Property("pivot", [](UiRect& r) { return r.pivot(); }, [](UiRect& r, engine::Vector2 v) { r.set_pivot(v); })
      .Property("anchoredPosition", [](UiRect& r) { return r.anchoredPosition(); },
                [](UiRect& r, engine::Vector2 v) { r.set_anchoredPosition(v); })
      .Property("sizeDelta", [](UiRect& r) { return r.sizeDelta(); }, [](UiRect& r, engine::Vector2 v) { r.set_sizeDelta(v); })
      .Property("offsetMin", [](UiRect& r) { return r.offsetMin(); }, [](UiRect& r, engine::Vector2 v) { r.set_offsetMin(v); })
      .Property("offsetMax", [](UiRect& r) { return r.offsetMax(); }, [](UiRect& r, engine::Vector2 v) { r.set_offsetMax(v); })
      .Property("rect", [](UiRect& r) { return r.rect(); });
}

// These tables name no base class, so they can be filled in the first stage alongside Object.
HOST_LUA_BINDING(EngineTime, luab::kBindEngineBase) {
  // Each variable is a function that asks the engine when it runs, so a read gives the current
  // value and not the one at binding time. frameCount becomes a double, which holds whole numbers
  // exactly up to 2^53. timeScale is the one writable entry and goes through set_timeScale instead
  // of writing the field.
  luab::Module(L, "Time")
      .Variable("deltaTime", [] { return engine::Engine::Get().time().deltaTime; })
      .Variable("unscaledDeltaTime", [] { return engine::Engine::Get().time().unscaledDeltaTime; })
      .Variable("time", [] { return engine::Engine::Get().time().time; })
      .Variable("unscaledTime", [] { return engine::Engine::Get().time().unscaledTime; })
      .Variable("frameCount", [] { return static_cast<double>(engine::Engine::Get().time().frameCount); })
      .Variable("timeScale", [] { return engine::Engine::Get().time().timeScale; },
                [](float s) { engine::Engine::Get().set_timeScale(s); });
  // The paths and identifier are read-only. targetFrameRate is written straight into the
  // application's field, so no range check happens on the way.
  luab::Module(L, "Application")
      .Function("Quit", [] { engine::Engine::Get().app().Quit(); })
      .Function("OpenURL", [](std::string url) { engine::Engine::Get().app().OpenURL(url); })
      .Variable("persistentDataPath", [] { return engine::Engine::Get().app().persistentDataPath; })
      .Variable("streamingAssetsPath", [] { return engine::Engine::Get().app().streamingAssetsPath; })
      .Variable("identifier", [] { return engine::Engine::Get().app().identifier; })
      .Variable("targetFrameRate", [] { return engine::Engine::Get().app().targetFrameRate; },
                [](int rate) { engine::Engine::Get().app().targetFrameRate = rate; });
  // Both sizes are looked up on each read, so a script that keeps one in a local does not see a
  // later change.
  luab::Module(L, "Screen")
      .Variable("width", [] { return engine::Engine::Get().app().screen.width; })
      .Variable("height", [] { return engine::Engine::Get().app().screen.height; });
}

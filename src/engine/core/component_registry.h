// One registry of component types for scenes, templates in bundles and built-in templates.
// A type registers a name, a factory and its serialised fields:
//
//   HOST_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup",
//       .Field("alpha", &CanvasGroup::mAlpha).Field("interactable", &CanvasGroup::mInteractable))
//
// Fields are read from and written to JSON. A reference to another object of the same tree
// is stored as its "/"-path from the tree's root ("" is the root itself); references to
// assets are stored by name and resolved through the asset resolver. A copy (Instantiate)
// goes through a CarriedObjects table shared by its two contexts instead: references into
// the tree name their targets by position, not path, and assets and objects outside the
// tree are carried over as they are, so nothing is looked up again by name.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace engine {

using Json = nlohmann::json;

// The side table of one copy (Instantiate), shared by its save and its build.
//
// Objects the copy keeps as they are (assets and outside scene objects) are carried: the
// save records each one and writes its index as the field's value; the build reads the
// object back by that index.
//
// Objects of the tree itself are matched by order: the save lists every node and component
// it writes (a transform goes with its node), and the build lists what it makes of each in
// the same order. A reference into the tree is written as [index] of its original in the
// carried list, and resolves to the original's counterpart in the copy, exactly, whatever
// names or types its siblings share.
class CarriedObjects {
 public:
  size_t Add(Object* object) {
    mObjects.emplace_back(object);
    return mObjects.size() - 1;
  }
  // Null for an index it never gave out and for an object destroyed since.
  Object* At(size_t index) const { return index < mObjects.size() ? mObjects[index].Get() : nullptr; }

  // The next node or component the save writes.
  void AddSaved(const Object* original) { mSaved.push_back(original); }
  size_t savedCount() const { return mSaved.size(); }
  // Position of original in the save order, or npos when the save did not write it.
  size_t SavedPosition(const Object* original) const {
    // Few objects are scanned; a large tree gets an index once, on its first lookup.
    constexpr size_t kScanLimit = 32;
    if (mSaved.size() <= kScanLimit) {
      for (size_t i = 0; i < mSaved.size(); ++i)
        if (mSaved[i] == original) return i;
      return npos;
    }
    if (mPositions.empty()) {
      mPositions.reserve(mSaved.size());
      for (size_t i = 0; i < mSaved.size(); ++i) mPositions.emplace(mSaved[i], i);
    }
    auto it = mPositions.find(original);
    return it == mPositions.end() ? npos : it->second;
  }
  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  std::vector<Ref<Object>> mObjects;
  std::vector<const Object*> mSaved;
  mutable std::unordered_map<const Object*, size_t> mPositions;
};

// Context of one load: resolves object paths once the whole tree exists, and asset names.
// A load that builds a copy reads carried objects and tree members from the copy's table
// instead.
class LoadContext {
 public:
  explicit LoadContext(SceneObject* root = nullptr, const CarriedObjects* carried = nullptr)
      : mRoot(root), mCarried(carried) {
    if (mCarried) mBuilt.reserve(mCarried->savedCount());
  }
  void set_root(SceneObject* root) { mRoot = root; }
  SceneObject* root() const { return mRoot; }
  // Runs after the whole tree is built (object references are resolved here).
  void Defer(std::function<void()> fixup) { mFixups.push_back(std::move(fixup)); }
  size_t pendingFixups() const { return mFixups.size(); }
  void RunFixups();
  SceneObject* ResolvePath(const std::string& path) const;

  // The object a field of a copy carries, or nullopt when j is not such a field (a load from
  // a file, or a name or path).
  std::optional<Object*> Carried(const Json& j) const {
    if (!mCarried || !j.is_number_unsigned()) return std::nullopt;
    return mCarried->At(j.get<size_t>());
  }
  // The carried index of the tree member a field of a copy refers to ([index]), or nullopt
  // when j is no such reference.
  std::optional<size_t> TreeMember(const Json& j) const {
    if (!mCarried || !j.is_array() || j.size() != 1 || !j[0].is_number_unsigned()) return std::nullopt;
    return j[0].get<size_t>();
  }
  // The next node or component the build of a copy makes (null for one it could not make),
  // in the order the save wrote them.
  void AddBuilt(Object* object) {
    if (mCarried) mBuilt.emplace_back(object);
  }
  // What the copy made of the tree member at a carried index; null when it made nothing of
  // it or either is gone since.
  Object* CounterpartOf(size_t member) const {
    if (!mCarried) return nullptr;
    Object* original = mCarried->At(member);
    if (!original) return nullptr;
    size_t i = mCarried->SavedPosition(original);
    if (i != CarriedObjects::npos) return i < mBuilt.size() ? mBuilt[i].Get() : nullptr;
    // A transform is saved with its node, not among the node's components.
    if (auto* t = dynamic_cast<const Transform*>(original)) {
      i = mCarried->SavedPosition(t->sceneObject());
      auto* so = i < mBuilt.size() ? dynamic_cast<SceneObject*>(mBuilt[i].Get()) : nullptr;
      return so ? so->transform() : nullptr;
    }
    return nullptr;
  }

  // Asset lookup by type name and asset name; installed by the asset layer.
  using AssetResolver = std::function<Object*(const std::string& type, const std::string& name)>;
  static void SetAssetResolver(AssetResolver resolver);
  static Object* ResolveAsset(const std::string& type, const std::string& name);

 private:
  SceneObject* mRoot;
  const CarriedObjects* mCarried;
  std::vector<Ref<Object>> mBuilt;
  std::vector<std::function<void()>> mFixups;
};

// Context of one save. Given a table, the save is the first half of a copy: carried objects
// and references into the tree go into the table, not into the JSON by name or path.
class SaveContext {
 public:
  explicit SaveContext(const SceneObject* root, CarriedObjects* carried = nullptr)
      : mRoot(root), mCarried(carried) {}
  // Path of target from the root, or nullopt when it lies outside the tree.
  std::optional<std::string> PathOf(const SceneObject* target) const;
  bool Contains(const SceneObject* target) const {
    if (!target || !mRoot) return false;
    for (const Transform* t = target->transform(); t; t = t->parent())
      if (t == mRoot->transform()) return true;
    return false;
  }
  bool copying() const { return mCarried != nullptr; }
  // Records object for the copy and gives the value its field holds; only while copying.
  Json Carry(Object* object) const { return Json(mCarried->Add(object)); }
  // The value of a field of a copy referring to member, a node or component of the tree;
  // only while copying.
  Json CarryTreeMember(Object* member) const { return Json::array({mCarried->Add(member)}); }
  // The next node or component the save writes; only while copying.
  void AddSaved(const Object* object) const { mCarried->AddSaved(object); }

 private:
  const SceneObject* mRoot;
  CarriedObjects* mCarried;
};

// A JSON number as an integer field. A fraction is cut toward zero as before; a value the
// type cannot hold (7e51 for an int) is an error of the field, not a wrapped or undefined one.
template <class I>
I JsonToInteger(const Json& j) {
  static_assert(std::is_integral_v<I>);
  using Limits = std::numeric_limits<I>;
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(Limits::max())) return static_cast<I>(u);
  } else if (j.is_number_integer()) {
    auto i = j.get<std::int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (i >= static_cast<std::int64_t>(Limits::min()) && i <= static_cast<std::int64_t>(Limits::max()))
        return static_cast<I>(i);
    } else if (i >= 0 && static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(Limits::max())) {
      return static_cast<I>(i);
    }
  } else if (j.is_number_float()) {
    double d = std::trunc(j.get<double>());
    // Both bounds are exact in a double for every integer type up to 32 bits; for 64-bit
    // types max() rounds up to 2^63 or 2^64, hence the strict comparison.
    if (d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0)
      return static_cast<I>(d);
  } else {
    return j.get<I>();  // not a number: the library's own type error
  }
  throw std::out_of_range("number " + j.dump() + " is out of range");
}

// How one field type goes to and from JSON.
template <class V, class Enable = void>
struct FieldCodec {
  static void Read(const Json& j, V& v, LoadContext&) {
    if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>)
      v = JsonToInteger<V>(j);
    else
      v = j.get<V>();
  }
  static Json Write(const V& v, const SaveContext&) { return Json(v); }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& j, Vector2& v, LoadContext&) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
  static Json Write(const Vector2& v, const SaveContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
  static void Read(const Json& j, Vector3& v, LoadContext&) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.size() > 2 ? j.at(2).get<float>() : 0.0f};
  }
  static Json Write(const Vector3& v, const SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& v, LoadContext&) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
  }
  static Json Write(const Color& v, const SaveContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldCodec<Rect> {
  static void Read(const Json& j, Rect& v, LoadContext&) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
  }
  static Json Write(const Rect& v, const SaveContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& v, LoadContext&) { v = static_cast<E>(JsonToInteger<int>(j)); }
  static Json Write(const E& v, const SaveContext&) { return Json(static_cast<int>(v)); }
};

// References: scene objects and components by path in the tree, other objects (assets) by name.
// A copy refers to members of the tree exactly and carries other objects as they are.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (std::optional<Object*> carried = ctx.Carried(j)) {
      v = Ref<T>(dynamic_cast<T*>(*carried));
      return;
    }
    if constexpr (std::is_base_of_v<SceneObject, T> || std::is_base_of_v<Component, T>) {
      Ref<T>* slot = &v;
      if (std::optional<size_t> member = ctx.TreeMember(j)) {
        ctx.Defer([slot, member = *member, &ctx] {
          *slot = Ref<T>(dynamic_cast<T*>(ctx.CounterpartOf(member)));
        });
        return;
      }
      std::string path = j.get<std::string>();
      ctx.Defer([slot, path, &ctx] {
        SceneObject* o = ctx.ResolvePath(path);
        if constexpr (std::is_base_of_v<SceneObject, T>)
          *slot = Ref<T>(o);
        else
          *slot = Ref<T>(o ? o->template GetComponent<T>() : nullptr);
      });
    } else {
      const Json& name = j.is_object() ? j.at("name") : j;
      std::string type = j.is_object() && j.contains("type") ? j.at("type").get<std::string>() : "";
      v = Ref<T>(dynamic_cast<T*>(LoadContext::ResolveAsset(type, name.get<std::string>())));
    }
  }
  static Json Write(const Ref<T>& v, const SaveContext& ctx) {
    T* t = v.Get();
    if (!t) return nullptr;
    if constexpr (std::is_base_of_v<SceneObject, T> || std::is_base_of_v<Component, T>) {
      const SceneObject* so;
      if constexpr (std::is_base_of_v<SceneObject, T>)
        so = t;
      else
        so = t->sceneObject();
      if (ctx.copying()) return ctx.Contains(so) ? ctx.CarryTreeMember(t) : ctx.Carry(t);
      std::optional<std::string> p = ctx.PathOf(so);
      return p ? Json(*p) : Json(nullptr);
    } else {
      return ctx.copying() ? ctx.Carry(t) : Json(t->name());
    }
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(const Json& j, std::vector<V>& v, LoadContext& ctx) {
    v.clear();
    v.reserve(j.size());
    for (const auto& e : j) FieldCodec<V>::Read(e, v.emplace_back(), ctx);
  }
  static Json Write(const std::vector<V>& v, const SaveContext& ctx) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<V>::Write(e, ctx));
    return out;
  }
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component*(SceneObject&)> add;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<void(const Component&, Json&, const SaveContext&)> write;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();
  void Register(ComponentType type);
  const ComponentType* Find(const std::string& name) const;
  const ComponentType* FindFor(const Component& component) const;

 private:
  std::map<std::string, ComponentType> mByName;
  std::map<std::type_index, std::string> mNameByType;
};

// Builder for a type's fields.
template <class T>
class ComponentFields {
 public:
  template <class V>
  ComponentFields& Field(const char* key, V T::*member) {
    mReaders.push_back([key, member](T& c, const Json& j, LoadContext& ctx) {
      if (auto it = j.find(key); it != j.end()) FieldCodec<V>::Read(*it, c.*member, ctx);
    });
    mWriters.push_back([key, member](const T& c, Json& j, const SaveContext& ctx) {
      j[key] = FieldCodec<V>::Write(c.*member, ctx);
    });
    return *this;
  }
  // A field kept behind accessors.
  template <class V>
  ComponentFields& Property(const char* key, V (T::*getter)() const, void (T::*setter)(V)) {
    mReaders.push_back([key, setter](T& c, const Json& j, LoadContext& ctx) {
      if (auto it = j.find(key); it != j.end()) {
        // A value holding references to the tree is set once they are resolved; the
        // value lives until then.
        auto v = std::make_shared<std::decay_t<V>>();
        const size_t before = ctx.pendingFixups();
        FieldCodec<std::decay_t<V>>::Read(*it, *v, ctx);
        if (ctx.pendingFixups() == before) {
          (c.*setter)(*v);
        } else {
          Ref<T> self(&c);
          ctx.Defer([self, setter, v] {
            if (T* target = self.Get()) (target->*setter)(*v);
          });
        }
      }
    });
    mWriters.push_back([key, getter](const T& c, Json& j, const SaveContext& ctx) {
      j[key] = FieldCodec<std::decay_t<V>>::Write((c.*getter)(), ctx);
    });
    return *this;
  }
  // A field whose JSON the component reads and writes itself, with the context of the load
  // or save (so that what it holds is carried by copies like other fields).
  ComponentFields& JsonProperty(const char* key, Json (T::*save)(const SaveContext&) const,
                                void (T::*load)(const Json&, LoadContext&)) {
    mReaders.push_back([key, load](T& c, const Json& j, LoadContext& ctx) {
      if (auto it = j.find(key); it != j.end()) (c.*load)(*it, ctx);
    });
    mWriters.push_back([key, save](const T& c, Json& j, const SaveContext& ctx) { j[key] = (c.*save)(ctx); });
    return *this;
  }

  ComponentType Build(const char* name) const {
    ComponentType t;
    t.name = name;
    t.type = typeid(T);
    t.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
    auto readers = mReaders;
    auto writers = mWriters;
    t.read = [readers](Component& c, const Json& j, LoadContext& ctx) {
      for (auto& r : readers) r(static_cast<T&>(c), j, ctx);
    };
    t.write = [writers](const Component& c, Json& j, const SaveContext& ctx) {
      for (auto& w : writers) w(static_cast<const T&>(c), j, ctx);
    };
    return t;
  }

 private:
  std::vector<std::function<void(T&, const Json&, LoadContext&)>> mReaders;
  std::vector<std::function<void(const T&, Json&, const SaveContext&)>> mWriters;
};

namespace detail {
struct ComponentRegistrar {
  explicit ComponentRegistrar(ComponentType type) { ComponentRegistry::Instance().Register(std::move(type)); }
};
}  // namespace detail

#define HOST_REGISTRY_CAT2(a, b) a##b
#define HOST_REGISTRY_CAT(a, b) HOST_REGISTRY_CAT2(a, b)
// Registers a component type at start-up. Use in the type's .cpp file (the libraries are
// linked whole, so these registrations always run).
#define HOST_REGISTER_COMPONENT(Type, Name, ...)                                          \
  static const ::engine::detail::ComponentRegistrar HOST_REGISTRY_CAT(kRegistrar_, __LINE__)( \
      ::engine::ComponentFields<Type>() __VA_ARGS__ .Build(Name))

}  // namespace engine

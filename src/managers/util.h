// The static utility class shared by every subsystem and bound for scripts: logging with
// the logger switch, scene-object lookups, files and digests, time, numbers, random
// numbers, reachability and a few device calls. It keeps no state of its own beyond the
// random generator and the stand-in movie player.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace host {

// A script value as the numeric conversions take it: nil, a boolean, a number or a text.
// Host code may also pass exact 64-bit integers.
class ScriptValue {
 public:
  using Storage = std::variant<std::monostate, bool, int64_t, double, std::string>;

  ScriptValue() = default;
  ScriptValue(std::nullptr_t) {}
  ScriptValue(bool b) : mValue(b) {}
  ScriptValue(int i) : mValue(static_cast<int64_t>(i)) {}
  ScriptValue(int64_t i) : mValue(i) {}
  ScriptValue(double d) : mValue(d) {}
  ScriptValue(float f) : mValue(static_cast<double>(f)) {}
  ScriptValue(const char* s) : mValue(std::string(s ? s : "")) {
    if (!s) mValue = std::monostate{};
  }
  ScriptValue(std::string s) : mValue(std::move(s)) {}
  ScriptValue(std::string_view s) : mValue(std::string(s)) {}

  bool isNil() const { return std::holds_alternative<std::monostate>(mValue); }
  const Storage& value() const { return mValue; }

 private:
  Storage mValue;
};

// A byte buffer handed to a script function: it arrives as a Lua string of those bytes.
struct LuaBytes {
  std::vector<uint8_t> bytes;
};

// One argument of a call into a script function by name. Texts and bytes are views of the
// caller's values, which outlive the call.
using LuaArg =
    std::variant<std::monostate, bool, int64_t, double, std::string_view, std::span<const uint8_t>, engine::Object*>;

class Util {
 public:
  // Logging. Log writes only while AppConst::IsLogger is on; warnings and errors always.
  // Calls of script functions by global dotted name ("sdk_mgr.message"): nothing happens
  // while no Lua host runs or the name is unknown. The invoke forms give the first result
  // converted to R, or R's default.
  template <class... A>
  static void CallLuaFunction(std::string_view name, const A&... args) {
    const std::array<LuaArg, sizeof...(A)> list{ToLuaArg(args)...};
    CallLuaFunctionArgs(name, list);
  }
  template <class R, class... A>
  static R InvokeLuaFunction(std::string_view name, const A&... args) {
    const std::array<LuaArg, sizeof...(A)> list{ToLuaArg(args)...};
    return FromScriptValue<R>(InvokeLuaFunctionArgs(name, list));
  }
  static void CallLuaFunctionArgs(std::string_view name, std::span<const LuaArg> args);
  static ScriptValue InvokeLuaFunctionArgs(std::string_view name, std::span<const LuaArg> args);
  static void CallLuaFunctionArgs(std::string_view name, std::initializer_list<LuaArg> args) {
    CallLuaFunctionArgs(name, std::span<const LuaArg>(args.begin(), args.size()));
  }
  static ScriptValue InvokeLuaFunctionArgs(std::string_view name, std::initializer_list<LuaArg> args) {
    return InvokeLuaFunctionArgs(name, std::span<const LuaArg>(args.begin(), args.size()));
  }

  static void Log(std::string_view str);
  static void LogWarning(std::string_view str);
  static void LogError(std::string_view str);
  // Appends str and a line end to persistentDataPath + "/log.txt"; a file of 2 MiB or more
  // is started afresh with this line. Throws std::runtime_error when the file cannot be written.
  static void LogFile(std::string_view str);
  static constexpr uint64_t kLogFileLimit = 2'097'152;
  // Appends str to the on-screen debug log (UIDebug), whatever the logger switch.
  static void LogUI(std::string_view str);

  // Scene objects. Lookups give null for a null object or a missing child.
  static engine::Transform* Find(const engine::Transform* trans, std::string_view subnode);
  static engine::SceneObject* Child(const engine::SceneObject* go, std::string_view subnode);
  static engine::SceneObject* Child(const engine::Transform* go, std::string_view subnode);
  static engine::SceneObject* Peer(const engine::SceneObject* go, std::string_view subnode);
  static engine::SceneObject* Peer(const engine::Transform* go, std::string_view subnode);
  // A copy of the template under parent, local placement kept.
  static engine::SceneObject* AddChild(engine::Transform* parent, const engine::SceneObject* prefab);
  static engine::SceneObject* AddChild(engine::Transform* parent, const engine::Template* prefab);
  template <class T, class Prefab>
  static T* AddChild(engine::Transform* parent, const Prefab* prefab) {
    engine::SceneObject* go = AddChild(parent, prefab);
    return go ? go->GetComponent<T>() : nullptr;
  }

  template <class T>
  static T* Get(const engine::SceneObject* go, std::string_view subnode) {
    return go ? Get<T>(go->transform(), subnode) : nullptr;
  }
  template <class T>
  static T* Get(const engine::Transform* go, std::string_view subnode) {
    engine::Transform* sub = Find(go, subnode);
    return sub ? sub->sceneObject()->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* Get(const engine::Component* go, std::string_view subnode) {
    return go ? Get<T>(go->transform(), subnode) : nullptr;
  }

  // Destroys every T on the object (at the end of the frame) and adds a new one.
  template <class T>
  static T* Add(engine::SceneObject* go) {
    if (!go) return nullptr;
    for (T* old : go->GetComponents<T>()) engine::Destroy(old);
    return go->AddComponent<T>();
  }
  template <class T>
  static T* Add(engine::Transform* go) {
    return go ? Add<T>(go->sceneObject()) : nullptr;
  }

  // Destroys the children's scene objects, last child first (at the end of the frame).
  static void ClearChild(engine::SceneObject* go);
  static void ClearChild(engine::Transform* go);

  // Files and digests.
  // 32 lower-case hex digits; throws std::runtime_error "md5file() fail, error:<reason>".
  static std::string MD5File(const std::string& file);
  static std::string MD5(std::string_view source);
  // Throws std::runtime_error when the file does not exist.
  static int64_t GetFileSize(const std::string& file);
  // Whole text (a UTF-8 byte-order mark is dropped); throws std::runtime_error when unreadable.
  static std::string GetFileText(const std::string& path);
  // Creates the folder with its parents; throws std::runtime_error when that fails.
  static void CreateFolder(const std::string& path);

  // Time: milliseconds since 1970-01-01 UTC from the engine's wall clock.
  static int64_t GetTime();
  static double GetTimestamp();

  // Numbers. nil gives 0; true 1; fractions round to the nearest integer, halves to even;
  // texts are parsed (Int/Long: an integer text, Float: a decimal text). Throws
  // std::invalid_argument for a text that is not a number and std::overflow_error for a
  // value out of range.
  static int32_t Int(const ScriptValue& o);
  static int64_t Long(const ScriptValue& o);
  // To a 32-bit float, then rounded to 2 decimal places (halves to even).
  static float Float(const ScriptValue& o);

  // From min (included) to max (excluded); min when they are equal; with max below min,
  // from max (excluded) to min (included).
  static int RandomInt(int min, int max);
  // From min to max, both included.
  static float Random(float min, float max);
  static void SeedRandom(uint32_t seed);

  // value with insert placed at the character (code point) index; throws std::out_of_range
  // for an index outside 0..length.
  static std::string StrInsert(int index, std::string_view value, std::string_view insert);

  // Screen points (pixels, origin lower left) seen through the main camera; without one,
  // screen pixels are world units, as for an overlay canvas. Null gives zero.
  // The local point of pos in the rectangle's space.
  static engine::Vector2 ScreenPointToLocal(const engine::Transform* parent, engine::Vector2 pos);
  static engine::Vector2 ScreenPointToLocalPoint(const engine::Transform* rt, engine::Vector2 pos);
  // The world point of pos in the plane of the rectangle, as (x, y).
  static engine::Vector2 ScreenPointToWorld(const engine::Transform* parent, engine::Vector2 pos);

  // Device.
  static bool NetAvailable();
  static bool IsWifi();
  // A full garbage collection, then the unloading of unused assets, through the hooks that
  // the Lua host and the asset layer install (either may be empty).
  static void ClearMemory();
  // The full garbage collection alone (the update's end and the restart ask for it).
  static void CollectGarbage();
  static void SetClearMemoryHooks(std::function<void()> collectGarbage, std::function<void()> unloadUnusedAssets);
  // The stand-in player shows nothing; the movie ends on the next pointer down.
  static void PlayMovie(std::string_view name);
  static bool IsMoviePlaying();
  // No effect: the clipboard is served by the native bridge.
  static void CopyText(std::string_view text);

  // Armature animations of the armature component on go; nothing without one.
  // Resumes the last animation or starts the default one, with its own play count.
  static void PlayArmature(engine::SceneObject* go);
  // Plays the component's preset animation times times and calls callback (when set) once,
  // when that play completes: a one-shot "complete" listener that removes itself.
  static void PlayArmature(engine::SceneObject* go, int times, std::function<void()> callback);
  static void StopArmature(engine::SceneObject* go);
  // Removes and disposes the armature data and the texture atlas data under name.
  static void RemoveArmature(const std::string& name);

 private:
  static LuaArg ToLuaArg(bool v) { return v; }
  static LuaArg ToLuaArg(int v) { return static_cast<int64_t>(v); }
  static LuaArg ToLuaArg(int64_t v) { return v; }
  static LuaArg ToLuaArg(float v) { return static_cast<double>(v); }
  static LuaArg ToLuaArg(double v) { return v; }
  static LuaArg ToLuaArg(const char* v) { return v ? LuaArg(std::string_view(v)) : LuaArg(std::monostate{}); }
  static LuaArg ToLuaArg(const std::string& v) { return std::string_view(v); }
  static LuaArg ToLuaArg(std::string_view v) { return v; }
  static LuaArg ToLuaArg(const LuaBytes& v) { return std::span<const uint8_t>(v.bytes); }
  static LuaArg ToLuaArg(const std::vector<uint8_t>& v) { return std::span<const uint8_t>(v); }
  static LuaArg ToLuaArg(const engine::Object* v) { return const_cast<engine::Object*>(v); }
  static LuaArg ToLuaArg(std::nullptr_t) { return std::monostate{}; }
  template <class R>
  static R FromScriptValue(const ScriptValue& v) {
    if constexpr (std::is_same_v<R, std::string>) {
      auto* s = std::get_if<std::string>(&v.value());
      return s ? *s : std::string();
    } else if constexpr (std::is_same_v<R, bool>) {
      auto* b = std::get_if<bool>(&v.value());
      return b ? *b : false;
    } else if constexpr (std::is_arithmetic_v<R>) {
      if (auto* i = std::get_if<int64_t>(&v.value())) return static_cast<R>(*i);
      if (auto* d = std::get_if<double>(&v.value())) return static_cast<R>(*d);
      return R{};
    } else {
      return R{};
    }
  }
};

}  // namespace host

/*
 * Implements the helpers that host code and scripts share, from logging and child lookups to
 * number conversion, random draws and armature playback. Int and Long go through one conversion
 * and differ only in the target type, while Float has its own parser and a final rounding to two
 * decimals. Lookups pass null through, whereas number conversions and file helpers throw on
 * failure. State that lasts between calls is the random generator, the two memory hooks and the
 * movie reference; ClearMemory and CollectGarbage do nothing until SetClearMemoryHooks has
 * installed the hooks.
 */
#include "managers/util.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>

#include "app/app_const.h"
#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "engine/services/armature/armature_component.h"
#include "engine/services/armature/armature_event.h"
#include "engine/services/armature/armature_factory.h"
#include "engine/world/camera.h"
#include "ui/ui_debug.h"

namespace host {

namespace {

// Built on first use with a seed from std::random_device. RandomInt and Random draw from this one
// generator, so a call to either shifts what the other returns next.
std::mt19937& Rng() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

// A static inside a function is constructed at its first use, so a hook can be installed even
// while other static objects are still being set up.
std::function<void()>& CollectGarbageHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void()>& UnloadAssetsHook() {
  static std::function<void()> hook;
  return hook;
}

// The stand-in movie player: shows nothing and ends on the next pointer down. It lives on
// a hidden object kept across scene loads, so it goes away with its engine.
class MovieStandIn final : public engine::Behaviour {
 protected:
  void Update() override {
    if (engine::Engine::Get().input().GetMouseButtonDown(0)) engine::Destroy(sceneObject());
  }
};
// The reference is not cleared when a movie ends, so readers test both it and the destroy request;
// the next PlayMovie overwrites it.
engine::Ref<engine::SceneObject> gMovie;

// The range covers codes 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
// Unlike std::isspace it ignores the locale and accepts negative char values.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text, so it must not outlive it. Text of white space
// alone gives an empty view, which both parsers reject as not a number.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

[[noreturn]] void NotANumber(const char* op, std::string_view text) {
  throw std::invalid_argument(std::string(op) + ": \"" + std::string(text) + "\" is not a number");
}
[[noreturn]] void OutOfRange(const char* op) { throw std::overflow_error(std::string(op) + ": value out of range"); }

// Integer text: white space around, an optional sign, decimal digits.
template <class I>
I ParseInteger(const char* op, std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  // std::from_chars does not accept a plus sign, so the sign is taken off here and only a minus is
  // put back.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // A digit must follow the sign directly. Without this test "+-5" would reach from_chars as "-5"
  // and pass.
  if (s.empty() || s.front() < '0' || s.front() > '9') NotANumber(op, text);
  // Parse the magnitude with the sign attached, so the most negative value fits.
  std::string digits;
  digits.reserve(s.size() + 1);
  if (negative) digits += '-';
  digits += s;
  I value{};
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) OutOfRange(op);
  // Parsing stops at the first character that does not fit, so "12.5" ends at the point and is
  // refused here. Range is tested first: too many digits followed by a letter is reported as out
  // of range.
  if (ec != std::errc() || end != digits.data() + digits.size()) NotANumber(op, text);
  return value;
}

// Nearest integer, halves to even, as a double (the current rounding mode is not relied on).
double RoundHalfEven(double v) {
  double r = std::round(v);  // halves away from zero
  // On a tie, halving, rounding and doubling gives the even neighbour: 2.5 becomes 1.25, then 1,
  // then 2; 3.5 becomes 1.75, then 2, then 4.
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  return r;
}

template <class I>
I FromDouble(const char* op, double v) {
  if (!std::isfinite(v)) OutOfRange(op);
  double r = RoundHalfEven(v);
  // Both bounds are exact powers of two in a double.
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  // The upper bound is one past the maximum, hence the >= below. The int64_t maximum itself has no
  // exact double, so comparing with it would let 2^63 through to an undefined cast.
  constexpr double hi = -lo;
  // Tested after rounding: for int32_t, 2147483647.4 rounds down and passes, while 2147483647.5
  // rounds to 2147483648 and throws.
  if (r < lo || r >= hi) OutOfRange(op);
  return static_cast<I>(r);
}

template <class I>
I ToInteger(const char* op, const ScriptValue& o) {
  return std::visit(
      [op](const auto& v) -> I {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return 0;
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? 1 : 0;
        } else if constexpr (std::is_same_v<V, int64_t>) {
          // Matters for int32_t; for int64_t neither comparison can be true.
          if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) OutOfRange(op);
          return static_cast<I>(v);
        } else if constexpr (std::is_same_v<V, double>) {
          return FromDouble<I>(op, v);
        } else {
          return ParseInteger<I>(op, v);
        }
      },
      o.value());
}

float ParseFloat(std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // With the plus gone, from_chars would accept the minus itself, so "+-1" has to be refused
    // here.
    if (!s.empty() && s.front() == '-') NotANumber("Float", text);
  }
  if (s.empty()) NotANumber("Float", text);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (ec == std::errc::invalid_argument || end != s.data() + s.size()) NotANumber("Float", text);
  // from_chars leaves value unchanged on a range error and does not say which way it failed, so
  // the exponent's sign decides: "1e-400" gives 0, "1e400" throws.
  if (ec == std::errc::result_out_of_range) {
    // A negative exponent is a value too small to tell from zero; else it is too large.
    size_t e = s.find_first_of("eE");
    if (e == std::string_view::npos || e + 1 >= s.size() || s[e + 1] != '-') OutOfRange("Float");
    value = 0;
  }
  // from_chars also reads "inf" and "nan" without an error; they are treated as text that is not a
  // number.
  if (!std::isfinite(value)) NotANumber("Float", text);
  if (std::fabs(value) > std::numeric_limits<float>::max()) OutOfRange("Float");
  return static_cast<float>(value);
}

}  // namespace

// ---- Logging ----

void Util::Log(std::string_view str) {
  if (AppConst::IsLogger) engine::Log::Info(str);
}
void Util::LogWarning(std::string_view str) { engine::Log::Warning(str); }
void Util::LogError(std::string_view str) { engine::Log::Error(str); }
void Util::LogUI(std::string_view str) { UIDebug::Log(str); }

void Util::LogFile(std::string_view str) {
  std::filesystem::path path = engine::Engine::Get().app().persistentDataPath + "/log.txt";
  // A missing file counts as size 0 and is opened for appending, which creates it. The size is
  // taken before the write, so the last line may carry the file past the limit.
  std::optional<uint64_t> size = engine::FileSize(path);
  bool append = size.value_or(0) < kLogFileLimit;
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out << str << '\n';
  // Output is buffered, so without the flush a failed write could go unnoticed by the test below.
  out.flush();
  if (!out) throw std::runtime_error("LogFile: cannot write " + path.string());
}

// ---- Scene objects ----

engine::Transform* Util::Find(const engine::Transform* trans, std::string_view subnode) {
  return trans ? trans->Find(subnode) : nullptr;
}

engine::SceneObject* Util::Child(const engine::SceneObject* go, std::string_view subnode) {
  return go ? Child(go->transform(), subnode) : nullptr;
}
engine::SceneObject* Util::Child(const engine::Transform* go, std::string_view subnode) {
  engine::Transform* t = Find(go, subnode);
  return t ? t->sceneObject() : nullptr;
}

engine::SceneObject* Util::Peer(const engine::SceneObject* go, std::string_view subnode) {
  return go ? Peer(go->transform(), subnode) : nullptr;
}
// The search starts at the parent, so an object can also find itself by its own name. A null
// parent ends as null in Find.
engine::SceneObject* Util::Peer(const engine::Transform* go, std::string_view subnode) {
  return go ? Child(go->parent(), subnode) : nullptr;
}

engine::SceneObject* Util::AddChild(engine::Transform* parent, const engine::SceneObject* prefab) {
  return prefab ? engine::Instantiate(prefab, parent, false) : nullptr;
}
engine::SceneObject* Util::AddChild(engine::Transform* parent, const engine::Template* prefab) {
  return prefab ? prefab->Instantiate(parent) : nullptr;
}

void Util::ClearChild(engine::SceneObject* go) {
  if (go) ClearChild(go->transform());
}
void Util::ClearChild(engine::Transform* go) {
  if (!go) return;
  // Counting down keeps the remaining indexes valid even if a child leaves the list as it is
  // destroyed.
  for (int i = go->childCount() - 1; i >= 0; --i) engine::Destroy(go->GetChild(i)->sceneObject());
}

// ---- Files and digests ----

std::string Util::MD5File(const std::string& file) {
  try {
    return engine::Md5FileHex(file);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
  }
}

std::string Util::MD5(std::string_view source) { return engine::Md5Hex(source); }

int64_t Util::GetFileSize(const std::string& file) {
  std::optional<uint64_t> size = engine::FileSize(file);
  if (!size) throw std::runtime_error("Could not find file '" + file + "'");
  return static_cast<int64_t>(*size);
}

std::string Util::GetFileText(const std::string& path) {
  std::string text = engine::ReadAllTextOrThrow(path);
  // The mark would otherwise stay as three invisible bytes in front of the first word and upset
  // parsers and comparisons.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

void Util::CreateFolder(const std::string& path) {
  if (engine::DirectoryExists(path)) return;
  if (!engine::CreateDirectories(path)) throw std::runtime_error("CreateFolder: cannot create '" + path + "'");
}

// ---- Time, numbers and text ----

int64_t Util::GetTime() { return engine::Engine::Get().wallClock().NowMillis(); }
// Millisecond counts of present dates are far below 2^53, so the double holds them exactly.
double Util::GetTimestamp() { return static_cast<double>(GetTime()); }

int32_t Util::Int(const ScriptValue& o) { return ToInteger<int32_t>("Int", o); }
int64_t Util::Long(const ScriptValue& o) { return ToInteger<int64_t>("Long", o); }

// Ties are judged on the float, not on the text: "1.005" is stored as about 1.004999995 and gives
// 1, while 0.125 is exact, becomes 12.5 and gives 0.12.
float Util::Float(const ScriptValue& o) {
  float f = std::visit(
      [](const auto& v) -> float {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return 0;
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? 1.0f : 0.0f;
        } else if constexpr (std::is_same_v<V, std::string>) {
          return ParseFloat(v);
        } else {
          double d = static_cast<double>(v);
          // Checked before the cast, because converting a double beyond the float range is
          // undefined.
          if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) OutOfRange("Float");
          return static_cast<float>(d);
        }
      },
      o.value());
  // Two decimals of the float's exact value, as a double, halves to even.
  return static_cast<float>(RoundHalfEven(static_cast<double>(f) * 100.0) / 100.0);
}

int Util::RandomInt(int min, int max) {
  // Equal bounds must leave here, as the distributions below would get the invalid range 0 to -1.
  if (min == max) return min;
  // Widened first, since a span such as -2000000000 to 2000000000 overflows int. RandomInt(1, 7)
  // has span 6, draws 0 to 5 and returns 1 to 6.
  int64_t span = static_cast<int64_t>(max) - min;
  if (span > 0) {
    std::uniform_int_distribution<int64_t> d(0, span - 1);
    return static_cast<int>(min + d(Rng()));
  }
  // Reversed bounds count down from min: RandomInt(5, 2) draws 0 to 2 and returns 5, 4 or 3.
  std::uniform_int_distribution<int64_t> d(0, -span - 1);
  return static_cast<int>(min - d(Rng()));
}

float Util::Random(float min, float max) {
  // 2^24 + 1 evenly spaced steps, so both ends can come out.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  // u runs from 0 to 1 with both included. The subtraction below is done in double, so far-apart
  // bounds do not overflow float, and reversed bounds work too.
  double u = d(Rng()) / static_cast<double>(1u << 24);
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

// The same seed and the same order of calls repeat a sequence. How draws map to a range is up to
// the standard library, so values may differ between implementations.
void Util::SeedRandom(uint32_t seed) { Rng().seed(seed); }

std::string Util::StrInsert(int index, std::string_view value, std::string_view insert) {
  // Byte offset of the index-th code point (continuation bytes are 10xxxxxx).
  int count = 0;
  size_t offset = 0;
  if (index >= 0) {
    // Each pass steps over one code point: in "héllo" index 2 gives offset 3, because é takes two
    // bytes.
    for (offset = 0; offset < value.size() && count < index; ++count) {
      ++offset;
      while (offset < value.size() && (static_cast<uint8_t>(value[offset]) & 0xC0) == 0x80) ++offset;
    }
  }
  // A count short of index means the text ran out first. An index equal to the length is allowed
  // and appends.
  if (index < 0 || count < index)
    throw std::out_of_range("StrInsert: index " + std::to_string(index) + " is outside the text");
  std::string out(value.substr(0, offset));
  out.append(insert);
  out.append(value.substr(offset));
  return out;
}

// ---- Device ----

namespace {
// Where the main camera's ray through pos meets the plane of the transform.
engine::Vector3 ScreenPointToPlaneOf(const engine::Transform& t, engine::Vector2 pos) {
  const float z = t.position().z;
  if (const engine::Camera* camera = engine::Camera::main()) return camera->ScreenPointToPlane(pos, z);
  return {pos.x, pos.y, z};
}
}  // namespace

engine::Vector2 Util::ScreenPointToLocal(const engine::Transform* parent, engine::Vector2 pos) {
  if (!parent) return {};
  // z is dropped only after the inverse transform, because under a rotated parent it contributes
  // to the local x and y.
  return parent->InverseTransformPoint(ScreenPointToPlaneOf(*parent, pos)).xy();
}

engine::Vector2 Util::ScreenPointToLocalPoint(const engine::Transform* rt, engine::Vector2 pos) {
  return ScreenPointToLocal(rt, pos);
}

engine::Vector2 Util::ScreenPointToWorld(const engine::Transform* parent, engine::Vector2 pos) {
  if (!parent) return {};
  return ScreenPointToPlaneOf(*parent, pos).xy();
}

bool Util::NetAvailable() {
  return engine::Engine::Get().app().internetReachability != engine::NetworkReachability::NotReachable;
}

bool Util::IsWifi() {
  return engine::Engine::Get().app().internetReachability == engine::NetworkReachability::ViaLocalAreaNetwork;
}

void Util::ClearMemory() {
  // Collection goes first so that assets held only by dead script objects can be released before
  // the unloading looks for unused ones.
  CollectGarbage();
  if (UnloadAssetsHook()) UnloadAssetsHook()();
}

void Util::CollectGarbage() {
  // Calling an empty std::function throws std::bad_function_call, hence the test.
  if (CollectGarbageHook()) CollectGarbageHook()();
}

// Both hooks are replaced together, so passing an empty function uninstalls that one.
void Util::SetClearMemoryHooks(std::function<void()> collectGarbage, std::function<void()> unloadUnusedAssets) {
  CollectGarbageHook() = std::move(collectGarbage);
  UnloadAssetsHook() = std::move(unloadUnusedAssets);
}

void Util::PlayMovie(std::string_view name) {
  engine::Log::Info("Play movie: " + std::string(name));
  engine::Engine& eng = engine::Engine::Get();
  // One player at a time: a call during a running movie is logged but starts nothing.
  if (gMovie && !gMovie->IsDestroyRequested()) return;
  engine::SceneObject* player = engine::SceneObject::Create("Movie");
  eng.KeepAcrossLoads(player);
  player->AddComponent<MovieStandIn>();
  gMovie = player;
}

bool Util::IsMoviePlaying() { return gMovie && !gMovie->IsDestroyRequested(); }

void Util::CopyText(std::string_view) {}

namespace {

// One PlayArmature with a callback: the component and the callback, and the listener
// that points to them and knows its own id, so it removes exactly itself.
struct ArmaturePlay {
  // A Ref rather than a raw pointer, because the listener asks again on completion whether the
  // component is still there.
  engine::Ref<engine::ArmatureComponent> armature;
  std::function<void()> callback;
};
struct ArmatureListener {
  std::shared_ptr<ArmaturePlay> play;
  // Known only once AddEventListener returns, after the lambda has been made; the lambda therefore
  // shares this struct and reads the id later.
  int id = 0;
};

engine::ArmatureComponent* ArmatureOf(engine::SceneObject* go) {
  return go ? go->GetComponent<engine::ArmatureComponent>() : nullptr;
}

}  // namespace

void Util::PlayArmature(engine::SceneObject* go) {
  if (engine::ArmatureComponent* armature = ArmatureOf(go)) armature->animation().Play("", -1);
}

// Without an armature component, or when the play cannot start, callback is never called, so
// callers must not depend on it to carry on.
void Util::PlayArmature(engine::SceneObject* go, int times, std::function<void()> callback) {
  engine::ArmatureComponent* armature = ArmatureOf(go);
  if (!armature) return;
  auto listener = std::make_shared<ArmatureListener>();
  listener->play = std::make_shared<ArmaturePlay>(ArmaturePlay{armature, std::move(callback)});
  // Registered before Play, so a completion raised while the play starts is not missed.
  listener->id = armature->AddEventListener(engine::ArmatureEvent::kComplete, [listener](const engine::ArmatureEvent&) {
    // The local copy keeps the callback alive: removing the listener may destroy this lambda and
    // what it captured. Removal comes before the callback, so a callback that starts another play
    // does not find the old listener still registered.
    const std::shared_ptr<ArmaturePlay> play = listener->play;
    if (engine::ArmatureComponent* owner = play->armature.Get())
      owner->RemoveEventListener(engine::ArmatureEvent::kComplete, listener->id);
    if (play->callback) play->callback();
  });
  // A play that cannot start (no such animation, logged) leaves no listener behind to
  // fire on some later, unrelated completion.
  if (!armature->animation().Play(armature->animationName, times))
    armature->RemoveEventListener(engine::ArmatureEvent::kComplete, listener->id);
}

void Util::StopArmature(engine::SceneObject* go) {
  if (engine::ArmatureComponent* armature = ArmatureOf(go)) armature->animation().Stop();
}

void Util::RemoveArmature(const std::string& name) {
  engine::ArmatureFactory& factory = engine::ArmatureFactory::Shared();
  // Armature data and texture atlas are removed by separate calls, so dropping one alone would
  // leave the other in the factory.
  factory.RemoveArmatureData(name, true);
  factory.RemoveTextureAtlasData(name, true);
}

}  // namespace host

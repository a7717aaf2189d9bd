/*
 * Turns JSON text into a checked list of animations and answers lookups in it. FromJson fills a
 * new object step by step and gives it out only when the whole document passes; the first problem
 * logs a reason and yields null. Lookups return pointers into the stored vector, so they hold
 * until Dispose clears it.
 */
#include "engine/services/armature/armature_data.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

namespace {

std::shared_ptr<ArmatureData> Fail(const std::string& why) {
  Log::Error("Armature data not loaded: " + why);
  return nullptr;
}

}  // namespace

std::shared_ptr<ArmatureData> ArmatureData::FromJson(std::string_view text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return Fail("not a JSON object");
  auto data = std::make_shared<ArmatureData>();

  const auto name = doc.find("name");
  if (name == doc.end() || !name->is_string() || name->get<std::string>().empty())
    return Fail("\"name\" must be a non-empty text");
  data->mName = name->get<std::string>();

  const auto animations = doc.find("animations");
  if (animations == doc.end() || !animations->is_array()) return Fail("\"animations\" must be an array");
  for (const nlohmann::json& entry : *animations) {
    if (!entry.is_object()) return Fail("an animation must be an object");
    AnimationData anim;
    const auto animName = entry.find("name");
    if (animName == entry.end() || !animName->is_string() || animName->get<std::string>().empty())
      return Fail("an animation needs a non-empty \"name\"");
    anim.name = animName->get<std::string>();
    // GetAnimation returns the first match, so a second animation of the same name could not be
    // reached by it.
    if (data->GetAnimation(anim.name)) return Fail("animation \"" + anim.name + "\" appears twice");
    const auto duration = entry.find("duration");
    // The type test comes before get, which throws on a text, for example. Zero is allowed and
    // stands for a still pose.
    if (duration == entry.end() || !duration->is_number() || !std::isfinite(duration->get<double>()) ||
        duration->get<double>() < 0)
      return Fail("animation \"" + anim.name + "\" needs a \"duration\" of 0 or more seconds");
    anim.duration = duration->get<double>();
    if (const auto times = entry.find("playTimes"); times != entry.end()) {
      // A playTimes of 3 passes; 3.0 and 2147483648 do not. An unsigned value too large for
      // int64_t turns negative in the conversion and is refused too.
      if (!times->is_number_integer() || times->get<int64_t>() < 0 || times->get<int64_t>() > INT32_MAX)
        return Fail("animation \"" + anim.name + "\" has a \"playTimes\" that is not a whole number of 0 or more");
      anim.playTimes = times->get<int>();
    }
    data->mAnimations.push_back(std::move(anim));
  }

  // Read after the animations because the name is checked against the ones already stored.
  if (const auto def = doc.find("defaultAnimation"); def != doc.end()) {
    if (!def->is_string() || !data->GetAnimation(def->get<std::string>()))
      return Fail("\"defaultAnimation\" must name one of the animations");
    data->mDefaultAnimation = def->get<std::string>();
  }
  return data;
}

const AnimationData* ArmatureData::GetAnimation(std::string_view name) const {
  for (const AnimationData& a : mAnimations)
    if (a.name == name) return &a;
  return nullptr;
}

const AnimationData* ArmatureData::defaultAnimation() const {
  if (!mDefaultAnimation.empty()) return GetAnimation(mDefaultAnimation);
  return mAnimations.empty() ? nullptr : &mAnimations.front();
}

// The armature's name survives, and the disposed flag tells components holding this object to look
// for a replacement.
void ArmatureData::Dispose() {
  mAnimations.clear();
  mDefaultAnimation.clear();
  mDisposed = true;
}

}  // namespace engine

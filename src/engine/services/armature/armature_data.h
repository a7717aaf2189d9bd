// The data of one armature as loaded from its JSON file (format: docs/armature_format.md):
// a name, its animations in file order and the default animation. Shared between the
// factory and the components built from it; Dispose empties it when the factory lets go.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/armature/animation_data.h"

namespace engine {

class ArmatureData {
 public:
  // Null, with the reason logged as an error, for malformed text.
  static std::shared_ptr<ArmatureData> FromJson(std::string_view text);

  const std::string& name() const { return mName; }
  const std::vector<AnimationData>& animations() const { return mAnimations; }
  // Null when absent (or disposed).
  const AnimationData* GetAnimation(std::string_view name) const;
  // The animation named by "defaultAnimation", else the first; null when there is none.
  const AnimationData* defaultAnimation() const;

  void Dispose();
  bool disposed() const { return mDisposed; }

 private:
  std::string mName;
  std::vector<AnimationData> mAnimations;
  std::string mDefaultAnimation;
  bool mDisposed = false;
};

}  // namespace engine

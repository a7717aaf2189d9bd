// Alpha, interactivity and hit blocking for a subtree. Groups combine with the groups
// above them (alphas multiply; any group that says no wins) up to one that ignores its
// parents. Disabled groups count for nothing.
#pragma once

#include "engine/core/component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Behaviour {
 public:
  const char* TypeName() const override { return "CanvasGroup"; }

  float alpha() const { return mAlpha; }
  // Clamped to 0..1.
  void set_alpha(float alpha);
  bool interactable() const { return mInteractable; }
  void set_interactable(bool on) { mInteractable = on; }
  bool blocksRaycasts() const { return mBlocksRaycasts; }
  void set_blocksRaycasts(bool on) { mBlocksRaycasts = on; }
  bool ignoreParentGroups() const { return mIgnoreParentGroups; }
  void set_ignoreParentGroups(bool on) { mIgnoreParentGroups = on; }

  // This group's alpha times those of the groups above it.
  float effectiveAlpha() const;

  // The combined values for an object (its own groups and those above).
  static float AlphaOf(const SceneObject* object);
  static bool InteractableOf(const SceneObject* object);
  static bool BlocksRaycastsOf(const SceneObject* object);


 private:
  float mAlpha = 1;
  bool mInteractable = true;
  bool mBlocksRaycasts = true;
  bool mIgnoreParentGroups = false;
};

}  // namespace engine

/*
 * Works out the alpha, interactivity and hit blocking of an object by walking from it towards the
 * top of its tree. The three static queries share one walk, ForEachGroup, and differ in how they
 * fold in the groups it visits; when it finds no enabled group they give 1 or true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"

namespace engine {

HOST_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup",
                        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
                            .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::set_interactable)
                            .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts,
                                      &CanvasGroup::set_blocksRaycasts)
                            .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
                                      &CanvasGroup::set_ignoreParentGroups));

namespace {
// Calls visit on each enabled group from the object upwards, stopping after one that
// ignores its parents or when visit returns false.
template <class F>
void ForEachGroup(const SceneObject* object, F&& visit) {
  for (const SceneObject* o = object; o;) {
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // The group is visited before its ignoreParentGroups is tested, so it still counts itself;
      // the return also skips later groups on the same object.
      if (!visit(*g) || g->ignoreParentGroups()) return;
    }
    Transform* p = o->transform()->parent();
    o = p ? p->sceneObject() : nullptr;
  }
}
}  // namespace

void CanvasGroup::set_alpha(float alpha) { mAlpha = Clamp01(alpha); }

float CanvasGroup::effectiveAlpha() const {
  float a = mAlpha;
  if (mIgnoreParentGroups) return a;
  Transform* p = transform()->parent();
  return p ? a * AlphaOf(p->sceneObject()) : a;
}

float CanvasGroup::AlphaOf(const SceneObject* object) {
  float a = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableOf(const SceneObject* object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // One refusal settles the answer, so the walk stops there.
    if (!g.interactable()) on = false;
    return on;
  });
  return on;
}

bool CanvasGroup::BlocksRaycastsOf(const SceneObject* object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    if (!g.blocksRaycasts()) on = false;
    return on;
  });
  return on;
}

}  // namespace engine

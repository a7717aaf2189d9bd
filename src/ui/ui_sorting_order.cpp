/*
 * Computes a sorting order from the nearest enabled canvas above the object and writes it either
 * to the object's own canvas or to its renderers. The order is copied when Apply runs, so a later
 * change on the upper canvas is not followed.
 */
#include "ui/ui_sorting_order.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/world/renderer.h"

namespace host {

HOST_REGISTER_COMPONENT(UISortingOrder, "UISortingOrder", .Field("orderInParent", &UISortingOrder::orderInParent));

namespace {
// The nearest enabled canvas at or above the parent of t; none for an object without parent.
engine::Canvas* CanvasAboveParent(const engine::Transform* t) {
  // Starts at the parent, so the object's own canvas is never taken as its own reference.
  for (const engine::Transform* p = t->parent(); p; p = p->parent())
    for (engine::Canvas* c : p->sceneObject()->GetComponents<engine::Canvas>())
      if (c->enabled()) return c;
  return nullptr;
}
}  // namespace

void UISortingOrder::Apply() {
  engine::SceneObject* object = sceneObject();
  if (engine::Canvas* own = object->GetComponent<engine::Canvas>()) {
    if (const engine::Canvas* above = CanvasAboveParent(transform())) {
      own->set_overrideSorting(true);
      // With 10 above and orderInParent 1 this canvas gets 11; without a canvas above, it is left
      // untouched.
      own->set_sortingOrder(above->sortingOrder() + orderInParent);
    }
    return;
  }
  const auto renderers = object->GetComponentsInChildren<engine::Renderer>(false);
  if (renderers.empty()) return;
  const engine::Canvas* above = CanvasAboveParent(transform());
  if (!above) return;
  const int order = above->sortingOrder() + orderInParent;
  for (engine::Renderer* r : renderers) r->set_sortingOrder(order);
}

}  // namespace host

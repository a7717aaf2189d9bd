/*
 * Pushes a configured sorting order into either a canvas or a set of renderers. Apply runs from
 * the enabling and start hooks alone, so a later change to order or isUI shows after the component
 * is enabled again.
 */
#include "ui/ui_depth.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/world/renderer.h"

namespace host {

HOST_REGISTER_COMPONENT(UIDepth, "UIDepth", .Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI));

void UIDepth::Apply() {
  engine::SceneObject* object = sceneObject();
  if (isUI) {
    engine::Canvas* canvas = object->GetComponent<engine::Canvas>();
    if (!canvas) canvas = object->AddComponent<engine::Canvas>();
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(order);
    // Apply can run repeatedly on one object, hence the lookup before each add.
    if (!object->GetComponent<engine::GraphicRaycaster>()) object->AddComponent<engine::GraphicRaycaster>();
    return;
  }
  for (engine::Renderer* r : object->GetComponentsInChildren<engine::Renderer>(false)) r->set_sortingOrder(order);
}

}  // namespace host

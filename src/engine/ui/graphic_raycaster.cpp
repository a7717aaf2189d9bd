/*
 * Collects the graphics below a canvas and tests each against a screen point. Raycast gathers
 * candidates by walking down the hierarchy, and HitTest then walks up from each candidate to check
 * masks and canvas groups. Enabling registers the raycaster with the UI system and disabling
 * removes it, so the system's list follows the component's state.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_system.h"

namespace engine {

HOST_REGISTER_COMPONENT(GraphicRaycaster, "GraphicRaycaster", );

namespace {

bool HasOtherCanvas(const SceneObject* o, const Canvas* own) {
  for (Canvas* c : o->GetComponents<Canvas>())
    if (c != own && c->enabled()) return true;
  return false;
}

// Walks depth first, parents before children. An inactive object cuts off its whole subtree, while
// disabled graphics are still collected and left for HitTest to refuse.
void CollectGraphics(const SceneObject* o, const Canvas* canvas, std::vector<Graphic*>& out) {
  if (!o->activeInHierarchy()) return;
  // A nested canvas's graphics are its own raycaster's.
  if (o != canvas->sceneObject() && HasOtherCanvas(o, canvas)) return;
  for (Graphic* g : o->GetComponents<Graphic>()) out.push_back(g);
  for (Transform* child : o->transform()->children()) CollectGraphics(child->sceneObject(), canvas, out);
}

// True when no active M on the object excludes the point; an object without an M allows
// everything, and several must all contain the point.
template <class M>
bool MaskAllows(const SceneObject* o, Vector2 screen, const Component* camera) {
  for (M* m : o->GetComponents<M>())
    if (m->IsActiveAndEnabled() && !RectTransformUtility::RectangleContainsScreenPoint(o->rect(), screen, camera))
      return false;
  return true;
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return sceneObject()->GetComponent<Canvas>(); }

Component* GraphicRaycaster::eventCamera() const {
  Canvas* c = canvas();
  return c ? c->eventCamera() : nullptr;
}

bool GraphicRaycaster::HitTest(const Graphic& graphic, Vector2 screen, const Component* camera) {
  if (!graphic.IsActiveAndEnabled() || !graphic.raycastTarget() || graphic.IsDestroyRequested()) return false;
  UiRect* rect = graphic.rectTransform();
  if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(rect, screen, camera)) return false;
  // Masks and groups up to the first canvas that sorts on its own, which they do not reach.
  bool ignoreParentGroups = false;
  for (const SceneObject* o = graphic.sceneObject(); o;) {
    if (!MaskAllows<Mask>(o, screen, camera) || !MaskAllows<RectMask2D>(o, screen, camera)) return false;
    // Once a group ignores its parents, groups higher up no longer matter, but masks there are
    // still tested.
    if (!ignoreParentGroups) {
      for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
        if (!g->IsActiveAndEnabled()) continue;
        // Tested before ignoreParentGroups, so a group that does not block refuses the hit even if
        // it also ignores its parents.
        if (!g->blocksRaycasts()) return false;
        if (g->ignoreParentGroups()) ignoreParentGroups = true;
      }
    }
    // Read after this object's own masks and groups, which therefore still count; only objects
    // further up are skipped.
    bool stop = false;
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->enabled() && c->overrideSorting()) stop = true;
    if (stop) break;
    Transform* p = o->transform()->parent();
    o = p ? p->sceneObject() : nullptr;
  }
  return true;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  Canvas* c = canvas();
  if (!c || !c->IsActiveAndEnabled()) return;
  Component* camera = eventCamera();
  std::vector<Graphic*> graphics;
  CollectGraphics(c->sceneObject(), c, graphics);
  for (Graphic* g : graphics) {
    if (!HitTest(*g, eventData.position, camera)) continue;
    RaycastResult r;
    r.gameObject = Ref<SceneObject>(g->sceneObject());
    r.module = Ref<GraphicRaycaster>(const_cast<GraphicRaycaster*>(this));
    r.screenPosition = eventData.position;
    r.sortingOrder = c->sortingOrder();
    r.overlay = c->drawsAsOverlay();
    results.push_back(r);
  }
}

void GraphicRaycaster::OnEnable() { UiSystem::Get().RegisterRaycaster(this); }

void GraphicRaycaster::OnDisable() {
  // TryGet may give null when there is no UI system, and then there is no list to leave.
  if (UiSystem* ui = UiSystem::TryGet()) ui->UnregisterRaycaster(this);
}

}  // namespace engine

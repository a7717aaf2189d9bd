/*
 * Lays out root canvases and works out which parent, camera and draw order apply to a canvas in a
 * tree. The tree is not cached: parentCanvas walks up the transforms on each call, and rootCanvas,
 * sortingOrder and eventCamera build on that walk. OnEnable registers with the UiSystem and lays a
 * root out; changing the mode or camera of an active root lays it out again. World-space canvases
 * keep their own rectangle.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/screen_camera.h"
#include "engine/ui/ui_system.h"

namespace engine {

struct Canvas::Fields {
  static constexpr auto renderMode = &Canvas::mRenderMode;
  static constexpr auto worldCamera = &Canvas::mWorldCameraObject;
  static constexpr auto planeDistance = &Canvas::mPlaneDistance;
  static constexpr auto sortingOrder = &Canvas::mSortingOrder;
  static constexpr auto overrideSorting = &Canvas::mOverrideSorting;
  static constexpr auto referencePixelsPerUnit = &Canvas::mReferencePixelsPerUnit;
};

HOST_REGISTER_COMPONENT(Canvas, "Canvas",
                        .Field("renderMode", Canvas::Fields::renderMode)
                            .Field("worldCamera", Canvas::Fields::worldCamera)
                            .Field("planeDistance", Canvas::Fields::planeDistance)
                            .Field("sortingOrder", Canvas::Fields::sortingOrder)
                            .Field("overrideSorting", Canvas::Fields::overrideSorting)
                            .Field("referencePixelsPerUnit", Canvas::Fields::referencePixelsPerUnit));

namespace {
Canvas* EnabledCanvasOn(const SceneObject* o) {
  for (Canvas* c : o->GetComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}
}  // namespace

void Canvas::set_renderMode(RenderMode mode) {
  mRenderMode = mode;
  if (IsActiveAndEnabled() && isRootCanvas()) UpdateRootLayout();
}

// The component given to set_worldCamera wins. Otherwise the first component on the registered
// camera object that acts as a screen camera is used.
Component* Canvas::worldCamera() const {
  if (Component* c = mWorldCamera.Get()) return c;
  if (SceneObject* o = mWorldCameraObject.Get())
    for (const auto& c : o->components())
      if (AsScreenCamera(c.get())) return c.get();
  return nullptr;
}

void Canvas::set_worldCamera(Component* camera) {
  mWorldCamera = Ref<Component>(camera);
  mWorldCameraObject = Ref<SceneObject>(camera ? camera->sceneObject() : nullptr);
  if (IsActiveAndEnabled() && isRootCanvas()) UpdateRootLayout();
}

// Climbs until a canvas overrides sorting or has no parent: a plain nested canvas under a root of
// order 5 reports 5, whatever its own number.
int Canvas::sortingOrder() const {
  if (mOverrideSorting) return mSortingOrder;
  if (Canvas* parent = parentCanvas()) return parent->sortingOrder();
  return mSortingOrder;
}

void Canvas::set_scaleFactor(float factor) {
  // Written as !(factor > 0) so that NaN is refused too; the layout divides by this factor.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  mScaleFactor = factor;
}

// Starts at the parent, so a second canvas on the same object does not count, and passes over
// inactive objects and disabled canvases.
Canvas* Canvas::parentCanvas() const {
  Transform* p = transform()->parent();
  while (p) {
    SceneObject* o = p->sceneObject();
    if (o->activeInHierarchy())
      if (Canvas* c = EnabledCanvasOn(o)) return c;
    p = p->parent();
  }
  return nullptr;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return const_cast<Canvas*>(c);
}

Component* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->mRenderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  return root->worldCamera();
}

bool Canvas::drawsAsOverlay() const { return eventCamera() == nullptr; }

void Canvas::UpdateRootLayout() {
  UiRect* rect = sceneObject()->rect();
  if (!rect || mRenderMode == RenderMode::WorldSpace) return;
  const Screen& screen = Engine::Get().app().screen;
  if (screen.width <= 0 || screen.height <= 0) return;
  // An enabled scaler is asked again at each layout, so it overwrites a factor set by hand.
  if (auto* scaler = sceneObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    set_scaleFactor(scaler->ComputeScaleFactor());
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  const float s = mScaleFactor;
  rect->set_anchorMin({0, 0});
  rect->set_anchorMax({0, 0});
  rect->set_pivot({0.5f, 0.5f});
  // At 1600x1200 with factor 2 the rectangle is 800x600 units, and the overlay scale of 2 below
  // brings it back to 1600x1200 pixels.
  rect->set_sizeDelta({w / s, h / s});
  const IScreenCamera* camera =
      mRenderMode == RenderMode::ScreenSpaceCamera ? AsScreenCamera(worldCamera()) : nullptr;
  if (!camera) {
    rect->set_position({w * 0.5f, h * 0.5f, 0});
    rect->set_localScale({s, s, s});
    return;
  }
  // Fill the camera's view at planeDistance.
  Vector3 lo = camera->ScreenToWorldPoint({0, 0, mPlaneDistance});
  Vector3 hi = camera->ScreenToWorldPoint({w, h, mPlaneDistance});
  // World units per canvas unit: a view 16 wide over 800 units gives 0.02. A zero, negative or
  // non-finite result leaves position and scale as they were.
  float worldScale = (hi.x - lo.x) / (w / s);
  if (!(worldScale > 0) || !std::isfinite(worldScale)) return;
  rect->set_position((lo + hi) * 0.5f);
  rect->set_localScale({worldScale, worldScale, worldScale});
}

void Canvas::ForceUpdateCanvases() { UiSystem::Get().UpdateCanvases(); }

void Canvas::OnEnable() {
  UiSystem::Get().RegisterCanvas(this);
  if (isRootCanvas()) UpdateRootLayout();
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::TryGet()) ui->UnregisterCanvas(this);
}

}  // namespace engine

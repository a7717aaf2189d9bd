// A canvas: the root of a tree of UI objects, or a nested canvas inside one with its own
// draw order. A root canvas sizes its rectangle from the screen and its scale factor (set by
// a CanvasScaler beside it): overlay canvases put world space on screen pixels (origin lower
// left), camera canvases fill the camera's view at planeDistance.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  const char* TypeName() const override { return "Canvas"; }

  RenderMode renderMode() const { return mRenderMode; }
  void set_renderMode(RenderMode mode);
  // The camera of a camera or world canvas: a component implementing IScreenCamera.
  Component* worldCamera() const;
  void set_worldCamera(Component* camera);
  float planeDistance() const { return mPlaneDistance; }
  void set_planeDistance(float d) { mPlaneDistance = d; }

  // The order this canvas draws in: its own for a root canvas or one that overrides
  // sorting, else its parent canvas's.
  int sortingOrder() const;
  void set_sortingOrder(int order) { mSortingOrder = order; }
  bool overrideSorting() const { return mOverrideSorting; }
  void set_overrideSorting(bool on) { mOverrideSorting = on; }

  // Screen pixels per canvas unit (root canvases).
  float scaleFactor() const { return mScaleFactor; }
  void set_scaleFactor(float factor);
  float referencePixelsPerUnit() const { return mReferencePixelsPerUnit; }
  void set_referencePixelsPerUnit(float v) { mReferencePixelsPerUnit = v; }

  bool isRootCanvas() const { return parentCanvas() == nullptr; }
  // The nearest enabled canvas above this one, or null.
  Canvas* parentCanvas() const;
  Canvas* rootCanvas() const;
  // The camera the pointer is seen through: null for overlays (and camera canvases without one).
  Component* eventCamera() const;
  // True when hits on this canvas draw above every camera canvas.
  bool drawsAsOverlay() const;

  // Sizes and places a root canvas from the screen now (the UI does it every frame).
  void UpdateRootLayout();
  // Sizes root canvases and rebuilds dirty graphics now, as the end of the frame would.
  static void ForceUpdateCanvases();

  struct Fields;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode mRenderMode = RenderMode::ScreenSpaceOverlay;
  Ref<SceneObject> mWorldCameraObject;
  Ref<Component> mWorldCamera;
  float mPlaneDistance = 100;
  int mSortingOrder = 0;
  bool mOverrideSorting = false;
  float mScaleFactor = 1;
  float mReferencePixelsPerUnit = 100;
};

}  // namespace engine

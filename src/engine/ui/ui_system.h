// The UI's state for the running engine: the canvases, raycasters and event systems that
// are enabled, the graphics waiting for a mesh rebuild and the immediate-mode GUI pass.
// It is made on first use and plugs itself into the engine's frame:
//
//   Input stage: root canvases take the screen size, then the current event system
//                dispatches the pointer.
//   Ui stage:    root canvases again, dirty graphics rebuild their meshes, then OnGUI.
//
// It lives as long as the engine that made it (its frame hooks own it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Behaviour;
class Canvas;
class EventSystem;
class Graphic;
class GraphicRaycaster;

struct GuiLabel {
  Rect rect;  // screen units, origin upper left
  std::string text;
  Color color;
};

class UiSystem {
 public:
  // The system of the running engine, made when first asked for.
  static UiSystem& Get();
  // The system if one exists (for steps that must not create it, such as teardown).
  static UiSystem* TryGet();

  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  std::vector<Canvas*> canvases() const;

  void RegisterRaycaster(GraphicRaycaster* raycaster);
  void UnregisterRaycaster(GraphicRaycaster* raycaster);
  std::vector<GraphicRaycaster*> raycasters() const;

  void RegisterEventSystem(EventSystem* system);
  void UnregisterEventSystem(EventSystem* system);
  // The most recently enabled event system still enabled, or null.
  EventSystem* currentEventSystem() const;

  void QueueRebuild(Graphic* graphic);
  // Sizes root canvases and rebuilds every dirty graphic now.
  void UpdateCanvases();

  // Immediate-mode GUI.
  void RegisterGui(Behaviour* behaviour);
  void UnregisterGui(Behaviour* behaviour);
  bool inGuiPass() const { return mInGuiPass; }
  Color guiColor() const { return mGuiColor; }
  void set_guiColor(Color c) { mGuiColor = c; }
  void AddLabel(GuiLabel label);
  const std::vector<GuiLabel>& lastFrameLabels() const { return mLastLabels; }

 private:
  UiSystem() = default;
  void RefreshRootCanvases();
  void RebuildDirtyGraphics();
  void RunGuiPass();
  void ProcessInput();

  std::vector<Ref<Canvas>> mCanvases;
  std::vector<Ref<GraphicRaycaster>> mRaycasters;
  std::vector<Ref<EventSystem>> mEventSystems;
  std::vector<Ref<Graphic>> mDirty;
  std::vector<Ref<Behaviour>> mGuiHandlers;
  std::vector<GuiLabel> mLabels;
  std::vector<GuiLabel> mLastLabels;
  Color mGuiColor = Color::white();
  bool mInGuiPass = false;
  bool mRebuilding = false;
};

}  // namespace engine

// The UI layers: finds the scene's UI root, keeps its five layers and an object for native
// overlays, records the logical screen size and the root's scale, and fits the layers to
// screens wider than the portrait reference or needing a top and bottom inset.
#pragma once

#include <string>

#include "app/manager.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace host {

class LayerManager final : public Manager {
 public:
  static constexpr const char* kTypeName = "LayerManager";
  const char* TypeName() const override { return kTypeName; }

  void Initialize() override;
  void Adjust(float pixel);
  engine::Transform* CreateLayer(engine::Transform* parent, const std::string& name, int order);

  engine::Vector2 ScreenSize() const { return mScreenSize; }
  engine::Vector3 ScreenScale() const { return mScreenScale; }
  engine::Transform* Native() const { return mNative.Get(); }
  engine::Transform* UIRoot() const { return mUIRoot.Get(); }
  engine::Transform* UIBackground() const { return mUIBackground.Get(); }
  engine::Transform* UIModule() const { return mUIModule.Get(); }
  engine::Transform* UIWindow() const { return mUIWindow.Get(); }
  engine::Transform* UIPopup() const { return mUIPopup.Get(); }
  engine::Transform* UIEffect() const { return mUIEffect.Get(); }
  engine::SceneObject* Adjustor() const { return mAdjustor.Get(); }

 private:
  void WideScreen();
  void AdjustOffset(engine::Vector2 max, engine::Vector2 min);
  engine::SceneObject* AddOverlay(const char* templateName);

  engine::Ref<engine::Transform> mUIRoot;
  engine::Ref<engine::Transform> mUIBackground;
  engine::Ref<engine::Transform> mUIModule;
  engine::Ref<engine::Transform> mUIWindow;
  engine::Ref<engine::Transform> mUIPopup;
  engine::Ref<engine::Transform> mUIEffect;
  engine::Ref<engine::Transform> mNative;
  engine::Vector3 mScreenScale;
  engine::Vector2 mScreenSize;
  engine::Ref<engine::SceneObject> mAdjustor;
};

}  // namespace host

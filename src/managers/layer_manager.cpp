#include "managers/layer_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "managers/util.h"

namespace host {

void LayerManager::Initialize() {
  engine::SceneObject* root = engine::Engine::Get().FindWithTag("UIRoot");
  if (!root) {
    Util::LogError("UIRoot is null!!");
    return;
  }
  mUIRoot = root->transform();
  engine::UiRect* rootRect = root->rect();
  mScreenSize = rootRect ? rootRect->sizeDelta() : engine::Vector2();
  mScreenScale = root->transform()->localScale();
  auto layer = [&](const char* name) { return engine::Ref<engine::Transform>(root->transform()->Find(name)); };
  mUIBackground = layer("UIBackground");
  mUIModule = layer("UIModule");
  mUIWindow = layer("UIWindow");
  mUIPopup = layer("UIPopup");
  mUIEffect = layer("UIEffect");
  mNative = engine::SceneObject::Create("Native")->transform();
  WideScreen();
}

engine::SceneObject* LayerManager::AddOverlay(const char* templateName) {
  const engine::Template* tpl = engine::Resources::LoadTemplate(templateName);
  return tpl ? tpl->Instantiate(mUIRoot.Get()) : nullptr;
}

void LayerManager::WideScreen() {
  if (mScreenSize.y <= 0 || mScreenSize.x / mScreenSize.y <= 0.57f) return;
  mAdjustor = AddOverlay("WideView");
  if (auto* scaler = mUIRoot->sceneObject()->GetComponent<engine::CanvasScaler>()) scaler->set_matchWidthOrHeight(1);
  const float a = mScreenSize.y / 1280.0f;
  const float b = mScreenSize.x / a - 720.0f;
  AdjustOffset({-b * 0.5f, 0}, {b * 0.5f, 0});
  mScreenSize = {720.0f, mScreenSize.y / a};
  mScreenScale = mScreenScale * a;
}

void LayerManager::Adjust(float pixel) {
  if (mScreenSize.y <= pixel) return;
  mAdjustor = AddOverlay("AdjustView");
  AdjustOffset({0, -58}, {0, 58});
  mScreenSize.y -= 116;
}

void LayerManager::AdjustOffset(engine::Vector2 max, engine::Vector2 min) {
  for (auto* layer : {&mUIBackground, &mUIModule, &mUIWindow, &mUIPopup, &mUIEffect}) {
    engine::Transform* t = layer->Get();
    engine::UiRect* r = t ? t->AsRect() : nullptr;
    if (!r) continue;  // a missing layer is skipped
    r->set_offsetMax(max);
    r->set_offsetMin(min);
  }
}

engine::Transform* LayerManager::CreateLayer(engine::Transform* parent, const std::string& name, int order) {
  auto* go = engine::SceneObject::Create(name, parent, true);
  go->transform()->set_localPosition({0, 0, 0});
  go->transform()->set_localScale({1, 1, 1});
  engine::UiRect* r = go->rect();
  r->set_anchorMin({0, 0});
  r->set_anchorMax({1, 1});
  r->set_offsetMin({0, 0});
  r->set_offsetMax({0, 0});
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->set_overrideSorting(true);
  canvas->set_sortingOrder(order);
  go->AddComponent<engine::GraphicRaycaster>();
  return go->transform();
}

}  // namespace host

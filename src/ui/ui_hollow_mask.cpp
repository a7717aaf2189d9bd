#include "ui/ui_hollow_mask.h"

#include <memory>

#include "app/app_facade.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/material.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "managers/asset_manager.h"
#include "managers/layer_manager.h"

namespace host {

HOST_REGISTER_COMPONENT(UIHollowMask, "UIHollowMask", );

void UIHollowMask::Prepare() {
  if (mIsStart) return;
  mImage = sceneObject()->GetComponent<engine::Image>();
  AppFacade& facade = AppFacade::Instance();
  if (LayerManager* layers = facade.GetManager<LayerManager>()) mSceneSize = layers->ScreenSize();
  if (AssetManager* assets = facade.GetManager<AssetManager>())
    if (engine::Material* source = assets->LoadAsset<engine::Material>(kMaterialPath))
      if (engine::Image* image = mImage.Get())
        image->set_material(engine::AssetStore::Instance().Adopt(std::make_unique<engine::Material>(*source)));
  set_enabled(false);
  mIsStart = true;
}

void UIHollowMask::SetHole(float x, float y, float w, float h) {
  const float W = mSceneSize.x, H = mSceneSize.y;
  engine::Image* image = mImage.Get();
  engine::Material* material = image ? image->material() : nullptr;
  // Without a screen size the fractions have no meaning (and would divide by zero).
  if (!material || W == 0 || H == 0) return;
  material->SetFloat("_centerX", (W * 0.5f + x) / W);
  material->SetFloat("_centerY", (H * 0.5f + y) / H);
  material->SetFloat("_sizeX", w * 0.5f / W);
  material->SetFloat("_sizeY", h * 0.5f / H);
  image->SetMaterialDirty();
}

void UIHollowMask::Set(float x, float y, float w, float h, int pivot) {
  Prepare();
  if (pivot != 0) y += static_cast<float>(pivot) * mSceneSize.y * 0.5f;
  mRect = {x, y, w, h};
  SetHole(x, y, w, h);
}

void UIHollowMask::Set(const engine::UiRect* trans, int pivot) {
  Prepare();
  if (!trans) return;
  engine::Vector3 position = trans->position();
  const engine::Transform* self = mImage ? mImage->transform() : transform();
  if (const engine::Transform* parent = self->parent()) position = parent->InverseTransformPoint(position);
  const engine::Vector2 size = trans->sizeDelta();
  Set(position.x, position.y, size.x, size.y, pivot);
}

void UIHollowMask::Play() {
  if (mRect.width == 0 || mRect.height == 0) {
    set_enabled(false);
    return;
  }
  const float W = mSceneSize.x, H = mSceneSize.y;
  SetHole(0, 0, W, H);
  mSpeed = {mRect.x / ANIM_TIME, mRect.y / ANIM_TIME, (W - mRect.width) / ANIM_TIME, (H - mRect.height) / ANIM_TIME};
  mTime = 0;
  set_enabled(true);
}

void UIHollowMask::Start() { Prepare(); }

void UIHollowMask::Update() {
  mTime += engine::Engine::Get().time().deltaTime;
  if (mTime >= ANIM_TIME) {
    mTime = ANIM_TIME;
    set_enabled(false);
  }
  const float W = mSceneSize.x, H = mSceneSize.y, t = mTime;
  SetHole(mSpeed.x * t, mSpeed.y * t, W - mSpeed.z * t, H - mSpeed.w * t);
}

}  // namespace host

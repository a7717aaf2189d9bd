#include "ui/ui_native_adjustor.h"

#include "app/app_facade.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "managers/layer_manager.h"

namespace host {

HOST_REGISTER_COMPONENT(UINativeAdjustor, "UINativeAdjustor", .Field("scale", &UINativeAdjustor::scale));

void UINativeAdjustor::Start() {
  if (const LayerManager* layers = AppFacade::Instance().GetManager<LayerManager>()) Apply(layers->ScreenScale());
}

void UINativeAdjustor::Reset() {
  if (const engine::SceneObject* root = engine::Engine::Get().FindWithTag("UIRoot"))
    Apply(root->transform()->localScale());
}

void UINativeAdjustor::Apply(engine::Vector3 s) {
  // A layer manager that found no UI root has no scale; dividing by it would give infinities.
  if (s.x == 0 || s.y == 0 || s.z == 0) return;
  transform()->set_localScale({scale / s.x, scale / s.y, scale / s.z});
}

}  // namespace host

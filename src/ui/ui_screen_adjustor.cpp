#include "ui/ui_screen_adjustor.h"

#include <cmath>

#include "app/app_facade.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "managers/layer_manager.h"

namespace host {

HOST_REGISTER_COMPONENT(UIScreenAdjustor, "UIScreenAdjustor", );

void UIScreenAdjustor::Start() {
  const LayerManager* layers = AppFacade::Instance().GetManager<LayerManager>();
  if (!layers) return;
  const engine::Vector2 size = layers->ScreenSize();
  const float a = size.x / size.y;
  // Not a number (no size) or no finite, positive shape: nothing to correct for.
  if (!std::isfinite(a) || a <= 0 || a == kReferenceAspect) return;
  const float s = kReferenceAspect / a;
  transform()->set_localScale({s, s, 1});
}

}  // namespace host

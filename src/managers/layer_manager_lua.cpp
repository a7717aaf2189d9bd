// Script access to the UI layers: set-up, the top and bottom inset, the screen size and
// scale, and the layer transforms.
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "managers/layer_manager.h"

HOST_LUA_BINDING(LayerManager, luab::kBindHost) {
  using host::LayerManager;
  luab::Class<LayerManager, host::Manager>(L, "LayerManager")
      .Method("Initialize", &LayerManager::Initialize)
      .Method("Adjust", &LayerManager::Adjust)
      .Property("ScreenSize", &LayerManager::ScreenSize)
      .Property("ScreenScale", &LayerManager::ScreenScale)
      .Property("Native", &LayerManager::Native)
      .Property("UIRoot", &LayerManager::UIRoot)
      .Property("UIBackground", &LayerManager::UIBackground)
      .Property("UIModule", &LayerManager::UIModule)
      .Property("UIWindow", &LayerManager::UIWindow)
      .Property("UIPopup", &LayerManager::UIPopup)
      .Property("UIEffect", &LayerManager::UIEffect);
}

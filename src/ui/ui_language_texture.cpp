#include "ui/ui_language_texture.h"

#include "app/app_facade.h"
#include "engine/assets/texture.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "managers/asset_manager.h"
#include "managers/lang_manager.h"

namespace host {

HOST_REGISTER_COMPONENT(UILanguageTexture, "UILanguageTexture",
                        .Field("folder", &UILanguageTexture::folder).Field("name", &UILanguageTexture::name));

void UILanguageTexture::Start() {
  m_Image = sceneObject()->GetComponent<engine::RawImage>();
  engine::RawImage* image = m_Image.Get();
  if (!image) return;
  AppFacade& facade = AppFacade::Instance();
  const LangManager* lang = facade.GetManager<LangManager>();
  const std::string language = lang ? lang->Current() : LangManager::DEFAULT;
  AssetManager* assets = facade.GetManager<AssetManager>();
  const std::string base = "Textures/" + folder + "/" + name + "_";
  engine::Texture* texture = nullptr;
  if (assets) {
    texture = assets->LoadTexture(base + language + ".png");
    if (!texture) texture = assets->LoadTexture(base + "en.png");
  }
  image->set_texture(texture);
  image->SetNativeSize();
}

}  // namespace host

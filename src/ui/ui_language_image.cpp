#include "ui/ui_language_image.h"

#include "app/app_facade.h"
#include "engine/assets/sprite.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "managers/asset_manager.h"
#include "managers/lang_manager.h"

namespace host {

HOST_REGISTER_COMPONENT(UILanguageImage, "UILanguageImage",
                        .Field("module", &UILanguageImage::module).Field("sprite", &UILanguageImage::sprite));

void UILanguageImage::Start() {
  m_Image = sceneObject()->GetComponent<engine::Image>();
  engine::Image* image = m_Image.Get();
  if (!image) return;
  AppFacade& facade = AppFacade::Instance();
  const LangManager* lang = facade.GetManager<LangManager>();
  const std::string language = lang ? lang->Current() : LangManager::DEFAULT;
  AssetManager* assets = facade.GetManager<AssetManager>();
  const std::string base = "Sprites/" + module + "/" + sprite + "_";
  engine::Sprite* picture = nullptr;
  if (assets) {
    picture = assets->LoadSprite(base + language + ".png");
    if (!picture) picture = assets->LoadSprite(base + "en.png");
  }
  image->set_sprite(picture);
  image->SetNativeSize();
}

}  // namespace host

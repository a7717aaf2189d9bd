#include "ui/ui_language_texture.h"

#include <gtest/gtest.h>

#include "assets/asset_test_util.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "managers/lang_manager.h"
#include "ui/ui_host_fixture.h"

namespace host {
namespace {

class UILanguageTextureTest : public uikit_test::HostUiTest {
 protected:
  engine::RawImage* Make(const std::vector<std::pair<std::string, int>>& languages, const std::string& current) {
    WriteConfig("Textures|1");
    hostpack::BundleWriter w("textures.ab");
    for (const auto& [code, width] : languages)
      EXPECT_TRUE(w.Add("Textures/bg/sky_" + code + ".png", engine::AssetKind::Texture,
                        assettest::SolidPng(width, 8, {1, 2, 3, 255})));
    WriteBundle(w);
    AppConst::IsMultiLanguage = true;
    auto* lang = AppFacade::Instance().AddManager<LangManager>();
    lang->Initialize();
    lang->Change(current);
    MakeAssets();
    auto* o = engine::SceneObject::Create("Sky", nullptr, true);
    auto* image = o->AddComponent<engine::RawImage>();
    auto* picture = o->AddComponent<UILanguageTexture>();
    picture->folder = "bg";
    picture->name = "sky";
    log.Clear();
    Step();
    return image;
  }
};

TEST_F(UILanguageTextureTest, CurrentLanguageThenEnglish) {
  engine::RawImage* image = Make({{"kr", 12}, {"en", 16}}, "kr");
  ASSERT_NE(image->texture(), nullptr);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{12, 8}));
}

TEST_F(UILanguageTextureTest, FallsBackToEnglish) {
  engine::RawImage* image = Make({{"en", 16}}, "th");
  EXPECT_TRUE(log.Has("Load Asset 'Textures/bg/sky_th.png' Failed!!"));
  ASSERT_NE(image->texture(), nullptr);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{16, 8}));
}

TEST_F(UILanguageTextureTest, MissingInBothClearsTheTexture) {
  engine::RawImage* image = Make({{"kr", 12}}, "th");
  EXPECT_TRUE(log.Has("Load Asset 'Textures/bg/sky_en.png' Failed!!"));
  EXPECT_EQ(image->texture(), nullptr);
}

}  // namespace
}  // namespace host

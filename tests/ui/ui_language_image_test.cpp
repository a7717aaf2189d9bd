#include "ui/ui_language_image.h"

#include <gtest/gtest.h>

#include "assets/asset_test_util.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "managers/lang_manager.h"
#include "ui/ui_host_fixture.h"

namespace host {
namespace {

class UILanguageImageTest : public uikit_test::HostUiTest {
 protected:
  // Sprites/shop/title in the given languages, each w x 10 texels for its language's width.
  void WriteSprites(const std::vector<std::pair<std::string, int>>& languages) {
    WriteConfig("Sprites|1");
    hostpack::BundleWriter w("sprites.ab");
    for (const auto& [code, width] : languages)
      ASSERT_TRUE(w.Add("Sprites/shop/title_" + code + ".png", engine::AssetKind::Texture,
                        assettest::SolidPng(width, 10, {1, 2, 3, 255}), {{"title_" + code, {}, {0.5f, 0.5f}, 100}}));
    WriteBundle(w);
  }
  engine::Image* Make(const std::string& language) {
    AppConst::IsMultiLanguage = true;
    auto* lang = AppFacade::Instance().AddManager<LangManager>();
    lang->Initialize();
    lang->Change(language);
    MakeAssets();
    auto* o = engine::SceneObject::Create("Title", nullptr, true);
    auto* image = o->AddComponent<engine::Image>();
    auto* picture = o->AddComponent<UILanguageImage>();
    picture->module = "shop";
    picture->sprite = "title";
    log.Clear();
    Step();
    return image;
  }
  int Tries(const std::string& path) const { return log.Count("Load Asset '" + path + "' Failed!!"); }
};

TEST_F(UILanguageImageTest, CurrentLanguageFirst) {
  WriteSprites({{"th", 30}, {"en", 20}});
  engine::Image* image = Make("th");
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->name(), "title_th");
  EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{30, 10}));
}

TEST_F(UILanguageImageTest, EnglishWhenTheLanguageIsMissing) {
  WriteSprites({{"en", 20}});
  engine::Image* image = Make("th");
  EXPECT_EQ(Tries("Sprites/shop/title_th.png"), 1);
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->name(), "title_en");
  EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{20, 10}));
}

TEST_F(UILanguageImageTest, MissingInBothLeavesTheImageEmpty) {
  WriteSprites({{"kr", 20}});
  engine::Image* image = Make("en");
  EXPECT_EQ(Tries("Sprites/shop/title_en.png"), 2);  // English current: the same name twice
  EXPECT_EQ(image->sprite(), nullptr);
}

TEST_F(UILanguageImageTest, ActsOnceOnly) {
  WriteSprites({{"th", 30}, {"en", 20}});
  engine::Image* image = Make("th");
  AppFacade::Instance().GetManager<LangManager>()->Change("en");
  Step();
  EXPECT_EQ(image->sprite()->name(), "title_th");
}

}  // namespace
}  // namespace host

/*
 * Tests AssetManager against real bundle files that the fixture writes to the cache folder. A test
 * writes the config, manifest and bundles first and then calls Make, because Initialize reads the
 * config and manifest from disk. From there an asset path is turned into a bundle name by the
 * config, the bundle is opened together with its dependencies, and the asset is taken out of it.
 * The tests watch the results, the reference counts and the log lines. The last one runs the
 * packer and loads its output through the manager.
 */
#include "support/facade_support.h"
#include "managers/asset_manager.h"

#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "assets/asset_test_util.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_loader.h"
#include "engine/io/file_util.h"
#include "managers/lang_manager.h"
#include "pack/bundle_writer.h"
#include "pack/packer.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using engine::AssetKind;
using hostpack::BundleWriter;
using Names = std::vector<std::string>;

// Each line is a folder key and a packing kind. Kind 1 puts the whole folder in one bundle, 2
// makes a bundle per file named without the extension, and 3 makes one per direct child of the
// folder. NamingRule shows the names that follow.
constexpr const char* kConfig = "Sprites|3\nUI/login|1\nIcons|2\nTexts|1\nShaders|1\nSounds|3\nPrefabs|1";

class AssetManagerTest : public testing_support::EngineTest {
 protected:
  AssetManagerTest() {
    AppConst::AppVersion = "1.0.0";
    // File names are appended to cache without a separator, while the packer test joins them
    // through fs::path; the two agree only if the path ends in a separator.
    cache = AppConst::CachePath();
    engine::CreateDirectories(cache);
    main = engine::SceneObject::Create("Main");
    testing_support::StartFacadeWithoutRoad(main);
  }
  // The asset store, the facade and AppConst are shared by the whole process, so settings such as
  // IsLogger would otherwise leak into the next test. This body runs before the base class
  // destructor, while the members of EngineTest still exist.
  ~AssetManagerTest() override {
    engine::AssetStore::Instance().Clear();
    AppFacade::ResetForTesting();
    AppConst::ResetForTesting();
  }

  // file gives the file on disk another name than the bundle carries inside; the font test relies
  // on that. A failed ASSERT returns from this helper but not from the test that called it.
  void WriteBundle(BundleWriter& w, const std::string& file = "") {
    std::string error;
    ASSERT_TRUE(w.Write(cache + (file.empty() ? w.name() : file), &error)) << error;
  }
  void WriteTexts(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
                  const std::string& file = "") {
    BundleWriter w(name);
    for (const auto& [path, text] : texts) ASSERT_TRUE(w.AddText(path, text));
    WriteBundle(w, file);
  }
  void WriteConfig(const std::string& text) { WriteTexts("assetconfig.ab", {{"AssetConfig", text}}); }
  // Takes direct dependencies only: for a chain from a to b to c, list b under a and c under b.
  void WriteManifest(const std::map<std::string, Names>& direct) {
    BundleWriter w("index.ab");
    std::string json = engine::BundleManifest::FromDirectDependencies(direct)->ToJson().dump();
    ASSERT_TRUE(w.Add("AssetBundleManifest", AssetKind::Manifest, assettest::Bytes(json)));
    WriteBundle(w);
  }
  // Config and manifest have to be on disk before this call. Other bundles may be written later,
  // since they are opened on demand.
  AssetManager* Make() {
    auto* assets = AppFacade::Instance().AddManager<AssetManager>();
    assets->Initialize();
    return assets;
  }
  // Picks the lines that begin with either text, in log order, so a test can compare the sequence
  // in which bundles were opened and closed. rfind with position 0 matches at the start only.
  std::vector<std::string> Loads() const {
    std::vector<std::string> out;
    for (const auto& t : log.texts(engine::LogLevel::Info))
      if (t.rfind("Load AssetBundle", 0) == 0 || t.rfind("Unload AssetBundle", 0) == 0) out.push_back(t);
    return out;
  }

  std::string cache;
  engine::SceneObject* main;
};

TEST_F(AssetManagerTest, NamingRule) {
  WriteConfig("Sprites|3\nUI/login|1\nIcons|2\nShaders|1\nSounds|3\nData|4\nMaps/big|2\nMaps|3");
  AssetManager* assets = Make();
  EXPECT_TRUE(assets->isInit);
  struct Case {
    const char* path;
    const char* bundle;  // null: no bundle
  };
  // The name is the part of the path its kind keeps, lower-cased, with slashes as underscores and
  // .ab added. Kind 3 keeps one child: Sprites/common/deeper/ok.png gives sprites_common.ab, and
  // logo.png, a child itself, keeps its extension. Sprites alone has no child and so no bundle.
  // Under Maps/big the deeper key wins over Maps. Keys match whole folder names and respect case.
  // The lower-case sprites path uses a folder not seen before, or the memo of an earlier spelling
  // would answer.
  const Case cases[] = {
      {"Sprites/common/ok.png", "sprites_common.ab"},
      {"UI/login/bg/main.png", "ui_login.ab"},
      {"Icons/items/sword.png", "icons_items_sword.ab"},
      {"Sprites/logo.png", "sprites_logo.png.ab"},
      {"Sounds/click.mp3", "sounds_click.mp3.ab"},
      {"Sprites/Common/OK.png", "sprites_common.ab"},
      {"Sprites/common/deeper/ok.png", "sprites_common.ab"},
      {"Shaders/MaskHollow.mat", "shaders.ab"},
      {"Shaders/sub/deep/x.mat", "shaders.ab"},
      {"Shaders", "shaders.ab"},
      {"Data/a/b.txt", "data.ab"},
      {"Maps/big/a.b.png", "maps_big_a.ab"},
      {"Maps/big/c.png", "maps_big_c.ab"},
      {"Maps/small/x/y.png", "maps_small.ab"},
      {"Maps/small/y.png", "maps_small.ab"},
      {"UI/other/x.png", nullptr},
      {"UI/login.png", nullptr},
      {"UI/LOGIN/x.png", nullptr},
      {"sprites/other/ok.png", nullptr},
      {"Sprites", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto name = assets->GetAssetBundleName(c.path);
    if (c.bundle) {
      EXPECT_EQ(name, std::optional<std::string>(c.bundle)) << c.path;
    } else {
      EXPECT_EQ(name, std::nullopt) << c.path;
      EXPECT_TRUE(log.Has(engine::LogLevel::Info, std::string("Failed to get AssetBundle name: ") + c.path)) << c.path;
    }
    // The rule itself, as the packer calls it, agrees.
    EXPECT_EQ(AssetBundleNaming::BundleName(assets->assetConfig(), c.path),
              c.bundle ? std::optional<std::string>(c.bundle) : std::nullopt)
        << c.path;
  }
}

TEST(AssetBundleNaming, APathWithNoNameBeforeItsExtensionHasNoBundle) {
  // Kind 2 cuts at the first dot of the whole path, as a.b.png becoming a shows in NamingRule.
  // Here that dot is the first character, so .hidden/a.png is cut to nothing, and the result is no
  // name where a bare ".ab" could have come out.
  AssetConfigParse parsed = AssetBundleNaming::ParseConfig("./|2\n.hidden|2");
  EXPECT_EQ(AssetBundleNaming::BundleName(parsed.config, ".//"), std::nullopt);
  EXPECT_EQ(AssetBundleNaming::BundleName(parsed.config, ".hidden/a.png"), std::nullopt);
  EXPECT_EQ(AssetBundleNaming::BundleName(parsed.config, ".hidden"), std::nullopt);
}

TEST_F(AssetManagerTest, NamesAreMemoisedByLowerCasedPathButFailuresAreNot) {
  WriteConfig(kConfig);
  AssetManager* assets = Make();
  EXPECT_EQ(assets->GetAssetBundleName("Sprites/common/ok.png"), "sprites_common.ab");
  // "SPRITES" is no folder key, yet the memo of the first spelling answers.
  EXPECT_EQ(assets->GetAssetBundleName("SPRITES/COMMON/OK.PNG"), "sprites_common.ab");
  // The index has one entry under the lower-cased path, although two spellings were asked for.
  EXPECT_EQ(assets->assetIndex(), (std::map<std::string, std::string>{{"sprites/common/ok.png", "sprites_common.ab"}}));
  EXPECT_EQ(assets->GetAssetBundleName("Nope/a.png"), std::nullopt);
  EXPECT_EQ(assets->GetAssetBundleName("Nope/a.png"), std::nullopt);
  // Two lines for two calls: a failed path is worked out and logged again each time, and the index
  // below does not grow.
  EXPECT_EQ(log.Count("Failed to get AssetBundle name: Nope/a.png"), 2);
  EXPECT_EQ(assets->assetIndex().size(), 1u);
}

TEST_F(AssetManagerTest, ConfigLinesThatCannotBeReadAreLoggedAndLeftOut) {
  // Carriage returns, spaces around the kind and a plus sign are accepted, and a blank line is
  // passed over. Of two lines with the same key the first counts: Sprites stays 3, so the last
  // check gives sprites_a.ab, where kind 1 would give sprites.ab.
  WriteConfig("Sprites|3\r\nUI/login| 1 \r\nBroken\nIcons|two\nOdd|7\nSprites|1\n\nLast|+2");
  AssetManager* assets = Make();
  EXPECT_EQ(assets->assetConfig(), (AssetConfigMap{{"Sprites", 3}, {"UI/login", 1}, {"Last", 2}}));
  EXPECT_TRUE(log.Has("Asset config line without \"|\": Broken"));
  EXPECT_TRUE(log.Has("Asset config line with a kind that is not a number: Icons|two"));
  EXPECT_TRUE(log.Has("Asset config line with an unknown packing kind: Odd|7"));
  EXPECT_TRUE(log.Has("Asset config line repeats the folder key Sprites: Sprites|1"));
  EXPECT_EQ(assets->GetAssetBundleName("Sprites/a/b.png"), "sprites_a.ab");
}

TEST_F(AssetManagerTest, MissingManifestAndConfigAreLoggedAndLoadsStillWork) {
  AssetManager* assets = Make();
  EXPECT_TRUE(log.Has("Failed to load the bundle manifest: " + cache + "index.ab"));
  EXPECT_TRUE(log.Has("Failed to load the asset config: " + cache + "assetconfig.ab"));
  EXPECT_EQ(assets->manifest(), nullptr);
  EXPECT_TRUE(assets->assetConfig().empty());
  // With an empty config no path has a bundle name, so loading by path fails. Loading by bundle
  // name, as below, does not need the config.
  EXPECT_EQ(assets->LoadText("Texts/hello.txt"), nullptr);
  WriteTexts("plain.ab", {{"Texts/hello.txt", "hi"}});
  EXPECT_NE(assets->LoadAssetBundle("plain.ab"), nullptr);
  EXPECT_EQ(assets->ReferenceCount("plain.ab"), 1);
  assets->UnloadAssetBundle("plain.ab");
  // A bundle that isn't held has no count at all, which differs from a count of zero.
  EXPECT_EQ(assets->ReferenceCount("plain.ab"), std::nullopt);
}

TEST_F(AssetManagerTest, BundleFilesWithoutTheirAssetCountAsMissing) {
  // Both files exist and open, but the asset looked up inside is missing. The log text differs
  // from that for a missing file, while the manager ends up in the same state.
  WriteTexts("index.ab", {{"Other", "x"}});
  WriteTexts("assetconfig.ab", {{"NotTheConfig", "Texts|1"}});
  AssetManager* assets = Make();
  EXPECT_EQ(assets->manifest(), nullptr);
  EXPECT_TRUE(assets->assetConfig().empty());
  EXPECT_TRUE(log.Has("No AssetBundleManifest in " + cache + "index.ab"));
  EXPECT_TRUE(log.Has("No AssetConfig in " + cache + "assetconfig.ab"));
}

TEST_F(AssetManagerTest, LoadCountsHoldersAndUnloadReleasesDependencies) {
  WriteConfig(kConfig);
  WriteManifest({{"a.ab", {"b.ab"}}, {"b.ab", {"c.ab"}}});
  for (const char* name : {"a.ab", "b.ab", "c.ab"}) WriteTexts(name, {{std::string("X/") + name, name}});
  AssetManager* assets = Make();
  // Drops the lines logged during Initialize, so that Loads starts with the bundles asked for
  // below.
  log.Clear();
  engine::AssetBundle* a = assets->LoadAssetBundle("a.ab");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(assets->LoadAssetBundle("a.ab"), a);
  // Dependencies open before the bundle that needs them: c, b, a. The second load adds no line and
  // raises the count of a alone; b and c stay at 1, because a holds them once however many holders
  // it has.
  EXPECT_EQ(Loads(), (Names{"Load AssetBundle: " + cache + "c.ab", "Load AssetBundle: " + cache + "b.ab",
                            "Load AssetBundle: " + cache + "a.ab"}));
  EXPECT_EQ(assets->ReferenceCount("a.ab"), 2);
  EXPECT_EQ(assets->ReferenceCount("b.ab"), 1);
  EXPECT_EQ(assets->ReferenceCount("c.ab"), 1);

  assets->UnloadAssetBundle("a.ab");
  EXPECT_EQ(assets->ReferenceCount("a.ab"), 1);
  EXPECT_EQ(assets->assetCache().size(), 3u);
  // The last release of a lets go of b, and that of c. The log then shows c, b, a, so a bundle's
  // dependencies close before the bundle itself is reported.
  assets->UnloadAssetBundle("a.ab");
  EXPECT_TRUE(assets->assetCache().empty());
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
  auto loads = Loads();
  EXPECT_EQ(Names(loads.begin() + 3, loads.end()),
            (Names{"Unload AssetBundle: c.ab", "Unload AssetBundle: b.ab", "Unload AssetBundle: a.ab"}));
  assets->UnloadAssetBundle("a.ab");  // not loaded: nothing
  EXPECT_EQ(Loads().size(), 6u);
}

TEST_F(AssetManagerTest, SharedDependencyStaysUntilBothHoldersAreUnloaded) {
  WriteConfig(kConfig);
  WriteManifest({{"x.ab", {"s.ab"}}, {"y.ab", {"s.ab"}}});
  for (const char* name : {"x.ab", "y.ab", "s.ab"}) WriteTexts(name, {{std::string("X/") + name, name}});
  AssetManager* assets = Make();
  ASSERT_NE(assets->LoadAssetBundle("x.ab"), nullptr);
  ASSERT_NE(assets->LoadAssetBundle("y.ab"), nullptr);
  // One from x and one from y; each gives back its own when it is unloaded.
  EXPECT_EQ(assets->ReferenceCount("s.ab"), 2);
  assets->UnloadAssetBundle("x.ab");
  EXPECT_EQ(assets->ReferenceCount("s.ab"), 1);
  EXPECT_EQ(assets->ReferenceCount("x.ab"), std::nullopt);
  assets->UnloadAssetBundle("y.ab");
  EXPECT_EQ(assets->ReferenceCount("s.ab"), std::nullopt);
  EXPECT_TRUE(assets->assetCache().empty());
}

TEST_F(AssetManagerTest, MissingDamagedAndUnsafeBundlesGiveNullAndAreNotCached) {
  WriteConfig(kConfig);
  WriteManifest({{"a.ab", {"gone.ab", "bad.ab"}}});
  WriteTexts("a.ab", {{"X/a", "a"}});
  // The content starts with a zip signature but is no archive, so opening fails later than for a
  // missing file. The space after \x04 matters: a hex escape takes in all hex digits that follow,
  // and d is one.
  engine::WriteFileAtomic(cache + "bad.ab", std::string_view("PK\x03\x04 definitely damaged"));
  AssetManager* assets = Make();
  EXPECT_EQ(assets->LoadAssetBundle("gone.ab"), nullptr);
  EXPECT_TRUE(log.Has("Load AssetBundle failed: " + cache + "gone.ab"));
  EXPECT_EQ(assets->LoadAssetBundle("bad.ab"), nullptr);
  EXPECT_TRUE(log.Has("Load AssetBundle failed: " + cache + "bad.ab"));
  EXPECT_TRUE(assets->assetCache().empty());
  // A bundle whose dependencies fail still loads, alone.
  EXPECT_NE(assets->LoadAssetBundle("a.ab"), nullptr);
  // Only a.ab is counted: the two failed dependencies leave no entry, so unloading a.ab has
  // nothing else to release.
  EXPECT_EQ(assets->assetCache().size(), 1u);
  assets->UnloadAssetBundle("a.ab");
  EXPECT_TRUE(assets->assetCache().empty());
  // The names are a step to the parent folder, an absolute path, and a path that leaves the folder
  // after first going down: sub/../../a.ab comes to ../a.ab. The refusal is logged as a warning.
  for (const char* name : {"../a.ab", "/etc/a.ab", "sub/../../a.ab"}) {
    EXPECT_EQ(assets->LoadAssetBundle(name), nullptr) << name;
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, std::string("Refused AssetBundle name: ") + name)) << name;
  }
}

TEST_F(AssetManagerTest, FontBundleFollowsTheFontSetAndIsCachedUnderItsOwnName) {
  WriteConfig(kConfig);
  WriteTexts("fonts_text.ab", {{"Fonts/main.ttf", "plain"}});
  // All three files contain a bundle named fonts_text.ab and differ in file name and text, so the
  // text that is loaded shows which file was opened.
  WriteTexts("fonts_text.ab", {{"Fonts/main.ttf", "thai"}}, "fonts_text_th.ab");
  WriteTexts("fonts_text.ab", {{"Fonts/main.ttf", "chinese"}}, "fonts_text_zh.ab");
  // Set before LangManager is initialised, which makes Thai the language the font path follows.
  eng().app().systemLanguage = engine::SystemLanguage::Thai;
  LangManager* lang = AppFacade::Instance().AddManager<LangManager>();
  lang->Initialize();
  AssetManager* assets = Make();
  EXPECT_EQ(assets->GetAssetPath("fonts_text.ab"), cache + "fonts_text_th.ab");
  EXPECT_EQ(assets->GetAssetPath("other.ab"), cache + "other.ab");
  log.Clear();
  engine::AssetBundle* fonts = assets->LoadAssetBundle("fonts_text.ab");
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(Loads(), (Names{"Load AssetBundle: " + cache + "fonts_text_th.ab"}));
  EXPECT_EQ(fonts->LoadAsset<engine::TextAsset>("main")->text(), "thai");
  // The count sits under the name that was asked for, not under fonts_text_th.ab, so callers can
  // release the bundle without knowing the language.
  EXPECT_EQ(assets->ReferenceCount("fonts_text.ab"), 1);
  // A change of language does not reload what stays cached.
  lang->Change("zh");
  EXPECT_EQ(assets->LoadAssetBundle("fonts_text.ab"), fonts);
  EXPECT_EQ(Loads().size(), 1u);
  EXPECT_EQ(assets->ReferenceCount("fonts_text.ab"), 2);
  // With several languages switched off the plain file name is used, whatever language is set.
  AppConst::IsMultiLanguage = false;
  EXPECT_EQ(assets->GetAssetPath("fonts_text.ab"), cache + "fonts_text.ab");
}

TEST_F(AssetManagerTest, TypedLoadsAndTheirFailureTexts) {
  WriteConfig(kConfig);
  BundleWriter sprites("sprites_common.ab");
  // The 8 by 4 texture carries two 4 by 4 sprites. A sprite asked for by the texture's path is the
  // first of them, left; right is reached by its own name below.
  ASSERT_TRUE(sprites.Add("Sprites/common/atlas.png", AssetKind::Texture, assettest::SolidPng(8, 4, {9, 9, 9, 255}),
                          {{"left", {0, 0, 4, 4}, {0.5f, 0.5f}, 100}, {"right", {4, 0, 4, 4}, {0.5f, 0.5f}, 100}}));
  WriteBundle(sprites);
  WriteTexts("texts.ab", {{"Texts/hello.txt", "hello"}});
  BundleWriter shaders("shaders.ab");
  ASSERT_TRUE(shaders.Add("Shaders/MaskHollow.mat", AssetKind::Material,
                          assettest::Bytes(R"({"shader": "UI/MaskHollow", "floats": {"_Radius": 0.5}})")));
  WriteBundle(shaders);
  BundleWriter sounds("sounds_click.wav.ab");
  // 800 samples at 8000 per second last 0.1 seconds, the length checked below.
  ASSERT_TRUE(sounds.Add("Sounds/click.wav", AssetKind::Audio,
                         assettest::MakeWav(1, 8000, assettest::Tone(800, 1, 440, 8000))));
  WriteBundle(sounds);
  BundleWriter prefabs("prefabs.ab");
  ASSERT_TRUE(prefabs.Add("Prefabs/Panel.prefab", AssetKind::Template, assettest::Bytes(R"({"name": "Panel"})")));
  WriteBundle(prefabs);
  AssetManager* assets = Make();

  EXPECT_EQ(assets->LoadText("Texts/hello.txt")->text(), "hello");
  EXPECT_EQ(assets->LoadTexture("Sprites/common/atlas.png")->width(), 8);
  EXPECT_EQ(assets->LoadSprite("Sprites/common/atlas.png")->name(), "left");
  EXPECT_FLOAT_EQ(assets->LoadMaterial("Shaders/MaskHollow.mat")->GetFloat("_Radius"), 0.5f);
  EXPECT_FLOAT_EQ(assets->LoadAudioClip("Sounds/click.wav")->length(), 0.1f);
  EXPECT_NE(dynamic_cast<engine::Template*>(assets->LoadAsset("Prefabs/Panel.prefab")), nullptr);
  // Without a type, the path gives the texture itself and not one of its sprites.
  EXPECT_NE(dynamic_cast<engine::Texture*>(assets->LoadAsset("Sprites/common/atlas.png")), nullptr);
  // This form takes the bundle and asset names directly, so the naming rule plays no part, and the
  // asset is found without its extension.
  EXPECT_NE(assets->LoadAsset<engine::Material>("shaders.ab", "MaskHollow"), nullptr);
  EXPECT_NE(assets->LoadAsset<engine::Sprite>("sprites_common.ab", "right"), nullptr);
  // A bundle reached through a typed load is held once, however often it is used.
  EXPECT_EQ(assets->ReferenceCount("texts.ab"), 1);
  EXPECT_EQ(assets->LoadText("Texts/hello.txt"), assets->LoadText("Texts/hello.txt"));
  EXPECT_EQ(assets->ReferenceCount("texts.ab"), 1);

  EXPECT_EQ(assets->LoadText("Texts/none.txt"), nullptr);
  EXPECT_TRUE(log.Has("Load Asset 'Texts/none.txt' Failed!!"));
  // The asset exists but is text, so asking for a texture fails with the same message as an asset
  // that isn't there.
  EXPECT_EQ(assets->LoadTexture("Texts/hello.txt"), nullptr);
  EXPECT_TRUE(log.Has("Load Asset 'Texts/hello.txt' Failed!!"));
  // Here the bundle itself can't be opened. That logs two lines: one with the file path, and one
  // naming the asset and the bundle it needs.
  EXPECT_EQ(assets->LoadSprite("Icons/items/sword.png"), nullptr);
  EXPECT_TRUE(log.Has("Load AssetBundle failed: " + cache + "icons_items_sword.ab"));
  EXPECT_TRUE(
      log.Has("Load 'Icons/items/sword.png' failed! Please load the AssetBundle 'icons_items_sword.ab' first."));
  EXPECT_EQ(assets->LoadText("Nowhere/x.txt"), nullptr);
  EXPECT_TRUE(log.Has("Failed to get AssetBundle name: Nowhere/x.txt"));
  EXPECT_EQ(assets->LoadAsset<engine::TextAsset>("texts.ab", "none"), nullptr);
  EXPECT_TRUE(log.Has("Load Asset 'none' in 'texts.ab' Failed!!"));
  EXPECT_EQ(assets->LoadAsset<engine::TextAsset>("gone.ab", "hello"), nullptr);
  EXPECT_TRUE(log.Has("Load 'hello' failed! AssetBundle: gone.ab"));
}

TEST_F(AssetManagerTest, LoadAllAndLoadSprites) {
  WriteConfig(kConfig);
  BundleWriter sprites("sprites_common.ab");
  ASSERT_TRUE(sprites.Add("Sprites/common/atlas.png", AssetKind::Texture, assettest::SolidPng(8, 4, {9, 9, 9, 255}),
                          {{"left", {0, 0, 4, 4}, {0.5f, 0.5f}, 100}, {"right", {4, 0, 4, 4}, {0.5f, 0.5f}, 100}}));
  WriteBundle(sprites);
  AssetManager* assets = Make();
  auto all = assets->LoadAll("Sprites/common/atlas.png");
  ASSERT_TRUE(all.has_value());
  // The texture and its two sprites; LoadSprites below leaves the texture out and keeps the order
  // in which they were written.
  EXPECT_EQ(all->size(), 3u);
  auto list = assets->LoadSprites("Sprites/common/atlas.png");
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->name(), "left");
  EXPECT_EQ((*list)[1]->name(), "right");

  // An empty list means that the bundle opened but holds nothing under this path. No value at all
  // means that the bundle couldn't be opened or the path has no bundle name.
  auto none = assets->LoadAll("Sprites/common/none.png");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(log.Has("Load Asset 'Sprites/common/none.png' Failed!!"));
  EXPECT_EQ(assets->LoadAll("Sprites/other/x.png"), std::nullopt);
  EXPECT_TRUE(log.Has("Load 'Sprites/other/x.png' failed! Please load the AssetBundle 'sprites_other.ab' first."));
  EXPECT_EQ(assets->LoadSprites("Unknown/x.png"), std::nullopt);
}

TEST_F(AssetManagerTest, LoadUncachedAssetLeavesCountsAsTheyWere) {
  WriteConfig(kConfig);
  WriteTexts("texts.ab", {{"Texts/hello.txt", "hello"}});
  AssetManager* assets = Make();
  engine::Ref<engine::Object> first(assets->LoadUncachedAsset("Texts/hello.txt"));
  ASSERT_TRUE(first);
  EXPECT_EQ(dynamic_cast<engine::TextAsset*>(first.Get())->text(), "hello");
  EXPECT_TRUE(log.Has("Load 'hello' in the AssetBundle 'texts.ab'."));
  // The bundle was opened just for this call and closed again, yet the asset stays usable after
  // it.
  EXPECT_TRUE(assets->assetCache().empty());
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());

  ASSERT_NE(assets->LoadAssetBundle("texts.ab"), nullptr);
  // When the bundle is already held, the call uses it and leaves it open with its count at 1. The
  // failed call for none.txt below changes the count no more than this one.
  EXPECT_NE(assets->LoadUncachedAsset("Texts/hello.txt"), nullptr);
  EXPECT_EQ(assets->ReferenceCount("texts.ab"), 1);
  EXPECT_EQ(assets->LoadUncachedAsset("Nowhere/x.txt"), nullptr);
  EXPECT_EQ(assets->LoadUncachedAsset("Texts/none.txt"), nullptr);
  EXPECT_EQ(assets->ReferenceCount("texts.ab"), 1);
}

TEST_F(AssetManagerTest, UnloadAllWithDisposeDestroysLoadedAssets) {
  WriteConfig(kConfig);
  WriteTexts("texts.ab", {{"Texts/hello.txt", "hello"}});
  WriteTexts("shaders.ab", {{"Shaders/readme.txt", "readme"}});
  AssetManager* assets = Make();
  assets->UnloadAllAssetBundle(true);  // empty: nothing
  // A Ref tests false once its object is destroyed, so it shows here what the unload did. It
  // doesn't keep the object alive against an unload with dispose.
  engine::Ref<engine::TextAsset> hello(assets->LoadText("Texts/hello.txt"));
  engine::Ref<engine::TextAsset> readme(assets->LoadText("Shaders/readme.txt"));
  ASSERT_TRUE(hello && readme);
  // Raises texts.ab to 2, from the typed load and this one; a single release would not close it.
  ASSERT_NE(assets->LoadAssetBundle("texts.ab"), nullptr);  // counts are not consulted
  assets->UnloadAllAssetBundle(true);
  EXPECT_FALSE(hello);
  EXPECT_FALSE(readme);
  EXPECT_TRUE(assets->assetCache().empty());
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());

  hello = engine::Ref<engine::TextAsset>(assets->LoadText("Texts/hello.txt"));
  // Without dispose the bundles close but the assets taken from them live on, so hello still tests
  // true.
  assets->UnloadAllAssetBundle(false);
  EXPECT_TRUE(hello);
}

TEST_F(AssetManagerTest, UnloadAssetAndUnloadUnusedAssets) {
  WriteConfig(kConfig);
  WriteTexts("texts.ab", {{"Texts/a.txt", "a"}, {"Texts/b.txt", "b"}});
  AssetManager* assets = Make();
  engine::Ref<engine::TextAsset> a(assets->LoadText("Texts/a.txt"));
  // The result is dropped on purpose: b is loaded but has no Ref, which makes it the one asset
  // that UnloadUnusedAssets can remove.
  assets->LoadText("Texts/b.txt");
  assets->UnloadAsset(a.Get());
  EXPECT_FALSE(a);
  // A scene object is refused with a log line, and a bundle passed below stays open: this call
  // destroys loaded assets such as a.
  assets->UnloadAsset(main);
  EXPECT_TRUE(log.Has("UnloadAsset takes a loaded asset, not a SceneObject"));
  assets->UnloadAsset(assets->GetAssetBundle("texts.ab"));
  EXPECT_NE(assets->ReferenceCount("texts.ab"), std::nullopt);
  size_t before = engine::AssetStore::Instance().size();
  assets->UnloadUnusedAssets();
  EXPECT_EQ(engine::AssetStore::Instance().size(), before - 1);  // b, held by nobody
  // The bundle is still held, so b can be loaded from it again after its removal.
  EXPECT_NE(assets->LoadText("Texts/b.txt"), nullptr);
}

TEST_F(AssetManagerTest, LoggerSwitchSilencesFailures) {
  WriteConfig(kConfig);
  AssetManager* assets = Make();
  // Switched off only after Make, which logs the missing manifest, so the log is cleared as well.
  // Both failures then still return null but leave no line. The fixture's destructor resets the
  // switch.
  AppConst::IsLogger = false;
  log.Clear();
  EXPECT_EQ(assets->LoadText("Nowhere/x.txt"), nullptr);
  EXPECT_EQ(assets->LoadAssetBundle("gone.ab"), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AssetManagerTest, DestroyingTheManagerClosesBundlesAndKeepsAssets) {
  WriteConfig(kConfig);
  WriteTexts("texts.ab", {{"Texts/hello.txt", "hello"}});
  AssetManager* assets = Make();
  engine::Ref<engine::TextAsset> hello(assets->LoadText("Texts/hello.txt"));
  ASSERT_FALSE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
  // Destroying the manager acts like an unload without dispose: its bundles close, while the text
  // already loaded can still be read.
  eng().DestroyImmediate(assets);
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->text(), "hello");
}

TEST_F(AssetManagerTest, InitializeAgainReadsTheFilesAnewAndClosesHeldBundles) {
  WriteConfig(kConfig);
  WriteTexts("texts.ab", {{"Texts/hello.txt", "hello"}});
  AssetManager* assets = Make();
  ASSERT_NE(assets->LoadText("Texts/hello.txt"), nullptr);
  WriteConfig("Words|1");
  assets->Initialize();
  EXPECT_TRUE(assets->assetCache().empty());
  EXPECT_TRUE(assets->assetIndex().empty());
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
  // This path was answered from the old config before. It would still give texts.ab if the second
  // Initialize kept the index, so the check covers both the new config and the cleared memo.
  EXPECT_EQ(assets->GetAssetBundleName("Texts/hello.txt"), std::nullopt);
  EXPECT_EQ(assets->GetAssetBundleName("Words/x.txt"), "words.ab");
}

// The packer and the manager work out the same names: a packed game loads through the manager.
TEST_F(AssetManagerTest, LoadsWhatThePackerWrote) {
  hostpack::PackOptions options;
  options.source = fs::path(HOST_SOURCE_DIR) / "tests/data/game_min";
  options.out = tempDir / "packed";
  options.server = "http://127.0.0.1:1";
  hostpack::Packer packer(options);
  ASSERT_TRUE(packer.Run()) << (packer.errors().empty() ? "" : packer.errors().front());
  // The packer's server folder is copied flat into the cache, which stands in for a finished
  // download.
  for (const auto& entry : fs::directory_iterator(options.out / "server/android"))
    fs::copy_file(entry.path(), fs::path(cache) / entry.path().filename());

  // The language has to be in place before the fonts bundle is first opened, because a cached
  // bundle is not reloaded for another language.
  eng().app().systemLanguage = engine::SystemLanguage::Thai;
  AppFacade::Instance().AddManager<LangManager>()->Initialize();
  AssetManager* assets = Make();
  ASSERT_NE(assets->manifest(), nullptr);

  EXPECT_EQ(assets->LoadSprite("Sprites/common/atlas.png")->name(), "left");
  EXPECT_EQ(assets->LoadSprite("Sprites/common/ok.png")->rect(), (engine::Rect{0, 0, 4, 4}));
  EXPECT_NE(assets->LoadSprite("Sprites/logo.png"), nullptr);
  EXPECT_NE(assets->LoadTexture("Icons/items/sword.png"), nullptr);
  EXPECT_FLOAT_EQ(assets->LoadMaterial("Shaders/MaskHollow.mat")->GetFloat("_Radius"), 0.25f);
  EXPECT_FLOAT_EQ(assets->LoadAudioClip("Sounds/click.wav")->length(), 0.1f);

  log.Clear();
  ASSERT_NE(assets->LoadAssetBundle("ui_login.ab"), nullptr);
  // ui_login.ab also depends on shaders.ab and sprites_common.ab, but the loads above opened
  // those, so only prefabs.ab is new. Each of the two goes from 1 to 2: one hold by the typed
  // load, one as a dependency.
  EXPECT_EQ(Loads(), (Names{"Load AssetBundle: " + cache + "prefabs.ab", "Load AssetBundle: " + cache + "ui_login.ab"}));
  // The earlier typed loads hold shaders.ab and sprites_common.ab already.
  EXPECT_EQ(assets->ReferenceCount("shaders.ab"), 2);
  EXPECT_EQ(assets->ReferenceCount("sprites_common.ab"), 2);
  EXPECT_NE(dynamic_cast<engine::Template*>(assets->LoadAsset("UI/login/Window.prefab")), nullptr);
  EXPECT_EQ(assets->LoadText("UI/login/strings.txt")->text(), "Welcome|Login");
  // The two typed loads above found the bundle held and added nothing to its count.
  EXPECT_EQ(assets->ReferenceCount("ui_login.ab"), 1);

  // The script loader's road: the config lists both widths; paths map to bundles that hold the chunk.
  engine::AssetBundle* luaconfig = assets->LoadAssetBundle("luaconfig.ab");
  ASSERT_NE(luaconfig, nullptr);
  EXPECT_EQ(luaconfig->LoadAsset<engine::TextAsset>("LuaConfig")->text(), "lua32.ab\nlua64_main.lua.ab\nlua64_ui.ab");
  assets->UnloadAssetBundle("luaconfig.ab");
  struct Chunk {
    const char* request;
    const char* bundle;
    const char* asset;
  };
  // Lua64 is split by direct child, so main.lua has its own bundle and ui/login.lua is in
  // lua64_ui.ab, while Lua32 is one bundle. Inside a bundle the chunk has the requested file name
  // plus .bytes.
  for (const Chunk& c : {Chunk{"Lua64/main.lua", "lua64_main.lua.ab", "main.lua.bytes"},
                         Chunk{"Lua64/ui/login.lua", "lua64_ui.ab", "login.lua.bytes"},
                         Chunk{"Lua32/ui/login.lua", "lua32.ab", "login.lua.bytes"}}) {
    auto name = assets->GetAssetBundleName(c.request);
    ASSERT_EQ(name, c.bundle);
    engine::AssetBundle* bundle = assets->LoadAssetBundle(*name);
    ASSERT_NE(bundle, nullptr) << c.bundle;
    EXPECT_NE(bundle->LoadAsset<engine::TextAsset>(c.asset), nullptr) << c.request;
  }
  // This chunk lies in the cache as a loose file, and the list in LuaConfig above does not name
  // it.
  EXPECT_TRUE(engine::FileExists(cache + "lua64_database_items.lua.lua.bytes"));

  engine::AssetBundle* fonts = assets->LoadAssetBundle("fonts_text.ab");
  ASSERT_NE(fonts, nullptr);
  // The asset is found by its full path here; the font test above finds one by its bare name.
  EXPECT_EQ(fonts->LoadAsset<engine::TextAsset>("Fonts/default.ttf")->text(), "FONT-THAI");
}

}  // namespace
}  // namespace host

#include "engine/assets/asset_bundle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "assets/assets_fixture.h"
#include "engine/assets/asset_references.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_loader.h"
#include "engine/io/file_util.h"
#include "engine/io/zip_archive.h"
#include "pack/bundle_writer.h"

namespace engine {
namespace {

using assettest::Bytes;
using hostpack::BundleWriter;

class AssetBundleTest : public assettest::AssetsTest {
 protected:
  std::filesystem::path WriteSample() {
    BundleWriter w("sample.ab");
    EXPECT_TRUE(w.AddText("Texts/hello.txt", "hello bundle"));
    // 8x4: left half red, right half blue (top-down rows).
    std::vector<Color32> pixels;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) pixels.push_back(x < 4 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
    EXPECT_TRUE(w.Add("Sprites/atlas.png", AssetKind::Texture, assettest::MakePng(8, 4, pixels),
                      {{"left", {0, 0, 4, 4}, {0.5f, 0}, 100}, {"right", {4, 0, 4, 4}, {0.5f, 0.5f}, 50}}));
    EXPECT_TRUE(w.Add("Sprites/ok.png", AssetKind::Texture, assettest::SolidPng(2, 2, {1, 2, 3, 255}),
                      {{"ok", {}, {0.5f, 0.5f}, 100}}));
    EXPECT_TRUE(w.Add("Sounds/click.wav", AssetKind::Audio,
                      assettest::MakeWav(2, 8000, assettest::Tone(400, 2, 440, 8000))));
    EXPECT_TRUE(w.AddText("Shaders/Mask.mat", R"({"shader": "UI/Mask", "floats": {"_Radius": 0.5}})"));
    EXPECT_TRUE(w.Add("Shaders/Real.mat", AssetKind::Material,
                      Bytes(R"({"shader": "UI/Mask", "floats": {"_Radius": 0.25}})")));
    EXPECT_TRUE(w.Add("Prefabs/Panel.prefab", AssetKind::Template, Bytes(R"({"name": "Panel", "children": []})")));
    auto manifest = BundleManifest::FromDirectDependencies({{"a.ab", {"b.ab"}}, {"b.ab", {"c.ab"}}});
    std::string m = manifest->ToJson().dump();
    EXPECT_TRUE(w.Add("AssetBundleManifest", AssetKind::Manifest, Bytes(m)));
    auto file = tempDir / "sample.ab";
    std::string error;
    EXPECT_TRUE(w.Write(file, &error)) << error;
    return file;
  }
};

TEST_F(AssetBundleTest, RoundTripThroughTheWriter) {
  std::string error;
  AssetBundle* bundle = AssetBundle::LoadFromFile(WriteSample(), &error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->name(), "sample.ab");
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"AssetBundleManifest", "Prefabs/Panel.prefab", "Shaders/Mask.mat",
                                      "Shaders/Real.mat", "Sounds/click.wav", "Sprites/atlas.png", "Sprites/ok.png",
                                      "Texts/hello.txt"}));

  auto* text = bundle->LoadAsset<TextAsset>("hello");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello bundle");
  EXPECT_EQ(text->name(), "hello");

  auto* texture = bundle->LoadAsset<Texture>("atlas");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 8);
  EXPECT_EQ(texture->height(), 4);
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel32(7, 3), (Color32{0, 0, 255, 255}));

  auto* left = bundle->LoadAsset<Sprite>("atlas");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->name(), "left");
  EXPECT_EQ(left->texture(), texture);
  EXPECT_EQ(left->rect(), (Rect{0, 0, 4, 4}));
  EXPECT_EQ(left->pivot(), (Vector2{0.5f, 0}));
  auto* right = bundle->LoadAsset<Sprite>("right");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->rect(), (Rect{4, 0, 4, 4}));
  EXPECT_FLOAT_EQ(right->pixelsPerUnit(), 50);
  // A sprite without a rect covers its whole texture.
  auto* ok = bundle->LoadAsset<Sprite>("Sprites/ok.png");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->rect(), (Rect{0, 0, 2, 2}));

  auto* clip = bundle->LoadAsset<AudioClip>("click.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->samples(), 400);
  EXPECT_FLOAT_EQ(clip->length(), 0.05f);

  // A ".mat" packed as text stays a text asset; the kind decides, not the extension.
  EXPECT_EQ(bundle->LoadAsset<Material>("Mask"), nullptr);
  EXPECT_NE(bundle->LoadAsset<TextAsset>("Mask"), nullptr);
  auto* material = bundle->LoadAsset<Material>("Real");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shaderName(), "UI/Mask");
  EXPECT_FLOAT_EQ(material->GetFloat("_Radius"), 0.25f);

  auto* panel = bundle->LoadAsset<Template>("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->tree().at("name"), "Panel");

  auto* manifest = bundle->LoadAsset<BundleManifest>("AssetBundleManifest");
  ASSERT_NE(manifest, nullptr);
  EXPECT_EQ(manifest->GetAllDependencies("a.ab"), (std::vector<std::string>{"c.ab", "b.ab"}));
}

TEST_F(AssetBundleTest, NamesMatchPathFileNameAndStemIgnoringCase) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(WriteSample());
  ASSERT_NE(bundle, nullptr);
  Object* first = bundle->LoadAsset("hello");
  ASSERT_NE(first, nullptr);
  for (const char* name : {"hello", "HELLO", "hello.txt", "Texts/hello.txt", "texts/HELLO.TXT"}) {
    EXPECT_EQ(bundle->LoadAsset(name), first) << name;
    EXPECT_TRUE(bundle->Contains(name)) << name;
  }
  for (const char* name : {"Texts", "hello.tx", "ello", "Texts/hello"}) {
    EXPECT_EQ(bundle->LoadAsset(name), nullptr) << name;
  }
  // A kind that the named asset is not gives null.
  EXPECT_EQ(bundle->LoadAsset("hello", AssetKind::Texture), nullptr);
  EXPECT_EQ(bundle->LoadAsset("click", AssetKind::Sprite), nullptr);
}

TEST_F(AssetBundleTest, SubAssetsAndAllAssets) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(WriteSample());
  ASSERT_NE(bundle, nullptr);
  auto all = bundle->LoadAssetWithSubAssets("atlas");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(dynamic_cast<Texture*>(all[0]), nullptr);
  EXPECT_EQ(all[1]->name(), "left");
  EXPECT_EQ(all[2]->name(), "right");
  EXPECT_EQ(bundle->LoadAssetWithSubAssets("atlas", AssetKind::Sprite).size(), 2u);
  EXPECT_TRUE(bundle->LoadAssetWithSubAssets("nothing").empty());
  // 8 assets and 3 sprites.
  EXPECT_EQ(bundle->LoadAllAssets().size(), 11u);
  EXPECT_EQ(bundle->LoadAllAssets(AssetKind::Sprite).size(), 3u);
}

TEST_F(AssetBundleTest, UnloadTrueDestroysLoadedObjectsAndFalseKeepsThem) {
  auto file = WriteSample();
  AssetBundle* bundle = AssetBundle::LoadFromFile(file);
  ASSERT_NE(bundle, nullptr);
  Ref<AssetBundle> bundleRef(bundle);
  Ref<Texture> texture(bundle->LoadAsset<Texture>("atlas"));
  Ref<Sprite> sprite(bundle->LoadAsset<Sprite>("left"));
  Ref<TextAsset> text(bundle->LoadAsset<TextAsset>("hello"));
  ASSERT_TRUE(texture && sprite && text);
  bundle->Unload(true);
  EXPECT_FALSE(bundleRef);
  EXPECT_FALSE(texture);
  EXPECT_FALSE(sprite);
  EXPECT_FALSE(text);
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());

  bundle = AssetBundle::LoadFromFile(file);
  ASSERT_NE(bundle, nullptr);
  text = Ref<TextAsset>(bundle->LoadAsset<TextAsset>("hello"));
  bundle->Unload(false);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "hello bundle");
}

TEST_F(AssetBundleTest, UnloadUnusedFreesWhatNoRefHolds) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(WriteSample());
  ASSERT_NE(bundle, nullptr);
  Ref<Sprite> sprite(bundle->LoadAsset<Sprite>("left"));
  Ref<TextAsset> text(bundle->LoadAsset<TextAsset>("hello"));
  Ref<Texture> texture(sprite->texture());
  texture.Reset();
  text.Reset();
  AssetStore& store = AssetStore::Instance();
  size_t before = store.size();
  // The text asset and the other sprite go; the held sprite keeps its texture.
  EXPECT_EQ(store.UnloadUnused(), 2u);
  EXPECT_EQ(store.size(), before - 2);
  ASSERT_TRUE(sprite);
  EXPECT_NE(sprite->texture(), nullptr);
  // The bundle itself stays open and decodes the text again on demand.
  auto* again = bundle->LoadAsset<TextAsset>("hello");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->text(), "hello bundle");
  sprite.Reset();
  EXPECT_GE(store.UnloadUnused(), 3u);
  EXPECT_TRUE(Ref<AssetBundle>(bundle));
}

TEST_F(AssetBundleTest, DestroyAssetFreesOneAssetOnly) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(WriteSample());
  Ref<Texture> texture(bundle->LoadAsset<Texture>("atlas"));
  Ref<Sprite> sprite(bundle->LoadAsset<Sprite>("left"));
  EXPECT_TRUE(DestroyAsset(texture.Get()));
  EXPECT_FALSE(texture);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture(), nullptr);
  // A new load decodes the texture again and cuts fresh sprites from it.
  auto* fresh = bundle->LoadAsset<Sprite>("left");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->texture(), nullptr);
  SceneObject* so = SceneObject::Create("not an asset");
  EXPECT_FALSE(DestroyAsset(so));
  EXPECT_FALSE(DestroyAsset(nullptr));
}

// Writes a zip by hand, names unchecked, for files the packer would never make.
std::filesystem::path WriteRawZip(const std::filesystem::path& file,
                                  const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipWriter zip;
  zip.SetAllowUnsafeNames(true);
  EXPECT_TRUE(zip.Create(file));
  for (const auto& [name, content] : entries) EXPECT_TRUE(zip.AddText(name, content));
  EXPECT_TRUE(zip.Close()) << zip.error();
  return file;
}

TEST_F(AssetBundleTest, DamagedAndForeignFilesFailCleanly) {
  auto good = WriteSample();
  auto bytes = *ReadAllBytes(good);
  struct Case {
    const char* what;
    std::function<std::filesystem::path(const std::filesystem::path&)> make;
  };
  auto writeBytes = [](const std::filesystem::path& f, const std::vector<uint8_t>& b) {
    WriteFileAtomic(f, b);
    return f;
  };
  const std::string index = R"({"format": "hostbundle", "version": 1, "assets": []})";
  const Case cases[] = {
      {"missing file", [](const auto& f) { return f; }},
      {"empty file", [&](const auto& f) { return writeBytes(f, {}); }},
      {"random bytes", [&](const auto& f) { return writeBytes(f, assettest::Bytes("this is not a zip archive at all")); }},
      {"first half", [&](const auto& f) {
         return writeBytes(f, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
       }},
      {"last half", [&](const auto& f) {
         return writeBytes(f, std::vector<uint8_t>(bytes.begin() + static_cast<long>(bytes.size() / 2), bytes.end()));
       }},
      {"zip without index", [&](const auto& f) { return WriteRawZip(f, {{"a.txt", "x"}}); }},
      {"index not JSON", [&](const auto& f) { return WriteRawZip(f, {{"index.json", "{not json"}}); }},
      {"foreign index", [&](const auto& f) { return WriteRawZip(f, {{"index.json", R"({"format": "other", "assets": []})"}}); }},
      {"newer version", [&](const auto& f) {
         return WriteRawZip(f, {{"index.json", R"({"format": "hostbundle", "version": 2, "assets": []})"}});
       }},
      {"assets not a list", [&](const auto& f) {
         return WriteRawZip(f, {{"index.json", R"({"format": "hostbundle", "version": 1, "assets": {}})"}});
       }},
      {"index a list", [&](const auto& f) { return WriteRawZip(f, {{"index.json", "[" + index + "]"}}); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto file = c.make(tempDir / ("bad" + std::to_string(n++) + ".ab"));
    std::string error;
    EXPECT_EQ(AssetBundle::LoadFromFile(file, &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  EXPECT_EQ(AssetBundle::LoadFromMemory({}), nullptr);
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, DamagedPayloadGivesNullAndTheRestStillLoads) {
  const std::string index = R"({"format": "hostbundle", "version": 1, "name": "x.ab", "assets": [
      {"path": "A/bad.png", "kind": "texture", "entry": "data/A/bad.png", "sprites": [{"name": "bad"}]},
      {"path": "A/gone.txt", "kind": "text", "entry": "data/A/gone.txt"},
      {"path": "A/bad.wav", "kind": "audio", "entry": "data/A/bad.wav"},
      {"path": "A/bad.mat", "kind": "material", "entry": "data/A/bad.mat"},
      {"path": "A/bad.prefab", "kind": "template", "entry": "data/A/bad.prefab"},
      {"path": "A/odd.bin", "kind": "video", "entry": "data/A/odd.bin"},
      {"path": "A/short.txt", "kind": "text", "size": 99},
      {"path": "A/sized.txt", "kind": "text", "size": "four"},
      {"path": "A/good.txt", "kind": "text", "entry": "data/A/good.txt"}]})";
  auto file = WriteRawZip(tempDir / "x.ab", {{"index.json", index},
                                             {"data/A/bad.png", "not an image"},
                                             {"data/A/bad.wav", "RIFF garbage"},
                                             {"data/A/bad.mat", R"({"floats": {"a": "b"}})"},
                                             {"data/A/bad.prefab", "[1, 2]"},
                                             {"data/A/short.txt", "only a few bytes"},
                                             {"data/A/sized.txt", "four"},
                                             {"data/A/good.txt", "fine"}});
  AssetBundle* bundle = AssetBundle::LoadFromFile(file);
  ASSERT_NE(bundle, nullptr);
  for (const char* name : {"bad.png", "gone", "bad.wav", "bad.mat", "bad.prefab", "odd", "bad", "short", "sized"})
    EXPECT_EQ(bundle->LoadAsset(name), nullptr) << name;
  EXPECT_EQ(bundle->LoadAllAssets().size(), 1u);
  auto* good = bundle->LoadAsset<TextAsset>("good");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->text(), "fine");
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Skipped asset A/odd.bin of unknown kind in " + file.string()));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Skipped a malformed asset entry in " + file.string()));
}

TEST_F(AssetBundleTest, UnsafeNamesInTheIndexAreRefused) {
  const std::string index = R"({"format": "hostbundle", "version": 1, "name": "../../evil.ab", "assets": [
      {"path": "../escape.txt", "kind": "text", "entry": "data/ok.txt"},
      {"path": "/abs/path.txt", "kind": "text", "entry": "data/ok.txt"},
      {"path": "Safe/one.txt", "kind": "text", "entry": "../outside.txt"},
      {"path": "Safe/two.txt", "kind": "text", "entry": "data/ok.txt"}]})";
  auto file = WriteRawZip(tempDir / "u.ab", {{"index.json", index}, {"data/ok.txt", "ok"}, {"../outside.txt", "no"}});
  AssetBundle* bundle = AssetBundle::LoadFromFile(file);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "");
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Safe/two.txt"}));
  EXPECT_NE(bundle->LoadAsset("two"), nullptr);
  EXPECT_EQ(bundle->LoadAsset("one"), nullptr);
  EXPECT_EQ(bundle->LoadAsset("escape"), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "Refused unsafe bundle name in " + file.string() + ": ../../evil.ab"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Refused unsafe asset name in " + file.string() + ": ../escape.txt (data/ok.txt)"));
  EXPECT_EQ(log.Count("Refused unsafe asset name"), 3);
}

TEST_F(AssetBundleTest, TemplatesResolveAssetsOfOpenBundles) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(WriteSample());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(LoadContext::ResolveAsset("", "Sprites/atlas.png"), bundle->LoadAsset<Texture>("atlas"));
  EXPECT_EQ(LoadContext::ResolveAsset("Sprite", "Sprites/atlas.png"), bundle->LoadAsset<Sprite>("left"));
  EXPECT_EQ(LoadContext::ResolveAsset("Sprite", "Sprites/atlas.png#right"), bundle->LoadAsset<Sprite>("right"));
  EXPECT_EQ(LoadContext::ResolveAsset("Material", "Shaders/Real.mat"), bundle->LoadAsset<Material>("Real"));
  // Only a full path names an asset here; a bare name could mean any bundle's asset.
  EXPECT_EQ(LoadContext::ResolveAsset("Texture", "atlas"), nullptr);
  EXPECT_EQ(LoadContext::ResolveAsset("Texture", "Sprites/missing.png"), nullptr);
  EXPECT_EQ(LoadContext::ResolveAsset("Sprite", "Sprites/atlas.png#none"), nullptr);
  EXPECT_EQ(AssetReferencePath("Sprites/atlas.png#right"), "Sprites/atlas.png");
  bundle->Unload(true);
  EXPECT_EQ(LoadContext::ResolveAsset("", "Sprites/atlas.png"), nullptr);
}

}  // namespace
}  // namespace engine

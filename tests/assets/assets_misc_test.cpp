// Texture decoding, text assets, materials and built-in resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "assets/assets_fixture.h"
#include "engine/assets/material.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_loader.h"
#include "engine/io/file_util.h"
#include "support/image_encoding.h"

namespace engine {
namespace {

// `GetPixel32` counts rows from the bottom while the PNG lists them from the top, so the red
// pixel, first in the list, is read at (0, 1), and the transparent white one, fourth in the list,
// at (0, 0).
TEST(Texture, DecodesAGeneratedPngBottomRowFirst) {
  // 3x2, top row red green blue, bottom row transparent white, grey, black.
  std::vector<Color32> topDown = {{255, 0, 0, 255},   {0, 255, 0, 255},    {0, 0, 255, 255},
                                  {255, 255, 255, 0}, {128, 128, 128, 255}, {0, 0, 0, 255}};
  auto t = Texture::Decode(assettest::MakePng(3, 2, topDown), "tiny");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name(), "tiny");
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  EXPECT_EQ(t->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(t->GetPixel32(2, 1), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(t->GetPixel32(0, 0), (Color32{255, 255, 255, 0}));
  EXPECT_EQ(t->GetPixel32(1, 0), (Color32{128, 128, 128, 255}));
  auto png = assettest::MakePng(3, 2, topDown);
  // The file is 94 bytes long, so the cut at 47 keeps the whole image header and leaves just six
  // bytes of the compressed data. Decoding must give null rather than a partly filled texture.
  png.resize(png.size() / 2);
  EXPECT_EQ(Texture::Decode(png), nullptr);
}

namespace {

std::vector<uint8_t> MakeJpeg(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width * height * 3));
  // A pattern that varies from byte to byte; the cast wraps, so byte 37 is 259 - 256 = 3.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  return testing_support::EncodeJpeg(width, height, rgb);
}

}  // namespace

TEST(Texture, DecodesAJpegAndRefusesAHuffmanTableOfMoreThan256Symbols) {
  auto jpeg = MakeJpeg(16, 8);
  auto t = Texture::Decode(jpeg);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 16);
  EXPECT_EQ(t->height(), 8);
  // The sixteen code counts of the first table, which follow the marker, length and slot.
  auto bad = jpeg;
  const uint8_t kTableMarker[] = {0xFF, 0xC4};
  auto dht = std::search(bad.begin(), bad.end(), std::begin(kTableMarker), std::end(kTableMarker));
  ASSERT_NE(dht, bad.end());
  // Offset 5 skips two marker bytes, two length bytes and one slot byte, and the counts fill
  // offsets 5 to 20. Sixteen counts of 32 announce 512 symbols, twice what a table may hold, while
  // the rest of the file stays as encoded.
  std::fill(dht + 5, dht + 21, uint8_t{0x20});
  EXPECT_EQ(Texture::Decode(bad), nullptr);
}

// The limit is inclusive: an image exactly `kMax` wide decodes, and one pixel more is refused.
// Width and height are tried separately, each with the other side at 1, so that the images stay
// small and a check on one side alone would fail the test.
TEST(Texture, ImageFilesWiderOrTallerThanTheLargestTextureAreRefused) {
  constexpr int kMax = Texture::kMaxDecodedSize;
  auto widest = Texture::Decode(assettest::MakePng(kMax, 1, std::vector<Color32>(kMax, Color32{1, 2, 3, 4})));
  ASSERT_NE(widest, nullptr);
  EXPECT_EQ(widest->width(), kMax);
  EXPECT_EQ(Texture::Decode(assettest::MakePng(kMax + 1, 1, std::vector<Color32>(kMax + 1, Color32{1, 2, 3, 4}))),
            nullptr);
  EXPECT_EQ(Texture::Decode(assettest::MakePng(1, kMax + 1, std::vector<Color32>(kMax + 1, Color32{1, 2, 3, 4}))),
            nullptr);
}

TEST(Texture, APngChunkLongerThanTheFileIsRefusedBeforeAnyAllocation) {
  auto png = assettest::MakePng(1, 1, {{1, 2, 3, 4}});
  ASSERT_NE(Texture::Decode(png), nullptr);
  // A chunk after the image header claiming about 1 GB.
  auto bad = png;
  const uint8_t header[8] = {0x40, 0x00, 0x00, 0x00, 't', 'E', 'X', 't'};
  // The first 33 bytes are the 8-byte signature and the 25-byte header chunk (length 4, type 4,
  // data 13, checksum 4), so the false chunk starts exactly on a chunk boundary and its length
  // field is what the decoder reads next.
  bad.insert(bad.begin() + 33, header, header + 8);
  EXPECT_EQ(Texture::Decode(bad), nullptr);
  // Bytes after the end marker do not matter.
  auto trailing = png;
  trailing.push_back(0);
  EXPECT_NE(Texture::Decode(trailing), nullptr);
}

// The mark is three bytes, so five bytes give a two-character text. Code that needs the exact file
// content must use `bytes()`. An empty asset gives an empty text.
TEST(TextAsset, TextDropsAByteOrderMarkButBytesKeepIt) {
  TextAsset plain("a", std::string_view("line"));
  EXPECT_EQ(plain.text(), "line");
  TextAsset bom("b", std::vector<uint8_t>{0xEF, 0xBB, 0xBF, 'h', 'i'});
  EXPECT_EQ(bom.text(), "hi");
  EXPECT_EQ(bom.bytes().size(), 5u);
  EXPECT_EQ(TextAsset("c", std::vector<uint8_t>{}).text(), "");
}

// A copy takes over name, shader and values but gets an instance ID of its own. Later writes to it
// must not show in the source, neither a changed value nor an added one. A float that was never
// set reads as 0, so `HasProperty` is the way to tell it from a stored 0.
TEST(Material, CopiesAreIndependent) {
  Material m("UI/MaskHollow", "mask");
  m.SetFloat("_Radius", 0.5f);
  Material copy(m);
  copy.SetFloat("_Radius", 0.1f);
  copy.SetFloat("_Soft", 3);
  EXPECT_EQ(copy.name(), "mask");
  EXPECT_EQ(copy.shaderName(), "UI/MaskHollow");
  EXPECT_NE(copy.GetInstanceID(), m.GetInstanceID());
  EXPECT_FLOAT_EQ(m.GetFloat("_Radius"), 0.5f);
  EXPECT_FALSE(m.HasProperty("_Soft"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0);
}

TEST(Material, FromJson) {
  auto m = Material::FromJson(nlohmann::json::parse(R"({"shader": "S", "floats": {"a": 1, "b": 2.5}})"), "m");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shaderName(), "S");
  EXPECT_FLOAT_EQ(m->GetFloat("b"), 2.5f);
  EXPECT_EQ(Material::FromJson(m->ToJson())->floats(), m->floats());
  // In turn: a root that is no object, a shader that is no string, floats that are no object, and
  // a float given as a string. One wrong part refuses the whole material, and the reason must
  // reach `error`.
  for (const char* bad : {"[]", R"({"shader": 1})", R"({"floats": []})", R"({"floats": {"a": "1"}})"}) {
    std::string error;
    EXPECT_EQ(Material::FromJson(nlohmann::json::parse(bad), "", &error), nullptr) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// Sets up a resource folder with one good template and two bad ones. `Outside.prefab` lies beside
// the folder, so "../Outside" names a file that does exist; refusing it therefore has to come from
// the name check and not from a failed lookup.
class ResourcesTest : public assettest::AssetsTest {
 protected:
  ResourcesTest() {
    folder = tempDir / "resources";
    CreateDirectories(folder / "UI");
    WriteFileAtomic(folder / "UI/Toast.prefab", R"({"name": "Toast", "children": [{"name": "Label"}]})");
    WriteFileAtomic(folder / "Broken.prefab", "{broken");
    WriteFileAtomic(folder / "List.prefab", "[]");
    WriteFileAtomic(tempDir / "Outside.prefab", R"({"name": "Outside"})");
    Resources::SetFolder(folder.string());
  }
  // The folder setting is static and would outlive the test. This runs before the base class
  // destructor frees the loaded assets.
  ~ResourcesTest() override { Resources::SetFolder(""); }
  std::filesystem::path folder;
};

TEST_F(ResourcesTest, LoadsTemplatesByNameAndKeepsThem) {
  Template* toast = Resources::LoadTemplate("UI/Toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->name(), "Toast");
  // The name works with or without its extension, and both spellings give the same object, so the
  // template is kept after the first load.
  EXPECT_EQ(Resources::LoadTemplate("UI/Toast.prefab"), toast);
  SceneObject* copy = toast->Instantiate();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Toast(Clone)");
  EXPECT_NE(copy->transform()->Find("Label"), nullptr);

  // The `Ref` notices that the template has been destroyed, whereas the raw `toast` pointer
  // dangles after `UnloadAll` and must not be used again. Loading the same name afterwards works
  // as it did the first time.
  Ref<Template> ref(toast);
  Resources::UnloadAll();
  EXPECT_FALSE(ref);
  EXPECT_NE(Resources::LoadTemplate("UI/Toast"), nullptr);
}

TEST_F(ResourcesTest, MissingMalformedAndUnsafeNamesGiveNull) {
  // In turn: no such file, text that is not JSON, an array instead of an object, a path out of the
  // folder, an absolute path, an empty name and a folder without a file name. The log then tells
  // the reasons apart: a missing resource is a warning, a refused name or a malformed file an
  // error.
  for (const char* name : {"Nothing", "Broken", "List", "../Outside", "/etc/passwd", "", "UI/"})
    EXPECT_EQ(Resources::LoadTemplate(name), nullptr) << name;
  EXPECT_TRUE(log.Has(LogLevel::Error, "Refused built-in resource name: ../Outside"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Built-in resource not found: Nothing"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Built-in resource is not an object tree: Broken"));
}

}  // namespace
}  // namespace engine

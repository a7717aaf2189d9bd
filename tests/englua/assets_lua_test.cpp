/*
 * Lets Lua scripts use sprites, textures and templates and checks the results from both sides. A
 * test makes the asset in C++, hands it to Lua as a global and runs a script whose asserts fail
 * the test through Run. The assets belong to the AssetStore, which the base fixture clears at the
 * end, so scripts and tests hold plain pointers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/image.h"
#include "englua_fixture.h"

using namespace engine;

namespace {

class AssetsLuaTest : public englua_test::EngineLuaTest {};

TEST_F(AssetsLuaTest, ScriptsReadASpritesRectAndTexture) {
  Sprite* sprite = MakeSprite("hero", 256, 128, Rect(16, 32, 64, 48));
  Image* image = MakeImage(MakeCanvas("Canvas")->transform(), "Icon", 0, 0, 10, 10);
  image->set_sprite(sprite);
  SetGlobal("image", image);
  // The bounds are the rectangle's size divided by the pixels per unit: 64 / 100 = 0.64 and 48 /
  // 100 = 0.48.
  Run(R"(
    local s = image.sprite
    local r = s.rect
    assert(r.x == 16 and r.y == 32 and r.width == 64 and r.height == 48)
    assert(s.pivot.x == 0.5 and s.pixelsPerUnit == 100)
    assert(s.texture.width == 256 and s.texture.height == 128)
    assert(math.abs(s.boundsSize.x - 0.64) < 1e-6 and math.abs(s.boundsSize.y - 0.48) < 1e-6)
    assert(s.name == "hero" and s == image.sprite)
  )");
}

TEST_F(AssetsLuaTest, ScriptsEditTexelsAndCountUploads) {
  Sprite* sprite = MakeSprite("paint", 4, 4, Rect(0, 0, 4, 4));
  SetGlobal("tex", sprite->texture());
  Run(R"(
    assert(tex.format == Texture.Format.RGBA32 and tex.isReadable)
    tex:SetPixel(1, 2, {r = 1, g = 0, b = 0, a = 1})
    tex:SetPixel(9, 9, {r = 1, g = 1, b = 1, a = 1})  -- outside: ignored
    tex:Apply()
    local c = tex:GetPixel(1, 2)
    assert(c.r == 1 and c.g == 0 and c.a == 1)
    assert(tex:GetPixel(9, 9).a == 0)
  )");
  EXPECT_EQ(sprite->texture()->GetPixel32(1, 2), (Color32{255, 0, 0, 255}));
  // Writing texels does not upload them; the single Apply does, so two SetPixel calls still count
  // as one.
  EXPECT_EQ(sprite->texture()->uploadCount(), 1);
  EXPECT_FALSE(lua.DoString("assert(tex:LoadImage('not an image'))"));
}

TEST_F(AssetsLuaTest, ScriptsMakeCopiesOfATemplate) {
  // The store takes ownership and returns the pointer that the script works with.
  auto* tpl = AssetStore::Instance().Adopt(std::make_unique<Template>(
      "Row", nlohmann::json::parse(R"({"name": "Row", "children": [{"name": "Label"}]})")));
  auto* parent = SceneObject::Create("List");
  SetGlobal("tpl", tpl);
  SetGlobal("list", parent->transform());
  Run(R"(
    local a = tpl:Instantiate(list)
    local b = tpl:Instantiate()
    assert(a.transform.parent == list and a.transform:Find("Label") ~= nil)
    assert(b.transform.parent == nil)
  )");
  // Only the first copy was given a parent; the second stands at the root.
  EXPECT_EQ(parent->transform()->childCount(), 1);
}

}  // namespace

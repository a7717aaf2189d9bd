/*
 * Tests a fog picture in which holes can be cleared at run time. Init gives the image an editable
 * copy of its sprite's texture; SetPixel then lowers alpha around a point, and GetPixels and
 * SetPixels save and restore the whole picture. Positions are in units from the picture's centre,
 * while the holes are measured in texels. The tests read texels directly and use the upload count
 * to see when a change was sent to the texture.
 */
#include "ui/ui_fog_image.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/image.h"
#include "ui/ui_script_fixture.h"

namespace host {
namespace {

class UIFogImageTest : public uikit_test::ScriptedUiTest {
 protected:
  // A 100 x 100 fog of grey opaque texels shown at 200 x 100 units.
  UIFogImageTest() {
    source = MakeSprite("fog", 100, 100);
    for (auto& p : source->texture()->mutablePixels()) p = {10, 20, 30, 255};
    auto* o = engine::SceneObject::Create("Fog", nullptr, true);
    o->rect()->set_sizeDelta({200, 100});
    image = o->AddComponent<engine::Image>();
    image->set_sprite(source);
    fog = o->AddComponent<UIFogImage>();
  }
  // Takes texel coordinates, not the centred units that SetPixel uses, and needs Init to have made
  // the texture.
  uint8_t AlphaAt(int x, int y) const { return fog->texture()->GetPixel32(x, y).a; }

  engine::Sprite* source;
  engine::Image* image;
  UIFogImage* fog;
};

TEST_F(UIFogImageTest, InitMakesAnEditableCopy) {
  fog->Init();
  engine::Texture* copy = fog->texture();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source->texture());
  EXPECT_EQ(copy->pixels(), source->texture()->pixels());
  EXPECT_EQ(copy->uploadCount(), 1);
  ASSERT_NE(image->sprite(), source);
  EXPECT_EQ(image->sprite()->texture(), copy);
  EXPECT_EQ(image->sprite()->rect(), source->rect());
  // Units per texel: 200 / 100 across and 100 / 100 down.
  EXPECT_EQ(fog->scale(), (engine::Vector2{2, 1}));
}

TEST_F(UIFogImageTest, AHoleClearsADiscAndRampsOutward) {
  fog->Init();
  fog->SetPixel({0, 0});  // the picture's centre: texel (50, 50)
  // Walks a row through the centre. Alpha is 0 within 15 texels and rises over the next 25: at 20
  // texels it is (20 - 15) / 25 * 255 = 51. From 40 outward the fog is untouched.
  for (int dx = -45; dx <= 45; ++dx) {
    const float d = std::fabs(static_cast<float>(dx));
    const uint8_t a = AlphaAt(50 + dx, 50);
    if (d < 15)
      EXPECT_EQ(a, 0) << dx;
    else if (d <= 40 && dx < 40)
      EXPECT_EQ(a, static_cast<uint8_t>(std::lround((d - 15) / 25 * 255))) << dx;
    else
      EXPECT_EQ(a, 255) << dx;
  }
  // Colour is kept under the hole.
  EXPECT_EQ(fog->texture()->GetPixel32(50, 50), (engine::Color32{10, 20, 30, 0}));
  EXPECT_FLOAT_EQ(fog->GetPixelAlpha({0, 0}), 0);
  // The corner maps to -100 / 2 + 50 = 0 and -50 / 1 + 50 = 0.
  EXPECT_FLOAT_EQ(fog->GetPixelAlpha({-100, -50}), 1);  // texel (0, 0)
  // One upload came from Init and one from the hole.
  EXPECT_EQ(fog->texture()->uploadCount(), 2);

  // The same hole again changes nothing and uploads nothing.
  const auto before = fog->texture()->pixels();
  fog->SetPixel({0, 0});
  EXPECT_EQ(fog->texture()->pixels(), before);
  EXPECT_EQ(fog->texture()->uploadCount(), 2);
}

TEST_F(UIFogImageTest, HolesNeverThickenTheFog) {
  fog->Init();
  fog->SetPixel({0, 0});
  // The centre is at texel 40 / 2 + 50 = 70. At (33, 50) the first hole gives 2 / 25 of full alpha
  // and the second would give 22 / 25, so the lower value must win.
  fog->SetPixel({40, 0});  // 20 texels right: overlaps the first hole's ramp and disc
  // (33, 50): 17 texels from the first centre, 37 from the second; the thinner fog stays.
  EXPECT_EQ(AlphaAt(33, 50), std::lround(2.0f / 25 * 255));
  // (75, 50): on the first hole's ramp, inside the second hole's disc.
  EXPECT_EQ(AlphaAt(75, 50), 0);
  EXPECT_EQ(AlphaAt(70, 50), 0);
}

TEST_F(UIFogImageTest, TexelsByTheBorderAreSkippedNotWrapped) {
  fog->Init();
  fog->SetPixel({-100, -50});  // texel (0, 0)
  EXPECT_EQ(AlphaAt(0, 0), 0);
  // The other three corners would lose fog if an index left of or below the picture wrapped to the
  // opposite side or to a neighbouring row.
  EXPECT_EQ(AlphaAt(99, 99), 255);
  EXPECT_EQ(AlphaAt(99, 0), 255);
  EXPECT_EQ(AlphaAt(0, 99), 255);
  // Neither a value too large for an int nor a NaN may be turned into a texel index.
  fog->SetPixel({1e30f, 0});  // far outside: nothing at all
  fog->SetPixel({std::nanf(""), 0});
  EXPECT_EQ(AlphaAt(99, 50), 255);
}

TEST_F(UIFogImageTest, InitAgainBringsTheFogBack) {
  fog->Init();
  fog->SetPixel({0, 0});
  // The image now shows the copy with the hole in it, so a second Init has to start from the
  // original picture to bring the fog back.
  fog->Init();
  EXPECT_EQ(AlphaAt(50, 50), 255);
  EXPECT_EQ(image->sprite()->texture(), fog->texture());
}

TEST_F(UIFogImageTest, PixelsSaveAndRestore) {
  fog->Init();
  const auto saved = fog->GetPixels();
  ASSERT_EQ(saved.size(), 100u * 100u);
  fog->SetPixel({0, 0});
  fog->SetPixels(saved);
  EXPECT_EQ(AlphaAt(50, 50), 255);
  // Init, the hole and the restore upload once each.
  EXPECT_EQ(fog->texture()->uploadCount(), 3);
  // A list of the wrong length is refused as a whole, with an error, and the texels stay as they
  // were.
  fog->SetPixels({engine::Color{}});
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "UIFogImage.SetPixels: 1 colours for 10000 texels"));
  EXPECT_EQ(AlphaAt(0, 0), 255);
}

TEST_F(UIFogImageTest, BeforeInitNothingHappens) {
  fog->SetPixel({0, 0});
  EXPECT_FLOAT_EQ(fog->GetPixelAlpha({0, 0}), 0);
  EXPECT_TRUE(fog->GetPixels().empty());
  fog->SetPixels({});
  EXPECT_EQ(image->sprite(), source);
  // An object without an image gives Init nothing to copy, so no texture is made.
  auto* bare = engine::SceneObject::Create("Bare", nullptr, true)->AddComponent<UIFogImage>();
  bare->Init();
  EXPECT_EQ(bare->texture(), nullptr);
}

TEST_F(UIFogImageTest, ScriptsClearAndRestoreTheFog) {
  SetGlobal("fog", fog);
  Run(R"(
    fog.radius = 5
    fog.alpha = 10
    fog:Init()
    saved = fog:GetPixels()
    fog:SetPixel({x = 0, y = 0})
    cleared = fog:GetPixelAlpha({x = 0, y = 0})
    ramp = fog:GetPixelAlpha({x = 16, y = 0})
    fog:SetPixels(saved)
  )");
  EXPECT_FLOAT_EQ(Eval<float>("cleared"), 0);
  // At scale 2, x = 16 is 8 texels out. With the disc ending at 5 and the ramp at 10 that gives (8
  // - 5) / (10 - 5); the tolerance is one step of a byte.
  EXPECT_NEAR(Eval<float>("ramp"), 3.0f / 5, 1.0f / 255);
  EXPECT_EQ(AlphaAt(50, 50), 255);
}

}  // namespace
}  // namespace host

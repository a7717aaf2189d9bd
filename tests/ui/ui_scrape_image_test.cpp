#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "ui/ui_scrape_image.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

// Pixels a brush of radius r clears on open ground: offsets -r .. r - 1 within distance r.
constexpr int kBrush10 = 315;
constexpr int kBrush3 = 27;

// A 100 x 100 opaque card whose texture pixel (x, y) lies under screen point (x + 50, y + 50):
// the image is centred on the origin of its parent, which sits at (100, 100) on screen.
class UIScrapeImageTest : public ui_kit_test::KitTest {
 protected:
  UIScrapeImageTest() {
    source = std::make_unique<Texture>(100, 100, TextureFormat::RGBA32, "card");
    for (auto& p : source->mutablePixels()) p = {200, 100, 50, 255};
    sprite = std::make_unique<Sprite>(Ref<Texture>(source.get()), Rect(0, 0, 100, 100), Vector2(0.5f, 0.5f), 100, "card");
    Canvas* canvas = MakeCanvas("Canvas");
    SceneObject* holder = MakeRect(canvas->transform(), "Holder", 100, 100, 100, 100);
    image = MakeImage(holder->transform(), "Card", -50, -50, 100, 100);
    image->set_sprite(sprite.get());
    card = image->sceneObject()->AddComponent<host::UIScrapeImage>();
  }

  int Transparent() const {
    int n = 0;
    for (const auto& p : card->texture()->pixels()) n += p.a == 0 ? 1 : 0;
    return n;
  }

  std::unique_ptr<Texture> source;
  std::unique_ptr<Sprite> sprite;
  Image* image;
  host::UIScrapeImage* card;
};

TEST_F(UIScrapeImageTest, TheFirstFrameScratchesACopyOfTheSprite) {
  Step();
  ASSERT_NE(card->texture(), nullptr);
  EXPECT_NE(card->texture(), source.get());
  EXPECT_EQ(image->sprite()->texture(), card->texture());
  EXPECT_EQ(image->sprite()->rect(), sprite->rect());
  EXPECT_EQ(card->texture()->uploadCount(), 1);
  EXPECT_EQ(card->totalPixels(), 10000);
  card->Brush(50, 50);
  EXPECT_EQ(card->changePixels(), kBrush10);
  EXPECT_EQ(card->texture()->uploadCount(), 2);
  EXPECT_EQ(source->GetPixel32(50, 50).a, 255);  // the original is untouched
  EXPECT_EQ(card->texture()->GetPixel32(50, 50), (Color32{200, 100, 50, 0}));  // colour kept
  // The brush reaches one pixel further on the negative side.
  EXPECT_EQ(card->texture()->GetPixel32(40, 50).a, 0);
  EXPECT_EQ(card->texture()->GetPixel32(60, 50).a, 255);
}

TEST_F(UIScrapeImageTest, HoldingThePointerScratchesAndFinishesOnceAtThePercent) {
  card->percent = 0.5f;
  SetGlobal("S", card);
  Run("starts = 0; finishes = 0; S.onStart = function() starts = starts + 1 end; "
      "S.onFinish = function() finishes = finishes + 1 end");
  Step();
  // Strokes on a grid 20 apart never overlap: 315 pixels each; the 16th passes 5000.
  const float grid[] = {10, 30, 50, 70, 90};
  std::vector<Vector2> strokes;
  for (float ty : grid)
    for (float tx : grid) strokes.push_back({tx + 50, ty + 50});
  Down(strokes[0]);
  for (size_t i = 1; i < strokes.size(); ++i) {
    if (i == 15) {
      EXPECT_EQ(Eval<int>("finishes"), 0);
    }
    Move(strokes[i]);
  }
  Up({140, 140});
  EXPECT_EQ(Eval<int>("starts"), 1);
  EXPECT_EQ(Eval<int>("finishes"), 1);
  EXPECT_EQ(card->changePixels(), 16 * kBrush10);
  EXPECT_FALSE(card->enabled());
  EXPECT_EQ(Transparent(), 16 * kBrush10);  // nothing scratched once finished

  Run("S.percent = 7; S:Reset()");
  EXPECT_FLOAT_EQ(card->percent, 1);
  EXPECT_TRUE(card->enabled());
  EXPECT_EQ(card->changePixels(), 0);
  EXPECT_EQ(Transparent(), 0);
  Down({60, 60});
  Up({60, 60});
  EXPECT_EQ(Eval<int>("starts"), 2);  // every press
  EXPECT_EQ(card->changePixels(), kBrush10);
}

TEST_F(UIScrapeImageTest, ClearedGroundIsNeitherChangedNorCounted) {
  source->SetPixel32(50, 50, {0, 0, 0, 0});
  Step();
  card->Brush(50, 50);
  EXPECT_EQ(card->changePixels(), kBrush10 - 1);
  card->Brush(50, 50);
  card->Brush(51, 50);  // only the 20 pixels the shifted circle adds
  EXPECT_EQ(card->changePixels(), kBrush10 - 1 + 20);
}

TEST_F(UIScrapeImageTest, TheBrushCentreDecidesWhetherPixelsCount) {
  card->padding = {10, 10, 10, 10};
  card->radius = 3;
  Step();
  EXPECT_EQ(card->totalPixels(), 80 * 80);
  card->Brush(10, 50);  // centre on the area's edge: pixels left of it count too
  EXPECT_EQ(card->changePixels(), kBrush3);
  card->Brush(9, 30);  // centre outside: clears, counts nothing
  EXPECT_EQ(card->changePixels(), kBrush3);
  EXPECT_EQ(Transparent(), 2 * kBrush3);
  card->Brush(90, 90);  // the far edge is inside too
  EXPECT_EQ(card->changePixels(), 2 * kBrush3);
  card->Brush(0, 0);  // a corner: only the pixels on the texture
  EXPECT_EQ(Transparent(), 3 * kBrush3 + 9);
}

TEST_F(UIScrapeImageTest, WithoutOnFinishTheCardNeverStops) {
  card->percent = 0.01f;
  Step();
  card->Brush(50, 50);
  EXPECT_TRUE(card->enabled());
}

TEST_F(UIScrapeImageTest, HugeBrushesAndPointsFarOffStayBounded) {
  Step();
  card->radius = 1 << 30;
  card->Brush(50, 50);
  EXPECT_EQ(Transparent(), 10000);
  card->Reset();
  card->radius = 10;
  card->Brush(-2000000000, 2000000000);
  EXPECT_EQ(Transparent(), 0);
}

TEST_F(UIScrapeImageTest, WithoutASpriteNothingHappens) {
  auto* other = MakeImage(image->transform()->parent(), "Blank", 0, 0, 10, 10);
  auto* blank = other->sceneObject()->AddComponent<host::UIScrapeImage>();
  Step();
  EXPECT_EQ(blank->texture(), nullptr);
  blank->Reset();
  blank->Brush(1, 1);
  EXPECT_EQ(blank->changePixels(), 0);
}

}  // namespace

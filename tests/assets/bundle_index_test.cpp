/*
 * Feeds JSON text to `ParseBundleIndex` and checks how far the damage of a bad value spreads. Text
 * that is not exactly one object yields no index at all. Inside a readable index, a bad top-level
 * field becomes empty, a bad asset entry is flagged but keeps its place, and a bad sprite becomes
 * an empty optional in its asset's list. A caller therefore has to look at the flags before it
 * uses an entry.
 */
#include "engine/assets/bundle_index.h"

#include <gtest/gtest.h>

#include "assets/asset_test_util.h"

namespace engine {
namespace {

std::optional<BundleIndex> Parse(std::string_view text) { return ParseBundleIndex(assettest::Bytes(text)); }

TEST(BundleIndex, ReadsEveryField) {
  // The unknown keys "extra" and "note" hold nested values, so the parser has to step over whole
  // subtrees without losing its place in the surrounding object.
  auto index = Parse(R"({"format": "hostbundle", "version": 1, "name": "a.ab", "extra": {"x": [1, {"y": 2}]},
      "assets": [
        {"path": "A/t.png", "kind": "texture", "entry": "data/A/t.png", "note": [1, 2],
         "sprites": [{"name": "s", "rect": [1, 2, 3, 4], "pivot": [0, 1], "pixelsPerUnit": 50}, {"name": "plain"}]},
        {"path": "A/x.txt", "kind": "text"}]})");
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->format, "hostbundle");
  EXPECT_EQ(index->version, 1);
  EXPECT_EQ(index->name, "a.ab");
  ASSERT_TRUE(index->hasAssets);
  ASSERT_EQ(index->assets.size(), 2u);
  const auto& t = index->assets[0];
  EXPECT_TRUE(t.wellFormed);
  EXPECT_EQ(t.path, "A/t.png");
  EXPECT_EQ(t.kind, "texture");
  EXPECT_EQ(t.entry, "data/A/t.png");
  ASSERT_EQ(t.sprites.size(), 2u);
  ASSERT_TRUE(t.sprites[0].has_value());
  EXPECT_EQ(t.sprites[0]->rect, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(t.sprites[0]->pivot, (Vector2{0, 1}));
  EXPECT_FLOAT_EQ(t.sprites[0]->pixelsPerUnit, 50);
  ASSERT_TRUE(t.sprites[1].has_value());
  // A sprite needs only its name; without a "rect" it is still valid and keeps the default
  // rectangle.
  EXPECT_EQ(t.sprites[1]->rect, Rect{});
  // A missing "entry" is no error: the optional stays empty, so a reader can tell it from an entry
  // that was given.
  EXPECT_EQ(index->assets[1].entry, std::nullopt);
  EXPECT_FALSE(index->assets[1].hasSprites);
}

TEST(BundleIndex, WrongTypesMarkWhatTheyBelongTo) {
  auto index = Parse(R"({"format": "hostbundle", "version": 1.5, "name": 3, "assets": [
      7,
      [1],
      {"path": 1, "kind": "text"},
      {"kind": "text"},
      {"path": "a", "kind": "text", "entry": {"x": 1}},
      {"path": "b", "kind": "texture", "sprites": {"name": "s"}},
      {"path": "c", "kind": "texture", "sprites": [3, {"name": 1}, {"name": "r", "rect": [1, 2, 3]},
                                                  {"name": "p", "pivot": "x"}, {"rect": [0, 0, 1, 1]}, {"name": "ok"}]}]})");
  ASSERT_TRUE(index.has_value());
  // 1.5 is a number but no integer, so the version is left empty rather than rounded, and the rest
  // of the index is still read.
  EXPECT_EQ(index->version, std::nullopt);
  EXPECT_EQ(index->name, std::nullopt);
  ASSERT_EQ(index->assets.size(), 7u);
  // The fifth entry has a good path and kind; its "entry" of the wrong type alone spoils it.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(index->assets[static_cast<size_t>(i)].wellFormed) << i;
  // A "sprites" value that is no array does not spoil the asset itself, which has a flag of its
  // own for that.
  EXPECT_TRUE(index->assets[5].wellFormed);
  EXPECT_FALSE(index->assets[5].spritesWellFormed);
  const auto& c = index->assets[6];
  EXPECT_TRUE(c.spritesWellFormed);
  ASSERT_EQ(c.sprites.size(), 6u);
  // A number, a numeric name, a rectangle of three values, a text pivot and a missing name each
  // cost just that one sprite; the sixth is still read.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(c.sprites[static_cast<size_t>(i)].has_value()) << i;
  EXPECT_TRUE(c.sprites[5].has_value());
}

TEST(BundleIndex, AnythingButOneObjectIsRefused) {
  // Covers empty input, bare values, arrays, an object cut short, an error deeper inside, and
  // anything that follows a complete object.
  for (const char* text : {"", "3", "\"x\"", "[]", "[{}]", "{} {}", "{\"a\": 1", "{\"assets\": [}", "{} x"})
    EXPECT_EQ(Parse(text), std::nullopt) << text;
  auto noAssets = Parse(R"({"format": "hostbundle", "assets": {"a": 1}})");
  ASSERT_TRUE(noAssets.has_value());
  EXPECT_FALSE(noAssets->hasAssets);
}

// A repeated key counts by its last value, as a JSON tree reads it: an "assets" array followed
// by an "assets" that is no array leaves no assets behind.
TEST(BundleIndex, TheLastOfARepeatedAssetsKeyCounts) {
  struct Case {
    const char* text;
    bool hasAssets;
    size_t assets;
  };
  // The third case tells a cleared list from a missing one: the later empty array removes the
  // earlier entry, yet `hasAssets` stays true. The fourth runs the other way round, where a number
  // first must not block the array that follows.
  const Case cases[] = {
      {R"({"assets": [{"path": "a", "kind": "text"}], "assets": 9980})", false, 0},
      {R"({"assets": [{"path": "a", "kind": "text"}], "assets": {"x": 1}})", false, 0},
      {R"({"assets": [{"path": "a", "kind": "text"}], "assets": []})", true, 0},
      {R"({"assets": 1, "assets": [{"path": "a", "kind": "text"}, {"path": "b", "kind": "text"}]})", true, 2},
  };
  for (const Case& c : cases) {
    auto index = Parse(c.text);
    ASSERT_TRUE(index.has_value()) << c.text;
    EXPECT_EQ(index->hasAssets, c.hasAssets) << c.text;
    EXPECT_EQ(index->assets.size(), c.assets) << c.text;
  }
}

}  // namespace
}  // namespace engine

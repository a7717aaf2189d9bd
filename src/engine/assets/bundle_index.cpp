/*
 * Parses a bundle's index in one streaming pass, filling the result straight from parser events
 * instead of building a JSON tree. A stack of contexts records which container is open, and the
 * latest key decides where a value goes. Values of the wrong shape mark just their asset or sprite
 * as bad, or unset a root field, and parsing goes on. Broken syntax or a root that is no object
 * gives no index at all. Whether the format and version are acceptable is left to the caller.
 */
#include "engine/assets/bundle_index.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

// Receives the parser's events and fills the index. Containers where none is expected are
// skipped whole.
class IndexReader {
 public:
  explicit IndexReader(BundleIndex& out) : mOut(out) {}

  bool null() { return Scalar(Kind::Other, nullptr, 0); }
  bool boolean(bool) { return Scalar(Kind::Other, nullptr, 0); }
  bool number_integer(Json::number_integer_t v) { return Scalar(Kind::Integer, nullptr, static_cast<double>(v), v); }
  bool number_unsigned(Json::number_unsigned_t v) {
    // Values above the signed range are capped, so a huge size stays positive instead of wrapping
    // to a negative number.
    return Scalar(Kind::Integer, nullptr, static_cast<double>(v), v > INT64_MAX ? INT64_MAX : static_cast<int64_t>(v));
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Scalar(Kind::Float, nullptr, v); }
  bool string(Json::string_t& s) { return Scalar(Kind::String, &s, 0); }
  bool binary(Json::binary_t&) { return Scalar(Kind::Other, nullptr, 0); }

  bool key(Json::string_t& k) {
    if (mSkip == 0) mKey = std::move(k);
    return true;
  }

  bool start_object(std::size_t) {
    // Inside a skipped container only the depth is tracked. For an unknown key with {"a": [1]} the
    // counter goes 1, 2, 1, 0, and normal handling resumes.
    if (mSkip > 0) return ++mSkip, true;
    if (mStack.empty()) {
      if (mSeenRoot) return false;  // a second top-level value
      mSeenRoot = true;
      mStack.push_back(Ctx::Root);
      return true;
    }
    switch (mStack.back()) {
      case Ctx::Assets:
        // The asset is appended before its fields arrive, so Asset() refers to the one being read
        // until the object ends.
        mOut.assets.emplace_back();
        mStack.push_back(Ctx::Asset);
        return true;
      case Ctx::Sprites:
        // A sprite is collected aside and joins its asset only at its closing brace, when it is
        // known to be complete.
        mSprite = SpriteInfo{};
        mSpriteOk = true;
        mSpriteNamed = false;
        mStack.push_back(Ctx::Sprite);
        return true;
      default:
        Unexpected();
        mSkip = 1;
        return true;
    }
  }

  bool end_object() {
    if (mSkip > 0) return --mSkip, true;
    Ctx done = mStack.back();
    mStack.pop_back();
    if (done == Ctx::Asset) {
      BundleIndexAsset& a = mOut.assets.back();
      // An asset without a path or kind stays in the list, marked as malformed. The two flags are
      // then reset for the next asset.
      if (!mAssetHasPath || !mAssetHasKind) a.wellFormed = false;
      mAssetHasPath = mAssetHasKind = false;
    } else if (done == Ctx::Sprite) {
      // A bad or unnamed sprite leaves an empty slot, so the sprites after it keep their positions
      // from the index.
      Asset().sprites.push_back(mSpriteOk && mSpriteNamed ? std::optional<SpriteInfo>(mSprite) : std::nullopt);
    }
    return true;
  }

  bool start_array(std::size_t) {
    if (mSkip > 0) return ++mSkip, true;
    if (mStack.empty()) return false;  // the index is not an object
    Ctx top = mStack.back();
    if (top == Ctx::Root && mKey == "assets") {
      mOut.hasAssets = true;
      mOut.assets.clear();
      mStack.push_back(Ctx::Assets);
    } else if (top == Ctx::Asset && mKey == "sprites") {
      Asset().hasSprites = true;
      Asset().spritesWellFormed = true;
      // A repeated "sprites" key replaces the earlier list, as the last one counts.
      Asset().sprites.clear();
      mStack.push_back(Ctx::Sprites);
    } else if (top == Ctx::Sprite && (mKey == "rect" || mKey == "pivot")) {
      // Rect and pivot share this buffer, which works because neither can be open inside the
      // other.
      mNumbers.clear();
      mNumbersOk = true;
      mStack.push_back(mKey == "rect" ? Ctx::Rect : Ctx::Pivot);
    } else {
      Unexpected();
      mSkip = 1;
    }
    return true;
  }

  bool end_array() {
    if (mSkip > 0) return --mSkip, true;
    Ctx done = mStack.back();
    mStack.pop_back();
    if (done == Ctx::Rect) {
      // Exactly four numbers are needed: [0, 0, 32] or [0, 0, 32, "a"] spoils the sprite, not the
      // whole index.
      if (mNumbersOk && mNumbers.size() == 4)
        mSprite.rect = {static_cast<float>(mNumbers[0]), static_cast<float>(mNumbers[1]),
                        static_cast<float>(mNumbers[2]), static_cast<float>(mNumbers[3])};
      else
        mSpriteOk = false;
    } else if (done == Ctx::Pivot) {
      if (mNumbersOk && mNumbers.size() == 2)
        mSprite.pivot = {static_cast<float>(mNumbers[0]), static_cast<float>(mNumbers[1])};
      else
        mSpriteOk = false;
    }
    return true;
  }

  // Returning false makes sax_parse fail; the parser's message is dropped, so the caller learns
  // only that there is no index.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  bool complete() const { return mSeenRoot && mStack.empty(); }

 private:
  enum class Ctx { Root, Assets, Asset, Sprites, Sprite, Rect, Pivot };
  enum class Kind { String, Integer, Float, Other };

  BundleIndexAsset& Asset() { return mOut.assets.back(); }

  // A container where the schema has a scalar or nothing: the value it stands for is wrong.
  void Unexpected() {
    switch (mStack.back()) {
      case Ctx::Root:
        if (mKey == "format") mOut.format.clear();
        if (mKey == "version") mOut.version.reset();
        if (mKey == "name") mOut.name.reset();
        // The last "assets" counts, as in a JSON tree: one that is no array leaves none.
        if (mKey == "assets") mOut.hasAssets = false, mOut.assets.clear();
        break;
      case Ctx::Assets:
        // A stray container still takes a place: [{...}, []] yields two assets, the second
        // malformed.
        mOut.assets.emplace_back().wellFormed = false;
        break;
      case Ctx::Asset:
        if (mKey == "path" || mKey == "kind" || mKey == "entry" || mKey == "size") Asset().wellFormed = false;
        if (mKey == "sprites") Asset().hasSprites = true, Asset().spritesWellFormed = false;
        break;
      case Ctx::Sprites:
        Asset().sprites.push_back(std::nullopt);
        break;
      case Ctx::Sprite:
        if (mKey == "name" || mKey == "pixelsPerUnit") mSpriteOk = false;
        break;
      case Ctx::Rect:
      case Ctx::Pivot:
        mNumbersOk = false;
        break;
    }
  }

  // Stores one plain value according to the open context. The text pointer is set only for strings
  // and the integer is meaningful only for integers, so check the kind before using either.
  // Unknown keys are ignored; false is returned only for a value at the top level, which stops the
  // parse.
  bool Scalar(Kind kind, Json::string_t* text, double number, int64_t integer = 0) {
    if (mSkip > 0) return true;
    if (mStack.empty()) return false;  // the index is not an object
    bool isNumber = kind == Kind::Integer || kind == Kind::Float;
    switch (mStack.back()) {
      case Ctx::Root:
        if (mKey == "format") mOut.format = kind == Kind::String ? *text : std::string();
        if (mKey == "version") {
          // A version written as 1.0 arrives as a float and leaves the field unset, while 1 is
          // stored.
          if (kind == Kind::Integer)
            mOut.version = integer;
          else
            mOut.version.reset();
        }
        if (mKey == "name") {
          if (kind == Kind::String)
            mOut.name = *text;
          else
            mOut.name.reset();
        }
        // The last "assets" counts, as in a JSON tree: one that is no array leaves none.
        if (mKey == "assets") mOut.hasAssets = false, mOut.assets.clear();
        break;
      case Ctx::Assets:
        mOut.assets.emplace_back().wellFormed = false;
        break;
      case Ctx::Asset: {
        BundleIndexAsset& a = Asset();
        if (mKey == "path" || mKey == "kind" || mKey == "entry") {
          if (kind != Kind::String) {
            a.wellFormed = false;
          } else if (mKey == "path") {
            // Moving empties the parser's string, so nothing may read the text after this.
            a.path = std::move(*text);
            mAssetHasPath = true;
          } else if (mKey == "kind") {
            a.kind = std::move(*text);
            mAssetHasKind = true;
          } else {
            a.entry = std::move(*text);
          }
        }
        if (mKey == "size") {
          // Both -1 and 12.5 mark the asset as malformed.
          if (kind == Kind::Integer && integer >= 0)
            a.size = static_cast<uint64_t>(integer);
          else
            a.wellFormed = false;
        }
        // Any plain value counts as a present but malformed list, null included.
        if (mKey == "sprites") a.hasSprites = true, a.spritesWellFormed = false;
        break;
      }
      case Ctx::Sprites:
        Asset().sprites.push_back(std::nullopt);
        break;
      case Ctx::Sprite:
        if (mKey == "name") {
          if (kind == Kind::String) {
            mSprite.name = std::move(*text);
            mSpriteNamed = true;
          } else {
            mSpriteOk = false;
          }
        } else if (mKey == "pixelsPerUnit") {
          // Integers and floats are both fine here, so 100 and 100.0 give the same result.
          if (isNumber)
            mSprite.pixelsPerUnit = static_cast<float>(number);
          else
            mSpriteOk = false;
        } else if (mKey == "rect" || mKey == "pivot") {
          mSpriteOk = false;
        }
        break;
      case Ctx::Rect:
      case Ctx::Pivot:
        if (isNumber)
          mNumbers.push_back(number);
        else
          mNumbersOk = false;
        break;
    }
    return true;
  }

  BundleIndex& mOut;
  std::vector<Ctx> mStack;
  // One key is enough without a stack: after a nested container closes, the parser reports the
  // enclosing object's next key before its value.
  std::string mKey;
  int mSkip = 0;
  bool mSeenRoot = false;
  bool mAssetHasPath = false, mAssetHasKind = false;
  SpriteInfo mSprite;
  // Once mSpriteOk is cleared it stays so until the next sprite starts; a later valid duplicate of
  // the field does not restore it.
  bool mSpriteOk = true, mSpriteNamed = false;
  std::vector<double> mNumbers;
  bool mNumbersOk = true;
};

}  // namespace

// Succeeds for any well-formed JSON object, even one with malformed assets, so callers must look
// at the flags of each entry. On failure the partly filled index is discarded.
std::optional<BundleIndex> ParseBundleIndex(std::span<const uint8_t> bytes) {
  BundleIndex index;
  IndexReader reader(index);
  // The final true demands the end of input after the root, so trailing text fails the parse.
  bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &reader, nlohmann::detail::input_format_t::json, true);
  if (!ok || !reader.complete()) return std::nullopt;
  return index;
}

}  // namespace engine

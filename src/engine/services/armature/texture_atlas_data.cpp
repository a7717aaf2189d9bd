/*
 * Turns atlas JSON into an image path, a size and a map of named rectangles. FromJson gives out
 * the object only when its checks pass; otherwise it logs a reason and returns null. GetRegion
 * points into the map, so its results hold until Dispose clears it.
 */
#include "engine/services/armature/texture_atlas_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/path_safety.h"

namespace engine {

namespace {

std::shared_ptr<TextureAtlasData> Fail(const std::string& why) {
  Log::Error("Texture atlas data not loaded: " + why);
  return nullptr;
}

// Leaves out unchanged when the key is missing or not a number, so the caller's earlier value
// stands.
bool ReadNumber(const nlohmann::json& object, const char* key, float& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return false;
  out = it->get<float>();
  return true;
}

}  // namespace

std::shared_ptr<TextureAtlasData> TextureAtlasData::FromJson(std::string_view text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return Fail("not a JSON object");
  auto atlas = std::make_shared<TextureAtlasData>();

  const auto name = doc.find("name");
  if (name == doc.end() || !name->is_string() || name->get<std::string>().empty())
    return Fail("\"name\" must be a non-empty text");
  atlas->mName = name->get<std::string>();

  const auto image = doc.find("imagePath");
  if (image == doc.end() || !image->is_string()) return Fail("\"imagePath\" must be a text");
  if (!IsSafeRelativePath(image->get<std::string>()))
    return Fail("image path \"" + image->get<std::string>() + "\" is absolute or leaves its folder");
  atlas->mImagePath = image->get<std::string>();
  // The results are ignored: without a usable width or height the size stays 0 and loading goes
  // on.
  ReadNumber(doc, "width", atlas->mWidth);
  ReadNumber(doc, "height", atlas->mHeight);

  if (const auto regions = doc.find("regions"); regions != doc.end()) {
    if (!regions->is_array()) return Fail("\"regions\" must be an array");
    for (const nlohmann::json& r : *regions) {
      Rect rect;
      const auto regionName = r.is_object() ? r.find("name") : r.end();
      // The checks run left to right, so regionName is tested before it is read, and the
      // ReadNumber calls fill rect on the way.
      if (!r.is_object() || regionName == r.end() || !regionName->is_string() || !ReadNumber(r, "x", rect.x) ||
          !ReadNumber(r, "y", rect.y) || !ReadNumber(r, "width", rect.width) || !ReadNumber(r, "height", rect.height))
        return Fail("a region needs \"name\", \"x\", \"y\", \"width\" and \"height\"");
      // A repeated region name replaces the earlier rectangle.
      atlas->mRegions[regionName->get<std::string>()] = rect;
    }
  }
  return atlas;
}

const Rect* TextureAtlasData::GetRegion(const std::string& name) const {
  const auto it = mRegions.find(name);
  return it == mRegions.end() ? nullptr : &it->second;
}

// The atlas name and the image size are kept.
void TextureAtlasData::Dispose() {
  mRegions.clear();
  mImagePath.clear();
  mDisposed = true;
}

}  // namespace engine

// The texture atlas of an armature as loaded from its JSON file (docs/armature_format.md):
// the name of the atlas image in its bundle, the image size and named regions. The image
// itself is the asset layer's; this is only the map of where each part lies.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class TextureAtlasData {
 public:
  // Null, with the reason logged as an error, for malformed text or an image path that is
  // absolute or climbs out of its folder.
  static std::shared_ptr<TextureAtlasData> FromJson(std::string_view text);

  const std::string& name() const { return mName; }
  const std::string& imagePath() const { return mImagePath; }
  float width() const { return mWidth; }
  float height() const { return mHeight; }
  const std::map<std::string, Rect>& regions() const { return mRegions; }
  // Null when absent.
  const Rect* GetRegion(const std::string& name) const;

  void Dispose();
  bool disposed() const { return mDisposed; }

 private:
  std::string mName;
  std::string mImagePath;
  float mWidth = 0;
  float mHeight = 0;
  std::map<std::string, Rect> mRegions;
  bool mDisposed = false;
};

}  // namespace engine

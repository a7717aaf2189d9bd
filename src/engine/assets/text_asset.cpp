/*
 * Builds a new string on each call to text(); the size test keeps files under three bytes from
 * being read past their end.
 */
#include "engine/assets/text_asset.h"

namespace engine {

std::string TextAsset::text() const {
  size_t skip = 0;
  if (mBytes.size() >= 3 && mBytes[0] == 0xEF && mBytes[1] == 0xBB && mBytes[2] == 0xBF) skip = 3;
  return std::string(mBytes.begin() + static_cast<std::ptrdiff_t>(skip), mBytes.end());
}

}  // namespace engine

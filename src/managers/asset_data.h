// One loaded bundle of the asset manager and the number of its holders.
#pragma once

#include <cstdint>

#include "engine/assets/asset_bundle.h"
#include "engine/core/object.h"

namespace host {

class AssetData {
 public:
  AssetData() = default;
  AssetData(engine::AssetBundle* bundle, int32_t count) : assetbundle(bundle), reference(count) {}

  engine::Ref<engine::AssetBundle> assetbundle;
  int32_t reference = 0;
};

}  // namespace host

// An engine test whose loaded assets and open bundles are all freed when it ends.
#pragma once

#include "assets/asset_test_util.h"
#include "engine/assets/asset_store.h"
#include "support/engine_fixture.h"

namespace assettest {

class AssetsTest : public testing_support::EngineTest {
 protected:
  ~AssetsTest() override { engine::AssetStore::Instance().Clear(); }
};

}  // namespace assettest

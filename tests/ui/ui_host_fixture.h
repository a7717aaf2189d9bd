// ScriptedUiTest with the facade started on a main object, a cache folder for bundles and
// makers for the asset and layer managers that widgets read.
#pragma once

#include "support/facade_support.h"
#include <string>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "engine/assets/asset_kind.h"
#include "engine/core/scene_object.h"
#include "engine/io/file_util.h"
#include "managers/asset_manager.h"
#include "managers/layer_manager.h"
#include "pack/bundle_writer.h"
#include "ui/ui_script_fixture.h"

namespace uikit_test {

class HostUiTest : public ScriptedUiTest {
 protected:
  HostUiTest() {
    host::AppConst::AppVersion = "1.0.0";
    cache = host::AppConst::CachePath();
    engine::CreateDirectories(cache);
    main = engine::SceneObject::Create("Main");
    testing_support::StartFacadeWithoutRoad(main);
  }
  ~HostUiTest() override {
    host::AppFacade::ResetForTesting();
    host::AppConst::ResetForTesting();
  }

  void WriteBundle(const hostpack::BundleWriter& w) {
    std::string error;
    ASSERT_TRUE(w.Write(cache + w.name(), &error)) << error;
  }
  // The asset configuration: lines of folder key, "|" and packing kind.
  void WriteConfig(const std::string& text) {
    hostpack::BundleWriter w("assetconfig.ab");
    ASSERT_TRUE(w.AddText("AssetConfig", text));
    WriteBundle(w);
  }
  host::AssetManager* MakeAssets() {
    auto* assets = host::AppFacade::Instance().AddManager<host::AssetManager>();
    assets->Initialize();
    return assets;
  }
  // A layer manager over a UI root of the given canvas size.
  host::LayerManager* MakeLayers(float width, float height) {
    auto* root = engine::SceneObject::Create("UIRoot", nullptr, true);
    root->set_tag("UIRoot");
    root->rect()->set_sizeDelta({width, height});
    auto* layers = host::AppFacade::Instance().AddManager<host::LayerManager>();
    layers->Initialize();
    return layers;
  }

  std::string cache;
  engine::SceneObject* main;
};

}  // namespace uikit_test

/*
 * Tests the paths, server addresses and fixed values of AppConst. AppConst and Config keep static
 * state that the tests change, so the fixture restores it after each test and the tests can run in
 * any order.
 */
#include "app/app_const.h"

#include <gtest/gtest.h>

#include "app/config.h"
#include "host/build_settings.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class AppConstTest : public testing_support::EngineTest {
 protected:
  // Cleaning up in the destructor also covers a test that stops at a failed assertion.
  ~AppConstTest() override {
    AppConst::ResetForTesting();
    Config::dict.clear();
  }
};

TEST_F(AppConstTest, PathsComeFromTheEngineFoldersAndTheVersion) {
  AppConst::AppVersion = "1.2.3";
  const std::string data = dataDir.string();
  const std::string streaming = streamingDir.string();
  EXPECT_EQ(AppConst::CachePath(), data + "/cache/1.2.3/");
  EXPECT_EQ(AppConst::DataPath(), data + "/data/");
  EXPECT_EQ(AppConst::AssetsPath(), streaming + "/ab/");
  EXPECT_EQ(AppConst::SettingPath(), streaming + "/Setting.xml");
  EXPECT_EQ(AppConst::ABZipPath(), streaming + "/assets.fenwick");
}

TEST_F(AppConstTest, EmptyVersionLeavesAnEmptyCacheFolderName) {
  // Relies on the version being empty by default, so it also fails if another test's version leaks
  // in.
  EXPECT_EQ(AppConst::CachePath(), dataDir.string() + "/cache//");
}

TEST_F(AppConstTest, ConfigPathJoinsServerAndVersion) {
  AppConst::ConfigURI = "http://127.0.0.1:8000";
  AppConst::AppVersion = "2.0";
  EXPECT_EQ(AppConst::ConfigPath(), "http://127.0.0.1:8000/2.0/config.txt");
}

TEST_F(AppConstTest, ServerAddressesFollowTheConfiguration) {
  // Without configuration the server part is empty and only the folder names remain.
  EXPECT_EQ(AppConst::DataURI(), "data/");
  EXPECT_EQ(AppConst::AssetBundleURI(), "android/");

  // An entry is a key and a value split by '#'; ASSET alone serves as the base of both addresses.
  Config::Set("ASSET#http://cdn/res/");
  EXPECT_EQ(AppConst::AssetBundleURI(), "http://cdn/res/android/");
  EXPECT_EQ(AppConst::DataURI(), "http://cdn/res/data/");

  // Line feeds separate entries. A DATA entry replaces the whole data address, with no "data/"
  // added.
  Config::Set("ASSET#http://cdn/res/\nDATA#http://other/d/");
  EXPECT_EQ(AppConst::DataURI(), "http://other/d/");
  // A DATA entry that is present but empty still counts and does not fall back to ASSET.
  Config::Set("ASSET#http://cdn/res/\nDATA#");
  EXPECT_EQ(AppConst::DataURI(), "");
}

TEST_F(AppConstTest, Is32BitFollowsThePointerWidth) {
  // Has to come before the overrides, as it checks the real pointer width of the running build.
  EXPECT_EQ(AppConst::Is32Bit(), sizeof(void*) != 8);
  AppConst::SetPointerWidthForTesting(4);
  EXPECT_TRUE(AppConst::Is32Bit());
  AppConst::SetPointerWidthForTesting(8);
  EXPECT_FALSE(AppConst::Is32Bit());
}

TEST_F(AppConstTest, FixedValuesAndTheBundleKeyFromTheBuild) {
  // Compared with the build setting rather than a literal, so the test holds for whichever key the
  // build supplies.
  EXPECT_EQ(AppConst::KEY, host::build::kBundleKey);
  EXPECT_EQ(AppConst::FontName, "fonts_text.ab");
  EXPECT_EQ(AppConst::OS, "android");
  EXPECT_TRUE(AppConst::IsLogger);
  EXPECT_FALSE(AppConst::IsShowSplash);
  EXPECT_EQ(AppConst::TimerInterval, 1);
}

}  // namespace
}  // namespace host

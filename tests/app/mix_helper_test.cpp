#include "app/mix_helper.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/aes_tool.h"
#include "engine/core/streaming_assets.h"
#include "host/build_settings.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class MixHelperTest : public testing_support::EngineTest {
 protected:
  ~MixHelperTest() override { MixHelper::nameMap.clear(); }

  void WriteAsset(const std::vector<uint8_t>& bytes) {
    std::ofstream(streamingDir / "assets.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    eng().streamingAssets().Initialize(streamingDir.string());
  }
  void WriteTable(std::string_view plain) {
    WriteAsset(AesTool::Encrypt({reinterpret_cast<const uint8_t*>(plain.data()), plain.size()},
                                host::build::kNameTablePass));
  }
};

TEST_F(MixHelperTest, LoadsValueBarKeyLines) {
  WriteTable("Log|a1\nGetTime|a2\r\nbad line\n\nCopy|a2\nx|y|z\n");
  MixHelper::Initialize();
  EXPECT_EQ(MixHelper::GetValue("a1"), "Log");
  EXPECT_EQ(MixHelper::GetValue("a2"), "GetTime");  // the first of a repeated key stays
  EXPECT_EQ(MixHelper::GetValue("y"), "x");
  EXPECT_EQ(MixHelper::GetValue("unknown"), "unknown");
  EXPECT_EQ(MixHelper::nameMap.size(), 3u);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Name table: 2 malformed or repeated lines skipped"));
}

TEST_F(MixHelperTest, AnyDecipheredBytesAreTakenWithoutCrashing) {
  std::string junk;
  for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 197 + 3) % 256));
  WriteTable(junk);
  MixHelper::Initialize();
  WriteTable("");
  MixHelper::Initialize();
  EXPECT_TRUE(MixHelper::nameMap.empty());
}

TEST_F(MixHelperTest, WrongCipherTextThrows) {
  WriteAsset(std::vector<uint8_t>(32, 0xAB));
  EXPECT_THROW(MixHelper::Initialize(), engine::CryptoError);
  WriteAsset(std::vector<uint8_t>(5, 1));
  EXPECT_THROW(MixHelper::Initialize(), engine::CryptoError);
}

TEST_F(MixHelperTest, MissingFileThrows) {
  eng().streamingAssets().Initialize(streamingDir.string());
  EXPECT_THROW(MixHelper::Initialize(), std::runtime_error);
}

}  // namespace
}  // namespace host

// Replays the inputs the fuzz targets found (fuzz/crashers/sproto_* and pb_*) and their
// starting corpora through the same Lua drivers, so a mended fault stays mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lua_modules/lua_test_state.h"
#include "lua_modules/proto_fuzz_drivers.h"
#include "lua_modules/proto_test_schemas.h"

namespace proto_test {
namespace {

void Replay(const char* driver, const char* module, const std::string& schema, const std::string& prefix) {
  LuaTestState lua;
  ASSERT_EQ(LoadFuzzDriver(lua.L(), driver, module, schema), "");
  int run = lua_gettop(lua.L()) - 1;
  for (const std::string& seed : FuzzSeeds(lua.L(), run + 1)) EXPECT_EQ(RunFuzzInput(lua.L(), run, seed), "");
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(HOST_SOURCE_DIR "/fuzz/crashers")) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(RunFuzzInput(lua.L(), run, input), "") << name;
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

TEST(ProtoFuzzRegression, SprotoInputsStayHarmless) {
  Replay(kSprotoFuzzLua, "sproto.core", SprotoTestSchema(), "sproto_");
}

TEST(ProtoFuzzRegression, PbInputsStayHarmless) {
  Replay(kPbFuzzLua, "pb", FileDescriptorSet({Proto2File(), Proto3File()}), "pb_");
}

}  // namespace
}  // namespace proto_test

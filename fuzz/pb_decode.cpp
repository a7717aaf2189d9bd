// libFuzzer target for pb: decodes arbitrary bytes as messages of a fixed descriptor set,
// checks that whatever decodes encodes again and round-trips, and loads arbitrary bytes as
// descriptor sets. Build with fuzz/build_proto.sh. FUZZ_WRITE_SEEDS=<dir> writes a corpus.
#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "lua/bridge/modules/pb/pb.h"
#include "lua_modules/proto_fuzz_drivers.h"
#include "lua_modules/proto_test_schemas.h"

namespace {

lua_State* g_state = nullptr;
int g_run = 0;

// The Lua heap on malloc, so that AddressSanitizer checks the blocks Lua hands out too.
void* Allocate(void*, void* ptr, size_t, size_t size) {
  if (size == 0) {
    std::free(ptr);
    return nullptr;
  }
  return std::realloc(ptr, size);
}

void Setup() {
  g_state = lua_newstate(Allocate, nullptr);
  luaL_openlibs(g_state);
  lua_getglobal(g_state, "package");
  lua_getfield(g_state, -1, "loaded");
  lua_pushcfunction(g_state, luaopen_pb);
  lua_call(g_state, 0, 1);
  lua_setfield(g_state, -2, "pb");
  lua_pop(g_state, 2);
  std::string err = proto_test::LoadFuzzDriver(g_state, proto_test::kPbFuzzLua, "pb",
                                               proto_test::FileDescriptorSet({proto_test::Proto2File(), proto_test::Proto3File()}));
  if (!err.empty()) {
    std::fprintf(stderr, "driver: %s\n", err.c_str());
    std::abort();
  }
  g_run = lua_gettop(g_state) - 1;
  if (const char* dir = std::getenv("FUZZ_WRITE_SEEDS")) {
    int n = 0;
    for (const std::string& s : proto_test::FuzzSeeds(g_state, g_run + 1)) {
      std::ofstream(std::string(dir) + "/seed_" + std::to_string(n++), std::ios::binary) << s;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_state) Setup();
  std::string err = proto_test::RunFuzzInput(
      g_state, g_run, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!err.empty()) {
    std::fprintf(stderr, "fault: %s\n", err.c_str());
    std::abort();
  }
  static int runs = 0;
  if (++runs % 4096 == 0) lua_gc(g_state, LUA_GCCOLLECT, 0);
  return 0;
}

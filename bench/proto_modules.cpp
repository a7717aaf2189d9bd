// Encode and decode of one ~1 KiB message 100,000 times from Lua through "sproto.core"
// and pb, side by side with cjson encoding and decoding the same table. Prints the
// figures and each module's speed relative to cjson (above 1.00 is faster).
// Usage: bench_proto_modules [rounds [repetitions]]
#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lua/bridge/modules/pb/pb.h"
#include "lua/bridge/modules/sproto/sproto_core.h"
#include "../tests/lua_modules/proto_test_schemas.h"

// Builds one Lua state, puts the three codec modules in it and runs a Lua script, held here as a
// string, that does all the measuring and printing. main passes the inputs as call arguments and
// supplies a global now() as the timer. The script checks that a codec's output decodes back to an
// equal table before timing it, so a codec that loses data stops the run. Such an error returns
// through lua_pcall and becomes exit code 1.
extern "C" int luaopen_cjson(lua_State* L);

namespace {

// Seconds on the steady clock as a double. The epoch is arbitrary, so only the difference of two
// calls has a meaning.
int Now(lua_State* L) {
  auto t = std::chrono::steady_clock::now().time_since_epoch();
  lua_pushnumber(L, std::chrono::duration<double>(t).count());
  return 1;
}

// Calls the opener and stores its one result in package.loaded[name], where require looks first,
// so no search path is needed. lua_setfield pops the module and the last pop removes package and
// loaded, leaving the stack as it was.
void Enter(lua_State* L, const char* name, lua_CFunction opener) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaded");
  lua_pushcfunction(L, opener);
  lua_call(L, 0, 1);
  lua_setfield(L, -2, name);
  lua_pop(L, 2);
}

constexpr const char* kBench = R"lua(
local player_chunk, sproto_schema, pb_set, rounds, repetitions = ...
local core, pb, cjson = require "sproto.core", require "pb", require "cjson"
local player = assert(loadstring(player_chunk))()
local sp = core.newproto(sproto_schema)
local st = core.querytype(sp, "Player")
assert(pb.load(pb_set))

local function same(a, b)
  if type(a) ~= type(b) then return false end
  if type(a) ~= "table" then return a == b end
  for k, v in pairs(a) do if not same(v, b[k]) then return false end end
  for k in pairs(b) do if a[k] == nil then return false end end
  return true
end

local encode, decode = core.encode, core.decode
local pack, unpack = core.pack, core.unpack
local pb_encode, pb_decode = pb.encode, pb.decode
local json_encode, json_decode = cjson.encode, cjson.decode

local codecs = {
  { "cjson", function(t) return json_encode(t) end, function(s) return json_decode(s) end },
  { "sproto.core", function(t) return encode(st, t) end, function(s) return decode(st, s) end },
  { "sproto.core+pack", function(t) return pack(encode(st, t)) end, function(s) return decode(st, unpack(s)) end },
  { "pb", function(t) return pb_encode("bench.Player", t) end, function(s) return pb_decode("bench.Player", s) end },
}

local results = {}
for _, c in ipairs(codecs) do
  local name, enc, dec = c[1], c[2], c[3]
  local bin = enc(player)
  assert(same(dec(bin), player), name .. " does not round-trip")
  for _ = 1, math.floor(rounds / 10) do dec(enc(player)) end -- warm up
  -- the best of a few repetitions, since other work on the machine only ever adds time
  local best_enc, best_dec = math.huge, math.huge
  for _ = 1, repetitions do
    collectgarbage()
    local t0 = now()
    for _ = 1, rounds do enc(player) end
    local t1 = now()
    for _ = 1, rounds do dec(bin) end
    local t2 = now()
    best_enc = math.min(best_enc, t1 - t0)
    best_dec = math.min(best_dec, t2 - t1)
  end
  results[#results + 1] = { name = name, size = #bin, enc = best_enc / rounds * 1e9, dec = best_dec / rounds * 1e9 }
end

local base = results[1]
print(string.format("%d rounds of one message, best of %d; ns per call; speed relative to cjson (higher is faster)", rounds, repetitions))
print(string.format("%-18s %7s %10s %10s %9s %9s", "codec", "bytes", "encode", "decode", "enc x", "dec x"))
for _, r in ipairs(results) do
  print(string.format("%-18s %7d %10.0f %10.0f %9.2f %9.2f", r.name, r.size, r.enc, r.dec,
                      base.enc / r.enc, base.dec / r.dec))
end
)lua";

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 100000;
  int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  Enter(L, "sproto.core", luaopen_sproto_core);
  Enter(L, "pb", luaopen_pb);
  Enter(L, "cjson", luaopen_cjson);
  lua_pushcfunction(L, Now);
  lua_setglobal(L, "now");
  std::string code(kBench);
  int status = luaL_loadbuffer(L, code.data(), code.size(), "=bench");
  if (status == 0) {
    const std::string sproto = proto_test::SprotoBenchSchema();
    const std::string set = proto_test::PbBenchSet();
    lua_pushstring(L, proto_test::kBenchPlayerLua);
    // Pushed with explicit lengths, because binary data may hold zero bytes that lua_pushstring
    // would take as the end.
    lua_pushlstring(L, sproto.data(), sproto.size());
    lua_pushlstring(L, set.data(), set.size());
    lua_pushinteger(L, rounds);
    lua_pushinteger(L, repetitions);
    // The count of 5 must match the pushes above, whose order is that of the script's first line.
    // On failure one message replaces function and arguments, so it sits on top just as after a
    // failed load.
    status = lua_pcall(L, 5, 0, 0);
  }
  if (status != 0) std::fprintf(stderr, "bench failed: %s\n", lua_tostring(L, -1));
  lua_close(L);
  return status == 0 ? 0 : 1;
}

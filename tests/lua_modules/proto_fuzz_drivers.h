/*
 * Holds the Lua side of the fuzz targets as source strings, with the C++ glue that runs them.
 * LoadFuzzDriver puts the shared helper in front of one driver, requires the module and calls the
 * chunk, which leaves two functions on the Lua stack. RunFuzzInput and FuzzSeeds then take the
 * stack positions of those functions, so loading has to come first and the two values must stay in
 * place while inputs are run. The module and its loaded schema live on between inputs.
 */
#pragma once
// Lua drivers of the protocol-module fuzz targets, shared with the regression test that
// replays the inputs kept in fuzz/crashers. Each chunk takes (module, schema) and returns
// run(input) and seeds(). The first input byte picks what run does; failures that bad
// input may cause run under pcall, so any error escaping run is a fault of the module
// (for instance a decoded table that cannot be encoded again).
#include <lua.hpp>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace proto_test {

// Compares by content, treating NaN as equal to NaN, since a decoded double may hold one and `==`
// would report a false mismatch. The second loop catches keys that exist only in `b`.
inline constexpr const char* kFuzzCommonLua = R"lua(
local function same(a, b)
  if type(a) ~= type(b) then return false end
  if type(a) == "number" and a ~= a then return b ~= b end
  if type(a) ~= "table" then return a == b end
  for k, v in pairs(a) do if not same(v, b[k]) then return false end end
  for k in pairs(b) do if a[k] == nil then return false end end
  return true
end
)lua";

// The first byte carries two choices: mode % 4 selects the test and floor(mode / 4) % 5 + 1 the
// type, so 17 unpacks the body and decodes it as type 5, Bag. `exercise` compares the second and
// third decodes, not the first, so it asks only that a value which has been through encode once
// stays stable. Selector 2 reads the body as a schema and then as data for that schema. Selector 3
// pads its expected result with zeros to a multiple of 8, so 10 bytes gain 6. Seeds build the mode
// byte by the reverse sum, sel + 4 * (t - 1).
inline constexpr const char* kSprotoFuzzLua = R"lua(
local core, schema = ...
local sp = core.newproto(schema)
local names = { "Person", "Data", "Item", "Pair", "Bag" }
local types = {}
for i, n in ipairs(names) do types[i] = assert(core.querytype(sp, n)) end

local function exercise(t, body)
  local ok, v = pcall(core.decode, t, body)
  if not ok then return end
  local v1 = core.decode(t, core.encode(t, v))
  local v2 = core.decode(t, core.encode(t, v1))
  if not same(v1, v2) then error("decode and encode do not round-trip") end
end

local function run(input)
  local mode = input:byte(1) or 0
  local body = input:sub(2)
  local sel = mode % 4
  if sel == 0 then
    exercise(types[math.floor(mode / 4) % #types + 1], body)
  elseif sel == 1 then
    local ok, u = pcall(core.unpack, body)
    if ok then
      if #u % 8 ~= 0 or core.unpack(core.pack(u)) ~= u then error("unpack and pack do not round-trip") end
      exercise(types[math.floor(mode / 4) % #types + 1], u)
    end
  elseif sel == 2 then
    local ok, p = pcall(core.newproto, body)
    if not ok then return end
    core.dumpproto(p, true)
    for _, n in ipairs(names) do
      local t = core.querytype(p, n)
      if t then
        core.default(t)
        pcall(core.encode, t, { name = "x", age = 1, id = 2, items = {}, counts = { a = 1 }, numbers = { 1 } })
        exercise(t, body)
      end
    end
    for tag = 0, 3 do core.protocol(p, tag) end
    core.deleteproto(p)
  else
    local padded = body .. string.rep("\0", (8 - #body % 8) % 8)
    if core.unpack(core.pack(body)) ~= padded then error("pack and unpack do not round-trip") end
  end
end

local function seeds()
  local P, D, I, B = types[1], types[2], types[3], types[5]
  local out = {}
  local function add(sel, t, bin) out[#out + 1] = string.char(sel + 4 * (t - 1)) .. bin end
  add(0, 1, core.encode(P, { name = "Bob", age = 40, marital = true, children = { { name = "Al", age = 3 } } }))
  add(0, 2, core.encode(D, { numbers = { 1, 2^40 }, bools = { true }, number = -5, bignumber = "#-9223372036854775808",
                             double = 0.5, doubles = { 1, 2 }, fpn = 1.25 }))
  add(0, 5, core.encode(B, { items = { [1] = { id = 1, name = "a" } }, counts = { k = 2 }, tags = { "t" },
                             blob = "\0\1", inner = { id = 3 }, flags = { false }, big = 7 }))
  add(1, 1, core.pack(core.encode(P, { name = "packed", age = 1 })))
  add(2, 1, schema)
  add(3, 1, string.rep("\1\0\0\0\0\0\0\0", 3) .. string.rep("x", 40))
  return out
end

return run, seeds
)lua";

// Even modes decode the body as names[floor(mode / 2) % 5 + 1], so mode 4 means p3.P; odd modes
// load it as a descriptor set. The odd branch replaces the module's types, so it ends by clearing
// them and loading `set` again, otherwise the next even input would find the wrong schema. In
// `exercise` only the first decode is under pcall: whatever an accepted schema decodes must also
// encode. Seeds use modes 0, 2, 4 and 6 for the first four names and 1 for the set itself.
inline constexpr const char* kPbFuzzLua = R"lua(
local pb, set = ...
assert(pb.load(set))
local names = { "test.Scalars", "test.Outer", "p3.P", "test.Test4", "test.Test3" }

local function exercise(name, body)
  local ok, v = pcall(pb.decode, name, body)
  if not ok then return end
  local v1 = pb.decode(name, pb.encode(name, v))
  local v2 = pb.decode(name, pb.encode(name, v1))
  if not same(v1, v2) then error("decode and encode do not round-trip") end
end

local function run(input)
  local mode = input:byte(1) or 0
  local body = input:sub(2)
  if mode % 2 == 0 then
    exercise(names[math.floor(mode / 2) % #names + 1], body)
    return
  end
  pb.clear()
  local ok = pb.load(body)
  if ok then
    for name, _, kind in pb.types() do
      if kind ~= "enum" then
        pb.defaults(name)
        for _ in pb.fields(name) do end
        pcall(pb.encode, name, { a = 1, x = 1, counts = { a = 1 }, inner = {}, d = { 1 } })
        exercise(name, "\8\1\18\3abc\26\2\8\1")
      else
        pb.enum(name, 0)
      end
    end
  end
  pb.clear()
  assert(pb.load(set))
end

local function seeds()
  local out = {}
  local function add(mode, bin) out[#out + 1] = string.char(mode) .. bin end
  add(0, pb.encode("test.Scalars", { f_double = 1.5, f_float = 2, f_int64 = "#-9223372036854775808", f_uint64 = 7,
      f_int32 = -1, f_fixed64 = 3, f_fixed32 = 4, f_bool = true, f_string = "s", f_bytes = "\0",
      f_uint32 = 5, f_enum = "BLUE", f_sfixed32 = -2, f_sfixed64 = -3, f_sint32 = -4, f_sint64 = -5 }))
  add(2, pb.encode("test.Outer", { inner = { x = 1, tags = { "a" } }, inners = { { x = 2 } }, counts = { a = 1 },
      by_id = { [3] = { x = 3 } }, names = { "n" }, unpacked = { -1, 1 }, num = 4, color = "GREEN", colors = { "RED" } }))
  add(4, pb.encode("p3.P", { a = 1, r = { 1, 2 }, s = "s", o = 0, m = "ONE", up = { 3 }, child = { a = 2 } }))
  add(6, pb.encode("test.Test4", { d = { 1, 300, 70000 } }))
  add(1, set)
  return out
end

return run, seeds
)lua";

// Loads a driver into L; leaves run and seeds on the stack. Returns "" or the error.
inline std::string LoadFuzzDriver(lua_State* L, const char* driver, const char* module,
                                  std::string_view schema) {
  // Both parts must form one chunk, because `same` is a local and would be out of the driver's
  // sight if compiled separately.
  std::string code = std::string(kFuzzCommonLua) + driver;
  if (luaL_loadbuffer(L, code.data(), code.size(), "=fuzz_driver") != 0) return lua_tostring(L, -1);
  // The compiled chunk is already on the stack, and the module returned by require lands right
  // above it as its first argument. The schema follows as the second, with an explicit length
  // because it may contain zero bytes.
  lua_getglobal(L, "require");
  lua_pushstring(L, module);
  if (lua_pcall(L, 1, 1, 0) != 0) return lua_tostring(L, -1);
  lua_pushlstring(L, schema.data(), schema.size());
  // Consumes the chunk and its two arguments and leaves `run` below `seeds`, so after success
  // seeds is at the top and run one under it.
  if (lua_pcall(L, 2, 2, 0) != 0) return lua_tostring(L, -1);
  return "";
}

// Calls run (at stack index run_index) with one input. Returns "" or the error.
inline std::string RunFuzzInput(lua_State* L, int run_index, std::string_view input) {
  // Calls a copy, so the original stays at run_index for the next input. Both ways out leave the
  // stack at its former height, which allows any number of calls in a loop.
  lua_pushvalue(L, run_index);
  lua_pushlstring(L, input.data(), input.size());
  if (lua_pcall(L, 1, 0, 0) != 0) {
    // An error value that is not a string or number has no text, hence the "?". The text is copied
    // before the pop, since Lua may free the string once it is off the stack.
    std::string err = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return err;
  }
  return "";
}

// Calls the driver's seeds function and copies its array into C++ strings. If the call fails, the
// message goes to stderr and the list comes back empty.
inline std::vector<std::string> FuzzSeeds(lua_State* L, int seeds_index) {
  std::vector<std::string> out;
  lua_pushvalue(L, seeds_index);
  if (lua_pcall(L, 0, 1, 0) != 0) {
    std::fprintf(stderr, "seeds: %s\n", lua_tostring(L, -1));
    lua_pop(L, 1);
    return out;
  }
  for (int i = 1;; ++i) {
    lua_rawgeti(L, -1, i);
    // Leaves the nil on the stack, which is why two values, the nil and the table, are popped
    // after the loop.
    if (lua_isnil(L, -1)) break;
    // Seeds contain zero bytes, so the length has to come from Lua and not from a terminator.
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    out.emplace_back(s, len);
    lua_pop(L, 1);
  }
  lua_pop(L, 2);
  return out;
}

}  // namespace proto_test

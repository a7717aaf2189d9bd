/*
 * Drives a Lua state through the fixture's `lua` object and checks both what scripts see (modules,
 * require, error texts) and what the host sees (return values, log lines, stack height). Scripts
 * report failures through assert, while host checks read globals back with Eval or look in the
 * log. Tests that need script files fill `files` and install a loader over it; `asked` then tells
 * which names reached that loader. Several tests end by checking that lua_gettop is 0, since a
 * value left behind by one call would pile up on the shared stack.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "bridge/bridge_fixture.h"

using bridge_test::BridgeTest;
using testing::HasSubstr;
using testing::Not;

namespace {

class LuaStateTest : public BridgeTest {
 protected:
  // Serves chunks from `files` and records every name asked for.
  void ServeFiles() {
    // The lambda reads `files` when a script is asked for, so tests may add entries after calling
    // ServeFiles. nullopt means there is no such file, which differs from an empty chunk.
    lua.SetFileLoader([this](const std::string& name) -> std::optional<std::vector<uint8_t>> {
      asked.push_back(name);
      auto it = files.find(name);
      if (it == files.end()) return std::nullopt;
      return std::vector<uint8_t>(it->second.begin(), it->second.end());
    });
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
};

TEST_F(LuaStateTest, OpensTheNativeModules) {
  // lpeg and struct are globals as well as modules, while cjson is reached through require and
  // must not appear in _G. cjson.safe returns nil for bad JSON instead of raising an error.
  Run(R"(
    local cjson = require "cjson"
    local t = cjson.decode(cjson.encode({a = 1, b = {"x", "y"}}))
    assert(t.a == 1 and t.b[2] == "y")
    local safe = require "cjson.safe"
    assert(safe.decode("{bad") == nil)
    local lpeg = require "lpeg"
    assert(lpeg.match(lpeg.C(lpeg.R("az")^1), "hello42") == "hello")
    assert(_G.lpeg == lpeg and _G.cjson == nil)
    assert(type(require("socket.core").gettime) == "function")
    assert(require("mime.core").b64("hi") == "aGk=")
    assert(require("struct") == struct and struct.size("i") == 4)
    assert(type(require("sproto.core")) == "table" and type(require("pb")) == "table")
  )");
}

TEST_F(LuaStateTest, OpensAddedModulesInTheirPlaces) {
  // sproto.core and pb come before struct and cjson; other openers come last.
  static std::vector<std::string> seen;
  // The opener must capture nothing to convert to a plain C function pointer, so it writes to a
  // static. The static outlives the test, hence the clear, which matters when tests are repeated
  // in one process.
  seen.clear();
  auto opener = [](lua_State* L) -> int {
    // The module name arrives as argument 1. _LOADED in the registry is the table behind
    // package.loaded, so the suffixes show which modules were already open when this opener ran.
    std::string name = lua_tostring(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(L, -1, "struct");
    bool hasStruct = !lua_isnil(L, -1);
    // With the struct field on top, the _LOADED table now sits at -2. The three pushed values are
    // popped together below.
    lua_getfield(L, -2, "cjson");
    bool hasJson = !lua_isnil(L, -1);
    lua_pop(L, 3);
    seen.push_back(name + (hasStruct ? "+struct" : "") + (hasJson ? "+cjson" : ""));
    lua_newtable(L);
    lua_pushstring(L, name.c_str());
    lua_setfield(L, -2, "name");
    return 1;
  };
  luab::LuaState state;
  // Added as extra, pb, sproto.core but run as sproto.core, pb, extra: the place follows from the
  // name, not from the order of adding.
  state.AddModuleOpener("extra", opener);
  state.AddModuleOpener("pb", opener);
  state.AddModuleOpener("sproto.core", opener);
  state.OpenLibs();
  EXPECT_EQ(seen, (std::vector<std::string>{"sproto.core", "pb", "extra+struct+cjson"}));
  ASSERT_TRUE(state.DoString("assert(require('sproto.core').name == 'sproto.core' and require('pb').name == 'pb')"))
      << Errors();
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(LuaStateTest, ScriptErrorIsLoggedWithTracebackAndTheHostGoesOn) {
  // Both function names must show up, so the traceback has to be taken while the failed calls are
  // still on the stack, before the error unwinds them.
  std::string error = ErrorOf("local function inner() error('boom') end\nfunction outer() inner() end\nouter()");
  EXPECT_THAT(error, HasSubstr("chunk:1: boom"));
  EXPECT_THAT(error, HasSubstr("stack traceback:"));
  EXPECT_THAT(error, HasSubstr("inner"));
  EXPECT_THAT(error, HasSubstr("outer"));
  Run("x = 1");
  EXPECT_EQ(Eval<int>("x"), 1);
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaStateTest, ErrorValuesThatAreNotStringsAreDescribed) {
  EXPECT_THAT(ErrorOf("error({})"), HasSubstr("(error object is a table value)"));
  EXPECT_THAT(ErrorOf("error(setmetatable({}, {__tostring = function() return 'custom' end}))"),
              HasSubstr("custom"));
}

TEST_F(LuaStateTest, ChunkThatDoesNotCompileIsOneErrorLine) {
  // Cleared so that the count covers this chunk alone. A count of one means that message and
  // traceback share a single log entry.
  log.Clear();
  EXPECT_FALSE(lua.DoString("x = = 1", "broken.lua"));
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("broken.lua:1:"));
  EXPECT_THAT(errors[0], HasSubstr("stack traceback:"));
}

TEST_F(LuaStateTest, RequireAsksTheFileLoader) {
  ServeFiles();
  // For the loader the dots become slashes and .lua is added, but the chunk receives the dotted
  // name as its `...`.
  files["game/config.lua"] = "return {value = 42, name = ...}";
  Run("cfg = require 'game.config'");
  EXPECT_EQ(Eval<int>("cfg.value"), 42);
  EXPECT_EQ(Eval<std::string>("cfg.name"), "game.config");
  EXPECT_EQ(asked, (std::vector<std::string>{"game/config.lua"}));
  Run("assert(require 'game.config' == cfg)");  // loaded once
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(LuaStateTest, MissingModuleIsReportedAsNotFound) {
  ServeFiles();
  std::string error = ErrorOf("require 'missing.mod'");
  EXPECT_THAT(error, HasSubstr("module 'missing.mod' not found"));
  EXPECT_THAT(error, HasSubstr("no file 'missing/mod.lua' in the script loader"));
  // The disk searchers are gone: nothing mentions package.path files.
  EXPECT_THAT(error, Not(HasSubstr("./missing/mod.lua")));
}

TEST_F(LuaStateTest, ModuleThatDoesNotCompileReportsItsLine) {
  ServeFiles();
  files["bad.lua"] = "local x = \nreturn = 3";
  EXPECT_THAT(ErrorOf("require 'bad'"), HasSubstr("bad.lua:2:"));
}

TEST_F(LuaStateTest, NamesThatLeaveTheScriptFoldersAreRefused) {
  ServeFiles();
  // An absolute path, a climb with a backslash, a climb from inside a folder and a double dot
  // within a name. The empty `asked` at the end proves that they are refused before the loader is
  // called.
  for (const char* code : {"require '/etc/passwd'", "require '..\\\\up'", "require 'a/../../b'", "require 'a..b'"}) {
    log.Clear();
    EXPECT_FALSE(lua.DoString(code)) << code;
    EXPECT_GE(log.Count("Refused script name outside the script folders"), 1) << code;
  }
  EXPECT_FALSE(lua.DoFile("../outside.lua"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(LuaStateTest, DoFileRunsTheLoadersChunk) {
  ServeFiles();
  files["main.lua"] = "ran = (ran or 0) + 1";
  EXPECT_TRUE(lua.DoFile("main.lua"));
  EXPECT_EQ(Eval<int>("ran"), 1);
  log.Clear();
  EXPECT_FALSE(lua.DoFile("absent.lua"));
  EXPECT_EQ(log.Count("cannot open absent.lua"), 1);
}

TEST_F(LuaStateTest, LoaderExceptionIsLoggedAsNotFound) {
  // The exception must not leave DoFile. It is logged and then treated like a missing file, which
  // gives two log lines.
  lua.SetFileLoader([](const std::string&) -> std::optional<std::vector<uint8_t>> {
    throw std::runtime_error("disk on fire");
  });
  EXPECT_FALSE(lua.DoFile("main.lua"));
  EXPECT_EQ(log.Count("disk on fire"), 1);
  EXPECT_EQ(log.Count("cannot open main.lua"), 1);
}

TEST_F(LuaStateTest, SearchPathsServeWhenNoLoaderIsSet) {
  std::filesystem::create_directories(tempDir / "lua" / "util");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // require reads it.
  std::ofstream(tempDir / "lua" / "util" / "math2.lua") << "return {twice = function(x) return 2 * x end}";
  // This folder does not exist; the search has to pass over it and go on to the next path.
  lua.AddSearchPath((tempDir / "missing").string());
  lua.AddSearchPath((tempDir / "lua").string());
  EXPECT_EQ(Eval<int>("require('util.math2').twice(21)"), 42);
  EXPECT_FALSE(lua.ReadFromSearchPaths("util/none.lua"));
}

TEST_F(LuaStateTest, GetFunctionFollowsDottedNames) {
  Run("a = {b = {c = function(x) return x + 1 end, notfn = 3}}");
  EXPECT_EQ(lua.GetFunction("a.b.c").Invoke<int>(1), 2);
  EXPECT_FALSE(lua.GetFunction("a.b.notfn"));
  // c is a function, so the walk cannot step into it and must end in an empty handle rather than a
  // Lua error.
  EXPECT_FALSE(lua.GetFunction("a.b.c.d"));
  EXPECT_FALSE(lua.GetFunction("nothing.here"));
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaStateTest, CallsByPathWithoutKeepingAHandle) {
  Run("net = {on = {}}; function net.on.message(a, b) got = a .. b; return #got end; function net.fail() error('nope') end");
  EXPECT_TRUE(lua.Call("net.on.message", "ab", std::string("cd")));
  EXPECT_EQ(Eval<std::string>("got"), "abcd");
  // message returns the length of the joined text, so "x" and "yz" give 3. For net.fail below,
  // Invoke logs the error and falls back to 0.
  EXPECT_EQ(lua.Invoke<int>("net.on.message", "x", "yz"), 3);
  EXPECT_FALSE(lua.Call("net.on.absent"));
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());  // absence is not an error
  EXPECT_FALSE(lua.Call("net.fail"));
  EXPECT_EQ(lua.Invoke<int>("net.fail"), 0);
  EXPECT_EQ(log.Count("nope"), 2);
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaStateTest, AfterDisposeEverythingIsInert) {
  Run("function f() return 7 end");
  // The handle is taken before Dispose and outlives the Lua state, so its calls must come back
  // with false or a default value.
  luab::LuaFunction f = lua.GetFunction("f");
  lua.Dispose();
  EXPECT_TRUE(lua.IsDisposed());
  EXPECT_FALSE(lua.DoString("x = 1"));
  EXPECT_FALSE(lua.DoFile("main.lua"));
  EXPECT_FALSE(lua.GetFunction("f"));
  EXPECT_FALSE(lua.Call("f"));
  EXPECT_FALSE(f.Call());
  EXPECT_EQ(f.Invoke<int>(), 0);
  lua.Dispose();  // twice is harmless
}

}  // namespace

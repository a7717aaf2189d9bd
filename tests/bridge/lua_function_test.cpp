#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/bridge_fixture.h"
#include "lua/bridge/lua_function.h"

using bridge_test::BridgeTest;
using luab::LuaFunction;
using testing::HasSubstr;

namespace {

class LuaFunctionTest : public BridgeTest {
 protected:
  LuaFunctionTest() {
    Run(R"(
      calls = {}
      function record(...)
        local parts = {}
        for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
        calls[#calls + 1] = table.concat(parts, "|")
      end
      function add(a, b) return a + b end
      function greet(name) return "hello " .. name end
      function fail() error("script failure") end
      function nothing() end
    )");
  }
};

TEST_F(LuaFunctionTest, CallPassesArgumentsAndInvokeConvertsTheResult) {
  EXPECT_TRUE(lua.GetFunction("record").Call(1, "two", 3.5, true));
  EXPECT_EQ(Eval<std::string>("calls[1]"), "1|two|3.5|true");
  EXPECT_EQ(lua.GetFunction("add").Invoke<int>(2, 40), 42);
  EXPECT_EQ(lua.GetFunction("greet").Invoke<std::string>(std::string("lua")), "hello lua");
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaFunctionTest, ScriptErrorIsLoggedAndTheDefaultReturned) {
  LuaFunction fail = lua.GetFunction("fail");
  EXPECT_FALSE(fail.Call());
  EXPECT_EQ(fail.Invoke<int>(), 0);
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("script failure"));
  EXPECT_THAT(errors[0], HasSubstr("stack traceback:"));
  EXPECT_TRUE(fail.IsValid());  // still callable after an error
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaFunctionTest, ResultOfTheWrongKindGivesTheDefault) {
  EXPECT_EQ(lua.GetFunction("nothing").Invoke<std::string>(), "");
  EXPECT_EQ(log.Count("Lua function result: string expected, got nil"), 1);
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaFunctionTest, DisposeReleasesTheReferenceForEveryCopy) {
  LuaFunction f = lua.GetFunction("add");
  LuaFunction copy = f;
  int ref = f.reference();
  f.Dispose();
  EXPECT_FALSE(f);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(copy.Call(1, 2));
  EXPECT_EQ(copy.Invoke<int>(1, 2), 0);
  // The registry slot was given back.
  lua_rawgeti(L(), LUA_REGISTRYINDEX, ref);
  EXPECT_FALSE(lua_isfunction(L(), -1));
  lua_pop(L(), 1);
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

TEST_F(LuaFunctionTest, HandleOutlivingItsStateDoesNothing) {
  LuaFunction f = lua.GetFunction("add");
  std::function<int(int, int)> callback;
  {
    lua_getglobal(L(), "add");
    callback = luab::Stack<std::function<int(int, int)>>::Read(L(), -1);
    lua_pop(L(), 1);
  }
  EXPECT_EQ(callback(1, 2), 3);
  lua.Dispose();
  EXPECT_FALSE(f.IsValid());
  EXPECT_FALSE(f.Call(1, 2));
  EXPECT_EQ(f.Invoke<int>(1, 2), 0);
  EXPECT_EQ(callback(1, 2), 0);
  f.Dispose();
}

TEST_F(LuaFunctionTest, ScriptFunctionsBecomeHostCallbacks) {
  lua_getglobal(L(), "record");
  auto callback = luab::Stack<std::function<void(int, std::string)>>::Read(L(), -1);
  lua_pop(L(), 1);
  callback(5, "five");
  EXPECT_EQ(Eval<std::string>("calls[1]"), "5|five");

  lua_pushnil(L());
  EXPECT_FALSE(luab::Stack<std::function<void()>>::Read(L(), -1));
  lua_pop(L(), 1);

  // And host callables become script functions.
  std::function<int(int)> triple = [](int x) { return 3 * x; };
  luab::Stack<std::function<int(int)>>::Push(L(), triple);
  lua_setglobal(L(), "triple");
  EXPECT_EQ(Eval<int>("triple(14)"), 42);
}

}  // namespace

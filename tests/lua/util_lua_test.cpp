// The utility class from scripts, and the Lua-call family from host code and from scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/io/file_util.h"
#include "lua_host_fixture.h"
#include "managers/util.h"

namespace lua_host_test {
namespace {

using host::LuaBytes;
using host::Util;

// Describes the arguments it receives: "n=2 number:1 string:a\0b" style.
constexpr const char* kDescribe = R"(
local function describe(...)
  local out = { "n=" .. select("#", ...) }
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    local t = type(v)
    if t == "string" then
      v = v:gsub("[^%w%p ]", function(c) return "\\" .. c:byte() end)
      table.insert(out, "string:" .. v)
    elseif t == "nil" then
      table.insert(out, "nil")
    else
      table.insert(out, t .. ":" .. tostring(v))
    end
  end
  return table.concat(out, " ")
end
a = { b = function(...) last = describe(...) end }
function echo(x) return x end
function concat(x, y) return tostring(x) .. "|" .. tostring(y) end
function broken() error("broken inside") end
)";

// Each test gets its own started host with the kDescribe helpers loaded: a.b records its arguments
// in the global "last", while echo, concat and broken return or fail in a known way. Checks
// written in Lua use assert, which makes the chunk, and with it Run, fail.
class UtilLuaTest : public LuaHostTest {
 protected:
  UtilLuaTest() {
    // An empty main is enough, but it must exist: a script without one costs an error line, and
    // several tests here expect Errors() to be empty. It must also be written before Pack bundles
    // the source folder.
    Script("main.lua", "function main() end");
    Pack();
    StartHost();
    Run(kDescribe);
  }
  std::string Last() { return Eval<std::string>("last"); }
};

TEST_F(UtilLuaTest, CallLuaFunctionPassesEachArgumentKind) {
  engine::SceneObject* go = engine::SceneObject::Create("Hero");
  const std::string text = "a text longer than the small-string buffer";
  // The zero byte shows that the length travels with the data. describe() writes a byte that is no
  // letter, digit, punctuation or space as a backslash and its decimal value, so 0x00, 0xff, 'A'
  // is seen as \0\255A.
  const LuaBytes bytes{{0x00, 0xff, 'A'}};
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string seen;
  };
  // The numbers print exactly: 2^40 = 1099511627776 needs more than 32 bits but is exact as a
  // double, and 0.5 and 2.25 are exact in binary. A nullptr counts as one nil argument (n=1),
  // unlike a call without arguments (n=0).
  const Case cases[] = {
      {"none", [] { Util::CallLuaFunction("a.b"); }, "n=0"},
      {"nil", [] { Util::CallLuaFunction("a.b", nullptr); }, "n=1 nil"},
      {"bool", [] { Util::CallLuaFunction("a.b", true); }, "n=1 boolean:true"},
      {"int", [] { Util::CallLuaFunction("a.b", -42); }, "n=1 number:-42"},
      {"int64", [] { Util::CallLuaFunction("a.b", int64_t{1} << 40); }, "n=1 number:1099511627776"},
      {"float", [] { Util::CallLuaFunction("a.b", 0.5f); }, "n=1 number:0.5"},
      {"double", [] { Util::CallLuaFunction("a.b", 2.25); }, "n=1 number:2.25"},
      {"literal", [] { Util::CallLuaFunction("a.b", "lit"); }, "n=1 string:lit"},
      {"string", [&] { Util::CallLuaFunction("a.b", text); }, "n=1 string:" + text},
      {"view", [] { Util::CallLuaFunction("a.b", std::string_view("vi")); }, "n=1 string:vi"},
      {"bytes", [&] { Util::CallLuaFunction("a.b", bytes); }, "n=1 string:\\0\\255A"},
      {"byte vector", [] { Util::CallLuaFunction("a.b", std::vector<uint8_t>{'x', 0}); }, "n=1 string:x\\0"},
      {"object", [&] { Util::CallLuaFunction("a.b", go); }, "n=1 userdata:SceneObject: Hero"},
      {"two", [] { Util::CallLuaFunction("a.b", "id", "payload"); }, "n=2 string:id string:payload"},
      {"three", [&] { Util::CallLuaFunction("a.b", 1, false, go); },
       "n=3 number:1 boolean:false userdata:SceneObject: Hero"},
  };
  for (const Case& c : cases) {
    // Clearing the record first keeps a call that never reaches a.b from passing on what the
    // previous case left behind.
    Run("last = nil");
    c.call();
    EXPECT_EQ(Last(), c.seen) << c.name;
  }
  EXPECT_EQ(Errors(), "");
}

TEST_F(UtilLuaTest, InvokeLuaFunctionConvertsTheFirstResult) {
  EXPECT_EQ(Util::InvokeLuaFunction<std::string>("concat", "x", 2), "x|2");
  EXPECT_EQ(Util::InvokeLuaFunction<std::string>("echo", std::string("same")), "same");
  EXPECT_EQ(Util::InvokeLuaFunction<int>("echo", 41), 41);
  EXPECT_EQ(Util::InvokeLuaFunction<double>("echo", 2.5), 2.5);
  EXPECT_TRUE(Util::InvokeLuaFunction<bool>("echo", true));
  // A result of another kind gives the default.
  EXPECT_EQ(Util::InvokeLuaFunction<std::string>("echo", 5), "");
  // Lua's own arithmetic would turn "5" into 5, but the result type has to match here, so a
  // numeric string still gives 0.
  EXPECT_EQ(Util::InvokeLuaFunction<int>("echo", "5"), 0);
  EXPECT_EQ(Errors(), "");
}

TEST_F(UtilLuaTest, MissingOrFailingFunctionsGiveTheDefault) {
  // The first name fails at its table, the second at the last part of its path. Either way one
  // line is logged below error level, which is why Errors() stays empty.
  EXPECT_EQ(Util::InvokeLuaFunction<int>("nowhere.fn", 1), 0);
  Util::CallLuaFunction("a.nothing");
  EXPECT_EQ(log.Count("Lua function not found: nowhere.fn"), 1);
  EXPECT_EQ(log.Count("Lua function not found: a.nothing"), 1);
  EXPECT_EQ(Errors(), "");

  // A function that exists but raises is different: each of the two calls logs an error line with
  // a traceback, and the typed call returns an empty string.
  EXPECT_EQ(Util::InvokeLuaFunction<std::string>("broken", 1), "");
  Util::CallLuaFunction("broken");
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("broken inside"), std::string::npos);
  EXPECT_NE(errors[0].find("stack traceback:"), std::string::npos);
  // The stack is left as it was: later calls work.
  EXPECT_EQ(lua_gettop(L()), 0);
  EXPECT_EQ(Util::InvokeLuaFunction<std::string>("concat", 1, 2), "1|2");
}

TEST_F(UtilLuaTest, ScriptsCallFunctionsByNameToo) {
  // A fourth argument raises an error in the calling script, which pcall catches, whereas a
  // failure inside the called function is logged and comes back as nil.
  Run(R"(
    Util.CallLuaFunction("a.b", 1, "x", true)
    assert(last == "n=3 number:1 string:x boolean:true", last)
    Util.CallLuaFunction("a.b")
    assert(last == "n=0", last)
    assert(Util.InvokeLuaFunction("concat", "p", "q") == "p|q")
    assert(Util.InvokeLuaFunction("echo", {}) ~= nil)
    -- A failure inside is logged, and the caller goes on with nil.
    assert(Util.InvokeLuaFunction("broken") == nil)
    assert(Util.InvokeLuaFunction("missing.fn", 1) == nil)
    local ok, err = pcall(Util.CallLuaFunction, "a.b", 1, 2, 3, 4)
    assert(not ok and err:find("at most 3 arguments"), err)
    -- From inside a coroutine as well.
    coroutine.wrap(function() Util.CallLuaFunction("a.b", "co") end)()
    assert(last == "n=1 string:co", last)
  )");
  // Only "broken" counts here: the missing function is logged at a lower level, and the error
  // about too many arguments was caught by the script.
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u) << Errors();
  EXPECT_EQ(log.Count("Lua function not found: missing.fn"), 1);
}

TEST_F(UtilLuaTest, LoggingFollowsTheLoggerSwitch) {
  Run(R"(Util.Log("shown") Util.LogWarning("warned") Util.LogError("failed"))");
  // The switch silences Log only; warnings and errors still get through.
  AppConst::IsLogger = false;
  Run(R"(Util.Log("hidden") Util.LogWarning("warned off") Util.LogError("failed off"))");
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "shown"));
  EXPECT_FALSE(log.Has("hidden"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "warned off"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "failed off"));

  // The switch is still off at this point, so this also shows that LogFile ignores it. Each call
  // appends its text and a newline.
  Run(R"(Util.LogFile("first") Util.LogFile("second"))");
  EXPECT_EQ(engine::ReadAllText(dataDir / "log.txt").value_or(""), "first\nsecond\n");
}

TEST_F(UtilLuaTest, SceneObjectLookupsAndChildren) {
  engine::SceneObject* parent = engine::SceneObject::Create("Parent");
  engine::SceneObject::Create("Template");
  // Child takes a scene object or a transform and gives nil for a nil parent. Peer searches among
  // the children of the object's parent, so an object can find itself. Before ClearChild, A holds
  // two children: B and the copy of Template.
  Run(R"(
    local parent = SceneObject.Find("Parent")
    local a = SceneObject.New("A")
    a.transform:SetParent(parent.transform, false)
    local b = SceneObject.New("B")
    b.transform:SetParent(a.transform, false)
    assert(Util.Find(parent.transform, "A/B") == b.transform)
    assert(Util.Find(parent.transform, "A/C") == nil)
    assert(Util.Child(parent, "A") == a and Util.Child(parent.transform, "A/B") == b)
    assert(Util.Child(nil, "A") == nil)
    assert(Util.Peer(a, "A") == a and Util.Peer(b.transform, "B") == b)
    local copy = Util.AddChild(a.transform, SceneObject.Find("Template"))
    assert(copy.transform.parent == a.transform and copy.name ~= nil)
    Util.ClearChild(a)
  )");
  // A frame is stepped before counting, so children whose removal waits for the end of the frame
  // are gone too. A itself must survive.
  Step();
  engine::Transform* a = parent->transform()->Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->childCount(), 0);
}

TEST_F(UtilLuaTest, FilesAndDigests) {
  const std::string file = (dataDir / "f.txt").string();
  ASSERT_TRUE(engine::WriteFileAtomic(file, "abc"));
  // Long brackets keep backslashes in a path from being read as escapes.
  Run("file = [[" + file + "]] folder = [[" + (dataDir / "x/y").string() + "]]");
  // The plain flag in err:find matters because parentheses are special in Lua patterns.
  // CreateFolder has to make both levels, x and x/y.
  Run(R"(
    assert(Util.MD5("") == "d41d8cd98f00b204e9800998ecf8427e")
    assert(Util.MD5File(file) == "900150983cd24fb0d6963f7d28e17f72")
    assert(Util.GetFileSize(file) == 3)
    assert(Util.GetFileText(file) == "abc")
    Util.CreateFolder(folder)
    local ok, err = pcall(Util.MD5File, file .. ".missing")
    assert(not ok and err:find("md5file() fail, error:", 1, true), err)
    assert(not pcall(Util.GetFileSize, file .. ".missing"))
  )");
  EXPECT_TRUE(std::filesystem::is_directory(dataDir / "x/y"));
}

TEST_F(UtilLuaTest, TimeNumbersRandomAndText) {
  // Int rounds halves to the even neighbour (2.5 gives 2, 3.5 gives 4), and Float rounds to two
  // decimals (2.999 gives 3). RandomInt excludes its upper bound, except that equal bounds return
  // that value. StrInsert counts characters, not bytes: "ä" takes two bytes in UTF-8, so a byte
  // offset of 1 would split it.
  Run(R"(
    assert(Util.GetTime() == 1700000000000)
    assert(Util.GetTimestamp() == 1700000000000)
    assert(Util.Int(2.5) == 2 and Util.Int(3.5) == 4 and Util.Int(nil) == 0 and Util.Int("12") == 12)
    assert(Util.Int(true) == 1 and Util.Long("-9000000000") == -9000000000)
    assert(math.abs(Util.Float(1.2345) - 1.23) < 1e-6 and Util.Float(2.999) == 3)
    assert(Util.RandomInt(3, 3) == 3)
    local r = Util.RandomInt(1, 4)
    assert(r >= 1 and r < 4)
    assert(Util.Random(2, 2) == 2)
    assert(Util.StrInsert(1, "ac", "b") == "abc")
    assert(Util.StrInsert(1, "äc", "b") == "äbc")
  )");
  // Conversion and range errors become Lua errors that a script can catch.
  struct Bad {
    const char* call;
    // An empty fragment is found in any message, so such a case checks only that the call fails.
    const char* fragment;
  };
  // 3e10 is a valid number but exceeds the 32-bit maximum of 2147483647, while a table is refused
  // as an argument before any conversion.
  for (const Bad& b : {Bad{"Util.Int('x')", "is not a number"}, Bad{"Util.Int(3e10)", "out of range"},
                       Bad{"Util.Long('')", "is not a number"}, Bad{"Util.Int({})", "bad argument #1 to 'Int'"},
                       Bad{"Util.StrInsert(9, 'ab', 'c')", ""}}) {
    Run(std::string("ok, err = pcall(function() return ") + b.call + " end)");
    EXPECT_FALSE(Eval<bool>("ok")) << b.call;
    EXPECT_NE(Eval<std::string>("tostring(err)").find(b.fragment), std::string::npos)
        << b.call << ": " << Eval<std::string>("tostring(err)");
  }
  EXPECT_EQ(Errors(), "");
}

TEST_F(UtilLuaTest, DeviceOperations) {
  // A carrier connection counts as available but not as Wi-Fi. Both names are properties, read
  // without a call, and assigning to one raises an error.
  eng().app().internetReachability = engine::NetworkReachability::ViaCarrierDataNetwork;
  EXPECT_TRUE(Eval<bool>("Util.NetAvailable and not Util.IsWifi"));
  eng().app().internetReachability = engine::NetworkReachability::NotReachable;
  EXPECT_TRUE(Eval<bool>("not Util.NetAvailable and not Util.IsWifi"));
  Run("ok, err = pcall(function() Util.IsWifi = true end)");
  EXPECT_FALSE(Eval<bool>("ok"));

  // The table has weak keys and nothing else refers to its one key, so a full collection drops the
  // entry. An empty table afterwards proves that ClearMemory ran Lua's collector.
  Run(R"(garbage = setmetatable({}, {__mode = "k"}) garbage[{}] = true Util.ClearMemory())");
  EXPECT_TRUE(Eval<bool>("next(garbage) == nil"));
  Run(R"(Util.PlayMovie("intro.mp4") Util.CopyText("copied"))");
  EXPECT_TRUE(Util::IsMoviePlaying());
}

}  // namespace
}  // namespace lua_host_test

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/bridge_fixture.h"
#include "engine/core/engine.h"
#include "lua/bridge/lua_class.h"

using bridge_test::BridgeTest;
using bridge_test::ScopedNameMapper;
using testing::HasSubstr;

namespace {

class Shape : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "Shape"; }
  int Grow(int by) { return sides += by; }
  float area() const { return mArea; }
  void set_area(float a) { mArea = a; }
  std::string kind() const { return "shape"; }
  void Fail() { throw std::runtime_error("shape failed"); }
  static int Made() { return 3; }

  int sides = 0;
  std::string label;
  engine::Vector3 where;
  std::function<void(int)> onChange;

 private:
  float mArea = 0;
};

class Square : public Shape {
 public:
  const char* TypeName() const override { return "Square"; }
  float side = 1;
  float Diagonal() const { return side * 1.5f; }
};

// A class that is not an engine object: scripts hold it by shared ownership.
class Bag {
 public:
  Bag& Put(int v) {
    items.push_back(v);
    return *this;
  }
  int count() const { return static_cast<int>(items.size()); }
  std::vector<int> items;
};

int gProbeDestroyed = 0;
struct Probe {
  ~Probe() { ++gProbeDestroyed; }
};

int gLevel = 4;

void Bind(lua_State* L) {
  luab::Class<Shape>(L, "Shape")
      .Method("Grow", &Shape::Grow)
      .Method("Fail", &Shape::Fail)
      .Method("Scale", [](Shape& s, double f) { return "number " + std::to_string(static_cast<int>(s.sides * f)); })
      .Method("Scale", [](Shape&, const std::string& how) { return "named " + how; })
      .Method("Scale", [](Shape&, double x, double y) { return "pair " + std::to_string(static_cast<int>(x * y)); })
      .Method("Throw", [](Shape&, const std::string& text) -> int {
        Probe probe;
        throw std::runtime_error("thrown: " + text);
      })
      .Method("MoveBy", [](Shape& s, engine::Vector3 d) {
        s.where = s.where + d;
        return s.where;
      })
      .Method("Tint", [](Shape&, engine::Color c) { return c; })
      .Method("Bytes", [](Shape&, const std::vector<uint8_t>& in) {
        std::vector<uint8_t> out(in.rbegin(), in.rend());
        out.push_back(0);
        return out;
      })
      .Method("Self", [](Shape& s) -> Shape* { return &s; })
      .Method("Notify", [](Shape& s, int v) {
        if (s.onChange) s.onChange(v);
      })
      .Property("area", &Shape::area, &Shape::set_area)
      .Property("kind", &Shape::kind)
      .Property("onChange", [](Shape& s) { return s.onChange; },
                [](Shape& s, std::function<void(int)> f) { s.onChange = std::move(f); })
      .Field("sides", &Shape::sides)
      .Field("label", &Shape::label)
      .Static("Made", &Shape::Made)
      .StaticVar("level", &gLevel)
      .Constant("MaxSides", 12);
  luab::Class<Square, Shape>(L, "Square")
      .Method("Diagonal", &Square::Diagonal)
      .Field("side", &Square::side);
  luab::Class<Bag>(L, "Bag")
      .Static("New", [] { return std::make_shared<Bag>(); })
      .Static("CountOf", [](const Bag& bag) { return bag.count(); })
      .Method("Put", &Bag::Put)
      .Property("count", &Bag::count);
  luab::Module(L, "Geometry")
      .Function("Sum", [](int a, int b) { return a + b; })
      .Function("Make", [](const std::string& name) { return engine::SceneObject::Create(name)->AddComponent<Square>(); })
      .Constant("Pi", 3.25)
      .Variable("level", &gLevel);
}

class LuaClassTest : public BridgeTest {
 protected:
  LuaClassTest() {
    Bind(L());
    shape = engine::SceneObject::Create("s")->AddComponent<Shape>();
    square = engine::SceneObject::Create("q")->AddComponent<Square>();
    SetGlobal("shape", shape);
    SetGlobal("square", square);
  }
  void SetGlobal(const char* name, engine::Object* object) {
    luab::Push(L(), object);
    lua_setglobal(L(), name);
  }
  Shape* shape;
  Square* square;
};

TEST_F(LuaClassTest, MethodsPropertiesAndFields) {
  EXPECT_EQ(Eval<int>("shape:Grow(2)"), 2);
  EXPECT_EQ(shape->sides, 2);
  Run("shape.area = 1.5; shape.sides = 7; shape.label = 'tri'");
  EXPECT_FLOAT_EQ(shape->area(), 1.5f);
  EXPECT_EQ(shape->sides, 7);
  EXPECT_EQ(shape->label, "tri");
  EXPECT_EQ(Eval<double>("shape.area"), 1.5);
  EXPECT_EQ(Eval<std::string>("shape.kind"), "shape");
  EXPECT_EQ(Eval<std::string>("tostring(shape.nothing)"), "nil");
  EXPECT_THAT(ErrorOf("shape.kind = 'x'"), HasSubstr("chunk:1: property 'kind' of Shape is read-only"));
  EXPECT_THAT(ErrorOf("shape.whatever = 1"), HasSubstr("attempt to set unknown member 'whatever' of Shape"));
  EXPECT_EQ(Eval<std::string>("tostring(shape)"), "Shape: s");
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaClassTest, OverloadsAreChosenByCountAndKind) {
  shape->sides = 3;
  EXPECT_EQ(Eval<std::string>("shape:Scale(2)"), "number 6");
  EXPECT_EQ(Eval<std::string>("shape:Scale('big')"), "named big");
  EXPECT_EQ(Eval<std::string>("shape:Scale(3, 4)"), "pair 12");
  EXPECT_THAT(ErrorOf("shape:Scale(true)"), HasSubstr("no overload of 'Scale' takes (boolean)"));
  EXPECT_THAT(ErrorOf("shape:Scale(1, 'x')"), HasSubstr("no overload of 'Scale' takes (number, string)"));
}

TEST_F(LuaClassTest, DerivedClassesReachBaseMembers) {
  EXPECT_EQ(Eval<int>("square:Grow(4)"), 4);
  Run("square.side = 2; square.area = 4");
  EXPECT_FLOAT_EQ(square->side, 2);
  EXPECT_FLOAT_EQ(square->area(), 4);
  EXPECT_EQ(Eval<double>("square:Diagonal()"), 3.0);
  EXPECT_EQ(Eval<int>("Square.Made()"), 3);    // statics are inherited
  EXPECT_EQ(Eval<int>("Square.MaxSides"), 12);  // and so are constants
  EXPECT_THAT(ErrorOf("shape:Diagonal()"), HasSubstr("attempt to call method 'Diagonal'"));
  // A Shape* that points at a Square reaches the script as a Square.
  EXPECT_EQ(Eval<std::string>("tostring(square:Self())"), "Square: q");
  Run("made = Geometry.Make('m')");
  EXPECT_EQ(Eval<double>("made:Diagonal()"), 1.5);
  // Base-class methods check self against the base class.
  EXPECT_EQ(Eval<int>("Shape.Grow(square, 1)"), 5);
  EXPECT_THAT(ErrorOf("Square.Diagonal(shape)"), HasSubstr("bad self to 'Diagonal' (Square expected, got Shape)"));
}

TEST_F(LuaClassTest, StaticsConstantsAndModules) {
  EXPECT_EQ(Eval<int>("Shape.Made()"), 3);
  EXPECT_EQ(Eval<int>("Shape.MaxSides"), 12);
  EXPECT_EQ(Eval<int>("Shape.level"), 4);
  Run("Shape.level = 9");
  EXPECT_EQ(gLevel, 9);
  EXPECT_EQ(Eval<int>("Geometry.level"), 9);
  Run("Geometry.level = 4");
  EXPECT_EQ(gLevel, 4);
  EXPECT_EQ(Eval<int>("Geometry.Sum(40, 2)"), 42);
  EXPECT_EQ(Eval<double>("Geometry.Pi"), 3.25);
}

TEST_F(LuaClassTest, ArgumentErrorsNameTheFunction) {
  EXPECT_THAT(ErrorOf("shape:Grow('x')"), HasSubstr("chunk:1: bad argument #1 to 'Grow' (number expected, got string)"));
  EXPECT_THAT(ErrorOf("shape:Grow(2^40)"), HasSubstr("bad argument #1 to 'Grow' (number out of range)"));
  EXPECT_THAT(ErrorOf("Shape.Grow(5, 1)"), HasSubstr("bad self to 'Grow' (Shape expected, got number)"));
  EXPECT_THAT(ErrorOf("shape.Grow()"), HasSubstr("bad self to 'Grow' (Shape expected, got no value)"));
  EXPECT_THAT(ErrorOf("Geometry.Sum(1)"), HasSubstr("bad argument #2 to 'Sum' (number expected, got no value)"));
  EXPECT_THAT(ErrorOf("Geometry.Sum(1, nil)"), HasSubstr("bad argument #2 to 'Sum' (number expected, got nil)"));
  EXPECT_THAT(ErrorOf("shape.sides = 'many'"), HasSubstr("bad argument #1 to 'sides' (number expected, got string)"));
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaClassTest, ExceptionInABindingBecomesALuaError) {
  gProbeDestroyed = 0;
  Run("ok, err = pcall(shape.Throw, shape, 'bad input')");
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_THAT(Eval<std::string>("err"), HasSubstr("thrown: bad input"));
  EXPECT_EQ(gProbeDestroyed, 1);  // the C++ frame unwound normally
  EXPECT_THAT(ErrorOf("shape:Fail()"), HasSubstr("chunk:1: shape failed"));
  Run("after = shape:Grow(1)");  // the state goes on
  EXPECT_EQ(Eval<int>("after"), 1);
}

TEST_F(LuaClassTest, DestroyedObjectGivesAClearError) {
  engine::DestroyImmediate(shape->sceneObject());
  EXPECT_THAT(ErrorOf("shape:Grow(1)"), HasSubstr("chunk:1: attempt to use a destroyed Shape"));
  EXPECT_THAT(ErrorOf("local a = shape.area"), HasSubstr("chunk:1: attempt to use a destroyed Shape"));
  EXPECT_THAT(ErrorOf("shape.sides = 3"), HasSubstr("attempt to use a destroyed Shape"));
  EXPECT_THAT(ErrorOf("Shape.Grow(shape, 1)"), HasSubstr("attempt to use a destroyed Shape"));
  EXPECT_EQ(Eval<std::string>("tostring(shape)"), "Shape: destroyed");
}

TEST_F(LuaClassTest, DeferredDestroyTakesEffectAtTheEndOfTheFrame) {
  engine::Destroy(square->sceneObject());
  EXPECT_EQ(Eval<int>("square:Grow(1)"), 1);  // still there this frame
  Step();
  EXPECT_THAT(ErrorOf("square:Diagonal()"), HasSubstr("attempt to use a destroyed Square"));
}

TEST_F(LuaClassTest, OneProxyPerObject) {
  SetGlobal("again", shape);
  EXPECT_TRUE(Eval<bool>("rawequal(again, shape)"));
  EXPECT_TRUE(Eval<bool>("rawequal(shape:Self(), shape)"));
  Run("keyed = {[shape] = 'found'}");
  EXPECT_EQ(Eval<std::string>("keyed[again]"), "found");
  // A collected proxy is made anew on the next push, and it still works.
  Run("shape, again, keyed = nil, nil, nil; collectgarbage(); collectgarbage()");
  SetGlobal("shape", shape);
  EXPECT_EQ(Eval<int>("shape:Grow(2)"), 2);
}

TEST_F(LuaClassTest, ValuesCrossAsTables) {
  EXPECT_EQ(Eval<engine::Vector3>("shape:MoveBy({x = 1, y = 2})"), engine::Vector3(1, 2, 0));
  EXPECT_EQ(Eval<engine::Vector3>("shape:MoveBy({1, 1, 1})"), engine::Vector3(2, 3, 1));
  EXPECT_EQ(Eval<double>("shape:MoveBy({}).z"), 1.0);
  EXPECT_EQ(Eval<engine::Color>("shape:Tint({r = 1, g = 0.5, b = 0})"), engine::Color(1, 0.5f, 0, 1));
  EXPECT_THAT(ErrorOf("shape:MoveBy(3)"), HasSubstr("bad argument #1 to 'MoveBy' (Vector3 expected, got number)"));
  // Byte buffers are Lua strings with every byte kept.
  Run("b = shape:Bytes('a\\0b')");
  EXPECT_EQ(Eval<int>("#b"), 4);
  EXPECT_EQ(Eval<std::string>("string.format('%d %d %d %d', b:byte(1, 4))"), "98 0 97 0");
}

TEST_F(LuaClassTest, ScriptCallbacksCanBeStoredOnObjects) {
  Run("got = {}; shape.onChange = function(v) got[#got + 1] = v end");
  ASSERT_TRUE(shape->onChange);
  shape->onChange(5);
  shape->onChange(6);
  EXPECT_EQ(Eval<std::string>("table.concat(got, ',')"), "5,6");
  EXPECT_EQ(Eval<std::string>("type(shape.onChange)"), "function");
  Run("shape.onChange = nil");
  EXPECT_FALSE(shape->onChange);
}

TEST_F(LuaClassTest, CallbacksFiredFromInsideACoroutineRunOnTheMainThread) {
  Run(R"(
    got = {}
    shape.onChange = function(v)
      if v < 0 then error('negative') end
      got[#got + 1] = v
    end
    co = coroutine.create(function()
      shape:Notify(1)
      shape:Notify(-1)  -- the callback's error is logged; the coroutine goes on
      local x = coroutine.yield('paused')
      shape:Notify(x)
      return 'finished'
    end)
    ok1, r1 = coroutine.resume(co)
    ok2, r2 = coroutine.resume(co, 3)
  )");
  EXPECT_EQ(Eval<std::string>("table.concat(got, ',')"), "1,3");
  EXPECT_EQ(Eval<std::string>("tostring(ok1) .. r1 .. tostring(ok2) .. r2"), "truepausedtruefinished");
  EXPECT_EQ(log.Count("negative"), 1);
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaClassTest, SharedClassesLiveWhileScriptsHoldThem) {
  Run("bag = Bag.New(); same = bag:Put(1):Put(2)");
  EXPECT_EQ(Eval<int>("bag.count"), 2);
  EXPECT_TRUE(Eval<bool>("rawequal(bag, same)"));  // chaining hands back the same proxy
  EXPECT_EQ(Eval<int>("Bag.CountOf(bag)"), 2);
  EXPECT_THAT(ErrorOf("Bag.CountOf(shape)"), HasSubstr("bad argument #1 to 'CountOf' (Bag expected, got Shape)"));
  EXPECT_THAT(ErrorOf("shape:Grow(bag)"), HasSubstr("number expected, got Bag"));
  lua_getglobal(L(), "bag");
  std::shared_ptr<Bag> held = luab::Stack<std::shared_ptr<Bag>>::Read(L(), -1);
  lua_pop(L(), 1);
  Run("bag, same = nil, nil; collectgarbage(); collectgarbage()");
  EXPECT_EQ(held->count(), 2);  // the host's share keeps it

  // A raw pointer to one that scripts do not hold cannot be handed over.
  Bag loose;
  EXPECT_FALSE(lua.GetFunction("tostring").Call(&loose));
  EXPECT_EQ(log.Count("a Bag that scripts do not hold cannot be handed over by pointer"), 1);
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaClassTest, HandWrittenFunctionsUseTheTypedSelfCheck) {
  luab::Class<Shape>(L(), "Shape").RawMethod("Sides", [](lua_State* L) -> int {
    Shape* self = luab::CheckSelf<Shape>(L, 1);
    lua_pushinteger(L, self->sides);
    return 1;
  });
  shape->sides = 5;
  EXPECT_EQ(Eval<int>("shape:Sides()"), 5);
  EXPECT_EQ(Eval<int>("square:Sides()"), 0);
  EXPECT_THAT(ErrorOf("Shape.Sides(Bag.New())"), HasSubstr("bad self (Shape expected, got Bag)"));
  engine::DestroyImmediate(shape);
  EXPECT_THAT(ErrorOf("shape:Sides()"), HasSubstr("attempt to use a destroyed Shape"));
}

TEST(LuaClassNames, MapperRenamesFunctionsAndVariablesButNotClasses) {
  testing_support::LogCapture log;
  ScopedNameMapper mapper([](const std::string& name) { return name == "Grow" ? "g1" : "m_" + name; });
  luab::LuaState lua;
  lua.OpenLibs();
  lua.RegisterWaitFunctions();
  Bind(lua.L());
  ASSERT_TRUE(lua.DoString(R"(
    assert(Shape and Square and Bag and Geometry, "class and module names stay")
    assert(Shape.g1 and Shape.Grow == nil)
    assert(Shape.m_Made() == 3 and Shape.Made == nil)
    assert(Shape.m_MaxSides == 12 and Shape.m_level ~= nil)
    assert(Geometry.m_Sum(1, 2) == 3 and Geometry.m_Pi and Geometry.m_level)
    assert(m_WaitForSeconds and m_Yield and WaitForSeconds == nil)
  )")) << log.texts(engine::LogLevel::Error).front();
}

#ifndef NDEBUG
TEST(LuaBinding, DebugBuildsCatchAStackImbalance) {
  testing_support::LogCapture log;
  luab::LuaState lua;
  lua.OpenLibs();
  luab::detail::Binding b;
  b.name = "Leaky";
  luab::detail::Overload ov;
  ov.call = [](lua_State* L, const void*) -> int {
    lua_pushinteger(L, 1);
    lua_pushinteger(L, 2);
    return 1;  // claims one result but leaves two
  };
  b.overloads.push_back(ov);
  luab::detail::PushBinding(lua.L(), std::move(b));
  lua_setglobal(lua.L(), "Leaky");
  EXPECT_FALSE(lua.DoString("Leaky()"));
  EXPECT_EQ(log.Count("Lua stack imbalance in 'Leaky': 1 results, stack grew by 2"), 1);
}
#endif

}  // namespace

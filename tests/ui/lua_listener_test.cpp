/*
 * Checks how a LuaListener lets go of its script handles, once when its object is destroyed from
 * outside and once when its own click handle destroys it.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "ui/lua_listener.h"
#include "ui_kit_fixture.h"

using namespace engine;

namespace {

class LuaListenerTest : public ui_kit_test::KitTest {};

TEST_F(LuaListenerTest, DestroyCallsOnDestroyOnceBeforeReleasingTheHandles) {
  auto* go = SceneObject::Create("Panel", nullptr, true);
  SetGlobal("GO", go);
  Run(R"(
    L = LuaListener.Get(GO, 'bye')
    L.onStart = function() end
    L.onClick = function() end
    calls = 0
    L.onDestroy = function(d)
      calls = calls + 1
      seen = d
      stillSet = L.onStart ~= nil and L.onClick ~= nil and L.onDestroy ~= nil
    end
  )");
  Step();
  auto* listener = go->GetComponent<host::LuaListener>();
  // The copies outlive the component and let the test see the release: they turn invalid once the
  // listener has let go, while stillSet shows that all three handles were present during
  // onDestroy.
  luab::LuaFunction start = listener->onStart, click = listener->onClick, destroy = listener->onDestroy;
  eng().Destroy(go);
  Step();
  EXPECT_EQ(Eval<int>("calls"), 1);
  EXPECT_EQ(Eval<std::string>("seen"), "bye");
  EXPECT_TRUE(Eval<bool>("stillSet"));
  EXPECT_FALSE(start.IsValid());
  EXPECT_FALSE(click.IsValid());
  EXPECT_FALSE(destroy.IsValid());
}

TEST_F(LuaListenerTest, AListenerDestroyedByItsOwnClickHandleIsSafe) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* go = MakeImage(canvas->transform(), "Close", 0, 0, 100, 100)->sceneObject();
  SetGlobal("GO", go);
  Run(R"(
    L = LuaListener.Get(GO, 1)
    L.onClick = function(o) Object.DestroyImmediate(L) end
    L.onDestroy = function(d) destroyed = d end
  )");
  // The listener disappears while its click call is still running. Its onDestroy must still
  // receive the data 1, and the scene object itself remains.
  Click({50, 50});
  EXPECT_EQ(go->GetComponent<host::LuaListener>(), nullptr);
  EXPECT_EQ(Eval<int>("destroyed"), 1);
}

}  // namespace

/*
 * Drives engine objects from Lua through the registered bindings and checks the result on the C++
 * side or in the log. Each test gets its own Lua state with the standard libraries and all
 * bindings, on top of the engine fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_state.h"
#include "support/engine_fixture.h"

namespace {

class EngineBindingsTest : public testing_support::EngineTest {
 protected:
  EngineBindingsTest() {
    state.OpenLibs();
    luab::RegisterAllBindings(state.L());
  }
  // As a member of the derived class, the state is destroyed before the engine fixture beneath it.
  luab::LuaState state;
};

TEST_F(EngineBindingsTest, ScriptsBuildAndWalkTheObjectTree) {
  ASSERT_TRUE(state.DoString(R"(
    local root = SceneObject.New("root")
    local child = SceneObject.New("child")
    child.transform:SetParent(root.transform, false)
    child.transform.localPosition = {x = 1, y = 2, z = 0}
    assert(root.transform:Find("child").sceneObject.name == "child")
    assert(root.transform.childCount == 1)
    child:SetActive(false)
    assert(not child.activeInHierarchy)
    Object.Destroy(child)
  )"));
  // Object.Destroy takes effect with the frame step, so the child is counted only afterwards;
  // DestroyImmediate in the next test needs no step.
  Step();
  engine::SceneObject* root = eng().Find("root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(EngineBindingsTest, DestroyedObjectGivesAnErrorNamingItsType) {
  ASSERT_TRUE(state.DoString("gone = SceneObject.New('gone'); Object.DestroyImmediate(gone)"));
  EXPECT_FALSE(state.DoString("local n = gone.name"));
  EXPECT_EQ(log.Count("destroyed SceneObject"), 1);
}

TEST_F(EngineBindingsTest, TimeAndApplicationAreReadable) {
  Step(0.25);
  ASSERT_TRUE(state.DoString("assert(math.abs(Time.deltaTime - 0.25) < 1e-6); Application.Quit()"));
  EXPECT_TRUE(eng().app().quitRequested);
}

}  // namespace

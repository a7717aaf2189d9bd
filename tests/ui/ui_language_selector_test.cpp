#include "support/facade_support.h"
#include "ui/ui_language_selector.h"

#include <gtest/gtest.h>

#include "app/app_facade.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class UILanguageSelectorTest : public testing_support::EngineTest {
 protected:
  UILanguageSelectorTest() {
    testing_support::StartFacadeWithoutRoad(engine::SceneObject::Create("Main"));
    lua = AppFacade::Instance().AddManager<LuaManager>();
    EXPECT_TRUE(lua->state()->DoString(R"(
      calls = 0
      lang_mgr = {}
      function lang_mgr.get_one(module, index)
        calls = calls + 1
        if module == "none" then return nil end
        if module == "empty" then return "" end
        return module .. "#" .. index
      end
    )"));
  }
  ~UILanguageSelectorTest() override { AppFacade::ResetForTesting(); }

  std::string TextAfterFirstFrame(const std::string& module, int index) {
    auto* o = engine::SceneObject::Create("Label", nullptr, true);
    auto* text = o->AddComponent<engine::Text>();
    text->set_text("editor text");
    auto* selector = o->AddComponent<UILanguageSelector>();
    selector->module = module;
    selector->index = index;
    Step();
    return text->text();
  }
  int CallsValue() {
    lua->state()->PushGlobal("calls");
    int n = static_cast<int>(lua_tonumber(lua->state()->L(), -1));
    lua_pop(lua->state()->L(), 1);
    return n;
  }

  LuaManager* lua;
};

TEST_F(UILanguageSelectorTest, AsksTheScriptsWithModuleAndIndex) {
  EXPECT_EQ(TextAfterFirstFrame("shop", 3), "shop#3");
  EXPECT_EQ(CallsValue(), 1);
}

TEST_F(UILanguageSelectorTest, KeepsTheEditorTextWithoutAnAnswer) {
  EXPECT_EQ(TextAfterFirstFrame("none", 1), "editor text");
  EXPECT_EQ(TextAfterFirstFrame("empty", 1), "");  // an empty string is an answer
  EXPECT_EQ(CallsValue(), 2);
}

TEST_F(UILanguageSelectorTest, AnEmptyModuleMakesNoCall) {
  EXPECT_EQ(TextAfterFirstFrame("", 1), "editor text");
  EXPECT_EQ(CallsValue(), 0);
}

TEST_F(UILanguageSelectorTest, WithoutTheLuaHostNothingChanges) {
  AppFacade::Instance().RemoveManager<LuaManager>();
  Step();
  EXPECT_EQ(TextAfterFirstFrame("shop", 3), "editor text");
}

}  // namespace
}  // namespace host

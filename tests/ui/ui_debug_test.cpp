/*
 * Checks the on-screen debug log: how text becomes lines, how many are kept, how they are drawn,
 * and how the object that draws them comes and goes. The lines and the line drawer are static
 * state shared by all tests, so the fixtures clear the lines before and after each one. The last
 * fixture repeats the logging from Lua and also covers the screen point conversions.
 */
#include "ui/ui_debug.h"

#include <gtest/gtest.h>

#include "app/app_const.h"
#include "engine/ui/gui.h"
#include "managers/util.h"
#include "support/engine_fixture.h"
#include "ui/ui_script_fixture.h"

namespace host {
namespace {

using Lines = std::vector<std::string>;

class UIDebugTest : public testing_support::EngineTest {
 protected:
  UIDebugTest() { UIDebug::Clear(); }
  ~UIDebugTest() override {
    UIDebug::Clear();
    // The bounds test installs a drawer that refers to its local variables, so it must not stay
    // installed after the test.
    UIDebug::SetLineDrawer(nullptr);
    // Undoes the change one test makes to IsLogger.
    AppConst::ResetForTesting();
  }
};

TEST_F(UIDebugTest, TextFormSplitsAtLineFeedsAndObjectFormDoesNot) {
  UIDebug::Log("a\nb");
  EXPECT_EQ(UIDebug::lines(), (Lines{"a", "b"}));
  UIDebug::Clear();
  // A second argument selects the object form, which joins its values with ", " and leaves the
  // line feed inside a single entry.
  UIDebug::Log(std::string("a\nb"), 3);
  EXPECT_EQ(UIDebug::lines(), (Lines{"a\nb, 3"}));
  UIDebug::Clear();
  // Empty pieces are lines too.
  UIDebug::Log("\nx\n");
  EXPECT_EQ(UIDebug::lines(), (Lines{"", "x", ""}));
  UIDebug::Clear();
  // The nulls are typed variables, one text and one object; both must print as "null", and the
  // boolean as "True".
  const char* none = nullptr;
  engine::SceneObject* noObject = nullptr;
  UIDebug::Log(1.5f, none, true, noObject, "s");
  EXPECT_EQ(UIDebug::lines(), (Lines{"1.5, null, True, null, s"}));
}

TEST_F(UIDebugTest, NullOrEmptyTextAddsNothingAndMakesNoObject) {
  UIDebug::Log("");
  UIDebug::Log(static_cast<const char*>(nullptr));
  EXPECT_TRUE(UIDebug::lines().empty());
  // The object is made on demand, so text that adds no line must not create it.
  EXPECT_EQ(UIDebug::instance(), nullptr);
}

TEST_F(UIDebugTest, KeepsTheLast21Lines) {
  for (int i = 1; i <= 25; ++i) UIDebug::Log(std::to_string(i));
  Lines expected;
  // Of 25 lines the first four drop out, leaving 5 to 25, which is 21.
  for (int i = 5; i <= 25; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(UIDebug::lines(), expected);
}

TEST_F(UIDebugTest, DrawsEachLineTwiceInRed) {
  UIDebug::Log("first\nsecond");
  ASSERT_NE(UIDebug::instance(), nullptr);
  EXPECT_EQ(UIDebug::instance()->sceneObject()->name(), "UIDebug");
  Step();
  const auto& labels = engine::Gui::LastFrameLabels();
  ASSERT_EQ(labels.size(), 4u);
  // Each line is drawn at an offset of 5 and again at 4, one unit up and to the left. Lines are 17
  // apart (5 to 22, 4 to 21), less than the label height of 22, and the order is line by line.
  const engine::Rect expected[] = {{5, 5, 1000, 22}, {4, 4, 1000, 22}, {5, 22, 1000, 22}, {4, 21, 1000, 22}};
  const char* texts[] = {"first", "first", "second", "second"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(labels[i].rect, expected[i]) << i;
    EXPECT_EQ(labels[i].text, texts[i]);
    EXPECT_EQ(labels[i].color, (engine::Color{1, 0, 0, 1}));
  }
}

TEST_F(UIDebugTest, ClearKeepsTheObjectAndALostObjectIsMadeAgain) {
  UIDebug::Log("a");
  UIDebug* first = UIDebug::instance();
  UIDebug::Clear();
  EXPECT_TRUE(UIDebug::lines().empty());
  EXPECT_EQ(UIDebug::instance(), first);
  UIDebug::Log("b");
  EXPECT_EQ(UIDebug::instance(), first);
  int objects = 0;
  // The comparison adds 1 for each root object with that name, so a second log object would show
  // up here.
  for (engine::SceneObject* root : eng().RootObjects()) objects += root->name() == "UIDebug";
  EXPECT_EQ(objects, 1);

  // A scene load takes the object away; the lines stay and the next line brings it back.
  eng().DestroyImmediate(first->sceneObject());
  EXPECT_EQ(UIDebug::instance(), nullptr);
  UIDebug::Log("c");
  ASSERT_NE(UIDebug::instance(), nullptr);
  // "b" was logged before the object was destroyed: the lines do not belong to the object.
  EXPECT_EQ(UIDebug::lines(), (Lines{"b", "c"}));
  Step();
  // Two lines, each drawn twice, by the newly made object.
  EXPECT_EQ(engine::Gui::LastFrameLabels().size(), 4u);
}

TEST_F(UIDebugTest, DrawBoundsOutlinesTheBoxAtItsCentreDepth) {
  std::vector<std::pair<engine::Vector3, engine::Vector3>> drawn;
  UIDebug::SetLineDrawer([&](engine::Vector3 a, engine::Vector3 b, engine::Color c) {
    EXPECT_EQ(c, (engine::Color{1, 0, 0, 1}));
    drawn.emplace_back(a, b);
  });
  // Centre (1, 2, 3) and size (4, 6, 8) give x from 1 - 2 = -1 to 3 and y from 2 - 3 = -1 to 5.
  // The depth stays at 3 and the size of 8 is not used, so four edges are expected, not twelve.
  UIDebug::DrawBounds(engine::Bounds({1, 2, 3}, {4, 6, 8}));
  using P = std::pair<engine::Vector3, engine::Vector3>;
  EXPECT_EQ(drawn, (std::vector<P>{P{{-1, -1, 3}, {3, -1, 3}}, P{{-1, -1, 3}, {-1, 5, 3}},
                                   P{{3, -1, 3}, {3, 5, 3}}, P{{-1, 5, 3}, {3, 5, 3}}}));
}

TEST_F(UIDebugTest, UtilLogUIWritesWhateverTheLoggerSwitch) {
  // With the switch off, Log must leave the screen lines alone, while LogUI still writes there and
  // sends nothing to the engine log.
  AppConst::IsLogger = false;
  Util::LogUI("shown\nalways");
  Util::Log("not on screen");
  EXPECT_EQ(UIDebug::lines(), (Lines{"shown", "always"}));
  EXPECT_FALSE(log.Has("shown\nalways"));
}

class UtilLogUIScriptTest : public uikit_test::ScriptedUiTest {
 protected:
  UtilLogUIScriptTest() { UIDebug::Clear(); }
  ~UtilLogUIScriptTest() override { UIDebug::Clear(); }
};

TEST_F(UtilLogUIScriptTest, ScriptsLogAndConvertScreenPoints) {
  auto* panel = engine::SceneObject::Create("Panel", nullptr, true);
  // With the panel at (100, 200), the screen point (150, 260) becomes (50, 60) in its local space,
  // while the world x stays 150.
  panel->transform()->set_localPosition({100, 200, 0});
  SetGlobal("panel", panel->transform());
  Run(R"(
    Util.LogUI("from\nscript")
    local p = Util.ScreenPointToLocal(panel, {x = 150, y = 260})
    local q = Util.ScreenPointToLocalPoint(panel, {x = 150, y = 260})
    local w = Util.ScreenPointToWorld(panel, {x = 150, y = 260})
    local_x, local_y, same, world_x = p.x, p.y, q.x == p.x and q.y == p.y, w.x
  )");
  EXPECT_EQ(UIDebug::lines(), (Lines{"from", "script"}));
  EXPECT_FLOAT_EQ(Eval<float>("local_x"), 50);
  EXPECT_FLOAT_EQ(Eval<float>("local_y"), 60);
  EXPECT_TRUE(Eval<bool>("same"));
  EXPECT_FLOAT_EQ(Eval<float>("world_x"), 150);
}

}  // namespace
}  // namespace host
